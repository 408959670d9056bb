// The installed suite, moved away from where it was installed, run end to end under strace: it finds
// its companions, modules and help from its own place and opens nothing of the build or source tree.
// The bank file type of the installed tree, as the desktop's file type query sees it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "e2e.h"
#include "korvan_e2e.h"

namespace {

namespace fs = std::filesystem;
using install::shellWord;
using install::shell;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// An installed tree in a scratch prefix, then moved elsewhere: every run uses the moved one.
struct MovedTree : ::testing::Test {
    e2e::Sandbox sandbox;
    std::string root = sandbox.path("elsewhere/zantra");
    std::string trace = sandbox.path("trace.txt");

    void SetUp() override {
        std::string staged = sandbox.path("staged");
        ASSERT_NO_FATAL_FAILURE(install::installInto(staged));
        fs::create_directories(fs::path(root).parent_path());
        fs::rename(staged, root);
    }

    // Runs the moved tree's program under strace, which follows every process it starts and logs
    // every file it names. The leak check is left out there: it cannot run in a traced process
    // (the same programs are checked for leaks by their own tests).
    e2e::Run traced(const std::string& program, e2e::Options options) {
        options.args.insert(options.args.begin(),
                            {"-f", "-qq", "-s", "4096", "-e", "trace=%file", "-o", trace, root + "/bin/" + program});
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS"}) {
            const char* value = std::getenv(name);
            options.env[name] = std::string(value != nullptr ? value : "") + ":detect_leaks=0";
        }
        options.env["PWD"] = sandbox.root;  // where the runs start; a shell takes it from there
        return e2e::run(sandbox, "/usr/bin/strace", options);
    }

    // The traced calls that named a file of this build or of its sources.
    std::vector<std::string> callsIntoTheBuild() const {
        std::vector<std::string> found;
        std::istringstream lines(e2e::readFile(trace));
        for (std::string line; std::getline(lines, line);)
            for (const std::string& tree : {std::string(ZANTRA_SOURCE_DIR), std::string(ZANTRA_BUILD_DIR)})
                if (contains(line, "\"" + tree + "/") || contains(line, "\"" + tree + "\"")) found.push_back(line);
        return found;
    }

    // Whether a traced call on the moved tree's file succeeded: the call's name, then the file.
    bool succeeded(const std::string& call, const std::string& file) const {
        std::istringstream lines(e2e::readFile(trace));
        for (std::string line; std::getline(lines, line);)
            if (contains(line, call + "(") && contains(line, "\"" + root + "/" + file + "\"") && !contains(line, "= -1"))
                return true;
        return false;
    }

    // A text viewer that keeps a copy of the listing it is given.
    std::string viewer(const std::string& copy) {
        std::string path = sandbox.path("viewer");
        e2e::writeFile(path, "#!/bin/sh\ncp \"$1\" " + shellWord(copy) + "\n");
        chmod(path.c_str(), 0755);
        return path;
    }
};

TEST_F(MovedTree, the_editor_starts_the_moved_lister_on_the_bank_and_finds_the_moved_help) {
    std::string bank = sandbox.path("banks/My Bank.cbk");
    fs::create_directories(sandbox.path("banks"));
    ASSERT_NO_FATAL_FAILURE(e2e::makeBank(bank, {"--count", "3", "--name", "0=Moved Piano"}));
    std::string listing = sandbox.path("listing.txt");
    std::string capture = sandbox.path("capture.mid");
    e2e::Options options;
    options.args = {bank};
    options.midiDevices = korvan::outputDevice("Virtual Wave Blaster", capture);
    options.env["ZANTRA_NOTEPAD"] = viewer(listing);
    options.env["ZANTRA_HELPVIEWER"] = "/bin/true";  // under a script the help is shown only by a named viewer
    options.script = std::string(korvan::chooseOutput) +
                     "\ndialog Load Patch: select 101 0; push 1\n"
                     "command 2\n"     // List Selected CBK
                     "command 101\n";  // Help Contents
    e2e::Run run = traced("korvan", options);

    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(callsIntoTheBuild(), std::vector<std::string>{});
    EXPECT_TRUE(succeeded("execve", "bin/korvan"));
    EXPECT_GT(e2e::readFile(capture).size(), 265u);  // the patch went out
    EXPECT_TRUE(run.has("exec\tlumet.exe " + bank + "\t33"));
    EXPECT_TRUE(succeeded("execve", "bin/lumet"));
    EXPECT_EQ(e2e::readFile(listing).rfind("List of " + bank + " produced by Zantra Lumet", 0), 0u)
        << e2e::readFile(listing);
    EXPECT_TRUE(contains(e2e::readFile(listing), "Moved Piano"));
    EXPECT_TRUE(run.has("help\tkorvan.hlp\tindex\tok"));
    EXPECT_TRUE(succeeded("access", "bin/../share/zantra/help/index.html"));
}

// Without the windowing module a message box cannot be shown: the message goes to standard error, with
// its code, and the run ends as after the box.
TEST_F(MovedTree, a_message_the_utilities_cannot_show_in_a_box_goes_to_standard_error_with_its_code) {
    fs::remove(root + "/lib/zantra/zantra-windowing.so");
    std::string bank = sandbox.path("empty.cbk");
    e2e::writeFile(bank, "");
    for (const auto& [program, message] : {std::pair<std::string, std::string>{"lumet", "CBK file seems corrupted! (E09)"},
                                           {"dorvex", "CBK file seems corrupted! (E15)"}}) {
        e2e::Options options;
        options.args = {bank};
        options.withScript = false;
        e2e::Run run = e2e::run(sandbox, root + "/bin/" + program, options);
        EXPECT_EQ(run.exitCode, 1) << program;
        EXPECT_TRUE(contains(run.standardError, "\n" + program + ": " + message + "\n")) << run.standardError;
    }
}

TEST_F(MovedTree, the_lister_lists_from_the_moved_tree) {
    std::string bank = sandbox.path("bank.cbk");
    ASSERT_NO_FATAL_FAILURE(e2e::makeBank(bank, {"--count", "2", "--name", "1=Far Strings"}));
    std::string listing = sandbox.path("listing.txt");
    e2e::Options options;
    options.args = {bank};
    options.env["ZANTRA_NOTEPAD"] = viewer(listing);
    options.script = "\n";
    e2e::Run run = traced("lumet", options);

    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(callsIntoTheBuild(), std::vector<std::string>{});
    EXPECT_TRUE(contains(e2e::readFile(listing), "Far Strings")) << e2e::readFile(listing);
    EXPECT_TRUE(contains(e2e::readFile(listing), "Total number of patches listed : 2"));
}

// Without a device file the uploader lists the system's ports through the MIDI module (loaded only where
// a server may answer: a PipeWire remote named in the environment counts as one), and shows its error
// through the windowing module: both come from the moved tree.
TEST_F(MovedTree, the_uploader_loads_both_modules_from_the_moved_tree) {
    std::string bank = sandbox.path("bank.cbk");
    ASSERT_NO_FATAL_FAILURE(e2e::makeBank(bank, {"--count", "2"}));
    e2e::Options options;
    options.args = {bank};
    options.env["JACK_DEFAULT_SERVER"] = "zantra-no-server-" + std::to_string(getpid());
    options.env["JACK_NO_START_SERVER"] = "1";
    options.env["PIPEWIRE_REMOTE"] = "zantra-no-pipewire-" + std::to_string(getpid());
    options.script = "ok\n";
    e2e::Run run = traced("dorvex", options);

    EXPECT_EQ(run.exitCode, 1) << run.standardError;  // after its error message
    EXPECT_EQ(callsIntoTheBuild(), std::vector<std::string>{});
    EXPECT_TRUE(succeeded("openat", "bin/../lib/zantra/zantra-midi-system.so")) << e2e::readFile(trace);
    EXPECT_TRUE(succeeded("openat", "bin/../lib/zantra/zantra-windowing.so"));
    ASSERT_EQ(run.linesOf("msgbox").size(), 1u);
    EXPECT_EQ(e2e::fields(run.linesOf("msgbox")[0])[1], "Zantra Dorvex");
    EXPECT_FALSE(contains(run.standardError, "cannot load")) << run.standardError;
}

// The installed type in a data directory of its own, asked through xdg-mime with no desktop set.
TEST(BankFileType, a_bank_is_known_by_its_extension_and_by_its_first_bytes) {
    e2e::Sandbox sandbox;
    std::string prefix = sandbox.path("prefix");
    ASSERT_NO_FATAL_FAILURE(install::installInto(prefix));
    std::string data = sandbox.path("data");
    fs::create_directories(data + "/mime/packages");
    fs::copy_file(prefix + "/share/mime/packages/zantra-cbk.xml", data + "/mime/packages/zantra-cbk.xml");
    install::Result updated = shell("update-mime-database " + shellWord(data + "/mime"));
    ASSERT_EQ(updated.status, 0) << updated.output;
    ASSERT_NO_FATAL_FAILURE(e2e::makeBank(sandbox.path("bank.cbk"), {"--count", "2"}));
    fs::copy_file(sandbox.path("bank.cbk"), sandbox.path("bank"));
    e2e::writeFile(sandbox.path("notes"), "no bank here\n");

    struct Case {
        const char* file;
        const char* type;
    };
    for (const Case& c : {Case{"bank.cbk", "application/x-zantra-cbk"}, Case{"bank", "application/x-zantra-cbk"},
                          Case{"notes", "text/plain"}}) {
        install::Result query = shell("env -i PATH=/usr/bin:/bin HOME=" + shellWord(sandbox.root) +
                                      " XDG_DATA_HOME=" + shellWord(data) + " XDG_DATA_DIRS=" + shellWord(data + ":/usr/share") +
                                      " xdg-mime query filetype " + shellWord(sandbox.path(c.file)));
        EXPECT_EQ(query.status, 0) << c.file << ": " << query.output;
        EXPECT_EQ(query.output, std::string(c.type) + "\n") << c.file;
    }
}

}  // namespace
