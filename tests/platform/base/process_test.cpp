// WinExec without a shell, the text viewer, the children's environment and reaping; WinHelp.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <sys/time.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform.h"
#include "registry.h"
#include "sys_support.h"

// WinExec writes to the transcript, which brings in the layer's automation and its resource lookup.
const ResourceTable programResources = {};

extern char** environ;

namespace {

struct Report {
    bool arrived = false;
    std::vector<std::string> fields;  // pid=..., the variables, argc=..., the arguments
    std::vector<std::string> arguments() const {
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].rfind("argc=", 0) == 0) return {fields.begin() + i + 1, fields.end()};
        return {};
    }
    std::string field(const std::string& name) const {
        for (const std::string& f : fields)
            if (f == name || f.rfind(name + "=", 0) == 0) return f;
        return "";
    }
};

// Waits for the probe's report (the child runs on its own after WinExec has returned).
Report awaitReport(const std::string& path) {
    Report report;
    for (int i = 0; i < 1000 && !sys::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!sys::exists(path)) return report;
    report.arrived = true;
    std::string text = sys::readFile(path);
    size_t start = 0;
    for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        report.fields.push_back(text.substr(start, end - start));
    return report;
}

class Exec : public ::testing::Test {
protected:
    void SetUp() override {
        out = scratch.file("report");
        setenv("ZANTRA_RUNTIME", scratch.file("runtime").c_str(), 1);
        setenv("SYS_PROBE_OUT", out.c_str(), 1);
        unsetenv("SYS_PROBE_MODE");
        unsetenv("ZANTRA_NOTEPAD");
        ASSERT_EQ(chdir(scratch.path.c_str()), 0);
    }
    sys::ScratchDir scratch;
    std::string out;
};

TEST_F(Exec, the_rest_of_the_line_reaches_the_program_as_one_argument_and_no_shell_runs) {
    const std::string argument = "a b;$(touch pwned).cbk | touch piped & `touch ticked` 'q\" *";
    std::string line = "sys_probe.exe " + argument;
    EXPECT_EQ(WinExec(line.c_str(), SW_RESTORE), 33u);
    Report report = awaitReport(out);
    ASSERT_TRUE(report.arrived);
    EXPECT_EQ(report.arguments(), std::vector<std::string>{argument});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const char* name : {"pwned", "piped", "ticked"}) EXPECT_FALSE(sys::exists(scratch.file(name))) << name;
}

TEST_F(Exec, the_argument_is_taken_unchanged_and_an_empty_rest_gives_none) {
    struct Case {
        const char* line;
        std::vector<std::string> arguments;
    } cases[] = {
        {"sys_probe.exe", {}},
        {"sys_probe.EXE ", {}},
        {"sys_probe", {}},
        {"sys_probe.exe  two  spaces ", {" two  spaces "}},
        {"  sys_probe.exe /banks/My Bank.cbk", {"/banks/My Bank.cbk"}},
    };
    for (const Case& c : cases) {
        unlink(out.c_str());
        EXPECT_EQ(WinExec(c.line, SW_RESTORE), 33u) << c.line;
        Report report = awaitReport(out);
        ASSERT_TRUE(report.arrived) << c.line;
        EXPECT_EQ(report.arguments(), c.arguments) << c.line;
    }
}

TEST_F(Exec, a_program_that_is_not_there_gives_2_and_one_that_cannot_start_31) {
    EXPECT_EQ(WinExec("no_such_program_zq.exe x.cbk", SW_RESTORE), 2u);
    EXPECT_EQ(WinExec("c:\\sb16\\winappl\\sb16wmix.exe", SW_RESTORE), 2u);
    EXPECT_EQ(WinExec("", SW_RESTORE), 2u);
    EXPECT_EQ(WinExec(scratch.file("missing").c_str(), SW_RESTORE), 2u);
    std::string notProgram = scratch.file("garbage");
    sys::writeFile(notProgram, std::string("\x01\x02\x03\x04 not a program\0", 20));
    chmod(notProgram.c_str(), 0755);
    EXPECT_EQ(WinExec((notProgram + ".exe").c_str(), SW_RESTORE), 31u);
}

TEST_F(Exec, notepad_is_the_viewer_of_zantra_notepad_with_the_file_appended) {
    setenv("ZANTRA_NOTEPAD", "sys_probe --viewer  -x", 1);
    EXPECT_EQ(WinExec("notepad.exe /tmp/cbk1A2F.tmp", SW_SHOWNORMAL), 33u);
    Report report = awaitReport(out);
    ASSERT_TRUE(report.arrived);
    EXPECT_EQ(report.arguments(), (std::vector<std::string>{"--viewer", "-x", "/tmp/cbk1A2F.tmp"}));

    // The viewer reads the file even when the caller deletes it as soon as the viewer has started.
    std::string listing = scratch.file("cbk0001.tmp");
    sys::writeFile(listing, "List of bank.cbk");
    unlink(out.c_str());
    setenv("SYS_PROBE_MODE", "viewer", 1);
    EXPECT_EQ(WinExec(("notepad.exe " + listing).c_str(), SW_SHOWNORMAL), 33u);
    EXPECT_EQ(DeleteFileDos(listing.c_str()), 0);
    report = awaitReport(out);
    ASSERT_TRUE(report.arrived);
    EXPECT_EQ(report.field("content"), "content=List of bank.cbk");
    std::vector<std::string> arguments = report.arguments();
    ASSERT_EQ(arguments.size(), 4u);  // the two words, the viewer's own name for the file, the content
    EXPECT_EQ(arguments[1], "-x");
    EXPECT_EQ(arguments[2].substr(arguments[2].rfind('/')), "/cbk0001.tmp");

    setenv("ZANTRA_NOTEPAD", "no_such_viewer_zq", 1);
    EXPECT_EQ(WinExec("NOTEPAD.EXE /tmp/x", SW_SHOWNORMAL), 2u);
}

// Each viewer's copy lives in a directory of its own under the runtime directory's "viewer", with a
// note of its viewer's process: number, start time (field 22 of /proc/PID/stat) and boot. The next start
// of a viewer removes the copies no viewer needs any more and keeps the others.
TEST_F(Exec, a_viewer_start_removes_the_copies_whose_viewer_has_gone_or_that_are_old) {
    auto fileOf = [](const std::string& path) {
        std::string text = sys::readFile(path);
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    };
    std::string stat = sys::readFile("/proc/self/stat");
    std::vector<std::string> fields;
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    for (std::string field; rest >> field;) fields.push_back(field);
    const std::string self = std::to_string(getpid()), started = fields.at(19);
    const std::string boot = fileOf("/proc/sys/kernel/random/boot_id");
    pid_t ended = 0;
    char* const trueArgs[] = {const_cast<char*>("true"), nullptr};
    ASSERT_EQ(posix_spawnp(&ended, "true", nullptr, nullptr, trueArgs, environ), 0);
    waitpid(ended, nullptr, 0);
    const std::string gone = std::to_string(ended) + " " + started + " " + boot;

    struct Case {
        const char* what;
        std::string note;  // "" for none
        long age;          // seconds
        bool kept;
    } cases[] = {
        {"the viewer has ended, a minute ago", gone, 61, false},
        {"the viewer has ended, just now", gone, 10, true},
        {"the viewer runs, long ago", self + " " + started + " " + boot, 7200, true},
        {"its number now names another process", self + " 1 " + boot, 61, false},
        {"the viewer ran before the last boot", self + " " + started + " 00000000-0000-0000-0000-000000000000", 61, false},
        {"a note that is not one", "garbage", 61, false},
        {"no note, a day ago", "", 24 * 3600 + 1, false},
        {"no note, an hour ago", "", 3600, true},
    };
    std::string base = scratch.file("runtime") + "/viewer";
    std::filesystem::create_directories(base);
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string dir = base + "/case" + std::to_string(i);
        std::filesystem::create_directory(dir);
        sys::writeFile(dir + "/cbk" + std::to_string(i) + ".tmp", "List of bank.cbk");
        timeval times[2] = {{time(nullptr) - cases[i].age, 0}, {time(nullptr) - cases[i].age, 0}};
        if (!cases[i].note.empty()) {
            sys::writeFile(dir + "/.viewer", cases[i].note + "\n");
            utimes((dir + "/.viewer").c_str(), times);
        }
        utimes(dir.c_str(), times);
    }
    std::string listing = scratch.file("cbk0001.tmp");
    sys::writeFile(listing, "List of bank.cbk");
    setenv("ZANTRA_NOTEPAD", "true", 1);
    EXPECT_EQ(WinExec(("notepad.exe " + listing).c_str(), SW_SHOWNORMAL), 33u);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(sys::exists(base + "/case" + std::to_string(i)), cases[i].kept) << cases[i].what;
    // The new copy, with the note of its viewer (ended by now: true is quickly done).
    int fresh = 0;
    for (const auto& entry : std::filesystem::directory_iterator(base)) {
        if (entry.path().filename().string().rfind("case", 0) == 0) continue;
        ++fresh;
        EXPECT_EQ(sys::readFile(entry.path().string() + "/cbk0001.tmp"), "List of bank.cbk");
        std::string note = fileOf(entry.path().string() + "/.viewer");
        EXPECT_EQ(note.substr(note.rfind(' ') + 1), boot) << note;
    }
    EXPECT_EQ(fresh, 1);
}

TEST_F(Exec, a_started_program_inherits_no_faults_and_is_reaped_when_it_ends) {
    setenv("ZANTRA_FAULTS", "write:1", 1);
    EXPECT_EQ(WinExec("sys_probe.exe x", SW_RESTORE), 33u);
    unsetenv("ZANTRA_FAULTS");
    Report report = awaitReport(out);
    ASSERT_TRUE(report.arrived);
    EXPECT_EQ(report.field("ZANTRA_FAULTS"), "ZANTRA_FAULTS");
    std::string pid = report.field("pid").substr(4);
    // The child is gone from the process table once it has ended: no zombie is left.
    std::string stat = "/proc/" + pid + "/stat";
    for (int i = 0; i < 1000 && sys::exists(stat); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(sys::exists(stat)) << sys::readFile(stat);
}

// A program that runs until the file named by its argument appears; without one it ends at once.
std::string waiter(const sys::ScratchDir& scratch, const std::string& name) {
    std::string path = scratch.file(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    sys::writeFile(path, "#!/bin/sh\n[ -n \"$1\" ] || exit 0\nwhile [ ! -e \"$1\" ]; do sleep 0.01; done\n");
    chmod(path.c_str(), 0755);
    return path;
}

TEST_F(Exec, a_started_program_is_counted_from_its_start_until_it_has_ended) {
    std::string program = waiter(scratch, "waiter");
    std::string gate = scratch.file("gate");
    ASSERT_EQ(WinExec((program + ".exe " + gate).c_str(), SW_RESTORE), 33u);
    EXPECT_EQ(GetExecUsage((program + ".EXE").c_str()), 1u);
    EXPECT_EQ(GetExecUsage(program.c_str()), 1u);
    EXPECT_EQ(GetExecUsage("sys_probe.exe"), 0u);
    sys::writeFile(gate, "");
    for (int i = 0; i < 1000 && GetExecUsage(program.c_str()) > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(GetExecUsage(program.c_str()), 0u);
}

// The suite's own programs (beside this one) take the rest as one path, which a "--" keeps from being
// read as an option; any other program gets the rest split into words as a shell splits them.
TEST_F(Exec, a_program_of_the_suite_gets_one_path_and_any_other_the_words_of_the_rest) {
    std::string elsewhere = scratch.file("elsewhere");
    sys::writeFile(elsewhere, sys::readFile(paths::programDirectory() + "/sys_probe"));
    chmod(elsewhere.c_str(), 0755);
    struct Case {
        std::string line;
        std::vector<std::string> arguments;
    } cases[] = {
        {"sys_probe.exe -x.cbk", {"--", "-x.cbk"}},
        {"sys_probe.exe --", {"--", "--"}},
        {"sys_probe.exe a -b", {"a -b"}},
        {elsewhere + " -e alsamixer", {"-e", "alsamixer"}},
        {elsewhere + " --title 'Mixer of mine' a\\ b \"c\\\"d\"", {"--title", "Mixer of mine", "a b", "c\"d"}},
        {elsewhere + " $(touch pwned) `touch ticked`", {"$(touch", "pwned)", "`touch", "ticked`"}},
        {elsewhere, {}},
    };
    for (const Case& c : cases) {
        unlink(out.c_str());
        EXPECT_EQ(WinExec(c.line.c_str(), SW_RESTORE), 33u) << c.line;
        Report report = awaitReport(out);
        ASSERT_TRUE(report.arrived) << c.line;
        EXPECT_EQ(report.arguments(), c.arguments) << c.line;
    }
    EXPECT_EQ(WinExec((elsewhere + " 'unclosed").c_str(), SW_RESTORE), 31u);
    for (const char* name : {"pwned", "ticked"}) EXPECT_FALSE(sys::exists(scratch.file(name))) << name;
}

// A chooser gives a path as a whole; its first word names nothing, so the whole line is the program.
TEST_F(Exec, a_program_path_with_blanks_starts_as_a_whole) {
    std::string program = waiter(scratch, "My Tools/the mixer");
    EXPECT_EQ(WinExec(program.c_str(), SW_RESTORE), 33u);
    EXPECT_EQ(WinExec((scratch.file("My Tools") + "/no such mixer").c_str(), SW_RESTORE), 2u);
}

TEST(Help, quitting_the_help_answers_true) { EXPECT_TRUE(WinHelp(nullptr, "korvan.hlp", HELP_QUIT, 0)); }

}  // namespace
