// The programs' command lines: --help and --version, `--`, unknown options, a second path, a bank
// that cannot be read; and the start without a display, or on one that refuses the program.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "commands.h"
#include "e2e.h"
#include "korvan_e2e.h"

namespace {

namespace fs = std::filesystem;
using install::shellWord;
using install::shell;

TEST(CommandLine, version_and_usage_go_to_standard_output_and_the_usage_names_options_and_exit_codes) {
    for (const char* program : {"korvan", "lumet", "dorvex"}) {
        std::string version = std::string(program) + " " ZANTRA_VERSION "\n";
        install::Result shown = shell(shellWord(e2e::binary(program)) + " --version 2>/dev/null");
        EXPECT_EQ(shown.status, 0) << program;
        EXPECT_EQ(shown.output, version);
        install::Result usage = shell(shellWord(e2e::binary(program)) + " --help 2>/dev/null");
        EXPECT_EQ(usage.status, 0) << program;
        EXPECT_EQ(usage.output.rfind(version + "Usage: " + program + " [OPTION]... [--] [BANK.cbk]\n", 0), 0u)
            << usage.output;
        for (const char* part : {"--help", "--version", "  --  ", "Exit codes: 0 ", "; 1 ", "; 2 ", "3 when"})
            EXPECT_NE(usage.output.find(part), std::string::npos) << program << ": " << part;
        EXPECT_NE(shell(shellWord(e2e::binary(program)) + " --help > /dev/full").status, 0) << program;
    }
}

// What a run opened: the editor's title after loading, the lister's listing as its viewer got it,
// the uploader's bytes on the wire.
struct Opened {
    e2e::Sandbox sandbox;
    std::string listing = sandbox.path("viewed.txt");
    std::string capture = sandbox.path("capture.mid");
    e2e::Run run(const std::string& program, const std::vector<std::string>& args) {
        e2e::writeFile(sandbox.windir + "/korvan.ini", "[configuration]\nmidiout=201\n");
        e2e::writeFile(sandbox.path("viewer"), "#!/bin/sh\ncp \"$1\" " + shellWord(listing) + "\n");
        fs::permissions(sandbox.path("viewer"), fs::perms::owner_all);
        e2e::Options options;
        options.args = args;
        // The editor loads the first patch; everything else takes its default answer.
        options.script = program == std::string("korvan") ? "dialog Load Patch: select 101 0; push 1\n" : "\n";
        options.midiDevices = korvan::outputDevice("Virtual Wave Blaster", capture);
        options.env["ZANTRA_NOTEPAD"] = sandbox.path("viewer");
        return e2e::run(sandbox, program, options);
    }
    // opened: the listing is waited for (the viewer runs on its own after the lister has ended).
    std::string what(const std::string& program, const e2e::Run& run, bool opened) {
        if (program == "korvan") {
            std::vector<std::string> titles = korvan::titles(run);
            return titles.empty() ? "" : titles.back();
        }
        if (program == "lumet") {
            for (int i = 0; opened && i < 300 && !fs::exists(listing); ++i) usleep(10000);
            std::string text = fs::exists(listing) ? e2e::readFile(listing) : "";
            return text.substr(0, text.find('\n'));
        }
        return fs::exists(capture) ? std::to_string(fs::file_size(capture) / 265) + " patches sent" : "";
    }
};

TEST(CommandLine, options_end_at_a_double_dash_and_mistakes_end_with_one_line_and_code_2) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;         // -1: the program's own (it shows its message)
        std::string error;    // the start of standard error, {P} for the program's name
        bool opened;          // -x.cbk was opened
    };
    const std::vector<Case> cases = {
        {{"-x"}, 2, "{P}: unknown option '-x'; see {P} --help\n", false},
        {{"-"}, 2, "{P}: unknown option '-'; see {P} --help\n", false},
        {{"--bank=-x.cbk"}, 2, "{P}: unknown option '--bank=-x.cbk'; see {P} --help\n", false},
        {{"-x.cbk", "--", "b.cbk"}, 2, "{P}: unknown option '-x.cbk'; see {P} --help\n", false},
        {{"-x.cbk", "b.cbk"}, 2, "{P}: unknown option '-x.cbk'; see {P} --help\n", false},
        {{"--", "-x.cbk", "b.cbk"}, 2, "{P}: one bank at a time, not also 'b.cbk'; see {P} --help\n", false},
        {{"./-x.cbk", "./-x.cbk"}, 2, "{P}: one bank at a time, not also './-x.cbk'; see {P} --help\n", false},
        {{""}, 2, "{P}: an empty bank path; see {P} --help\n", false},
        {{"--", "-x.cbk"}, 0, "", true},
        {{"--", "--"}, -1, "{P}: cannot open '--': No such file or directory\n", false},
        {{"missing.cbk"}, -1, "{P}: cannot open 'missing.cbk': No such file or directory\n", false},
        {{"folder"}, -1, "{P}: cannot open 'folder': Is a directory\n", false},
    };
    // The start of what each program shows of -x.cbk (the editor: its title names the loaded patch).
    const std::map<std::string, std::string> shownOpened = {
        {"korvan", "Zantra Korvan - "},
        {"lumet", "List of -x.cbk produced by Zantra Lumet"},
        {"dorvex", "2 patches sent"},
    };
    for (const char* program : {"korvan", "lumet", "dorvex"}) {
        for (const Case& c : cases) {
            Opened opened;
            ASSERT_NO_FATAL_FAILURE(e2e::makeBank(opened.sandbox.path("-x.cbk"), {"--count", "2"}));
            fs::create_directory(opened.sandbox.path("folder"));
            e2e::Run run = opened.run(program, c.args);
            std::string label = std::string(program) + " " + (c.args.empty() ? "" : c.args[0]) + " ...";
            std::string error = c.error;
            for (size_t at; (at = error.find("{P}")) != std::string::npos;) error.replace(at, 3, program);
            if (c.exitCode >= 0) {
                EXPECT_EQ(run.exitCode, c.exitCode) << label;
            }
            // Standard error holds the line, and only it, before anything the program itself says.
            EXPECT_EQ(run.standardError.substr(0, error.size()), error) << label << "\n" << run.standardError;
            if (c.exitCode == 2) {
                EXPECT_EQ(run.standardError, error) << label;
                EXPECT_EQ(run.transcript, std::vector<std::string>{}) << label;  // nothing started
            }
            if (c.exitCode == -1) {
                EXPECT_EQ(korvan::messages(run).empty(), false) << label;  // its own message too
            }
            std::string what = opened.what(program, run, c.opened);
            EXPECT_EQ(what.rfind(c.opened ? shownOpened.at(program) : "", 0), 0u) << label << ": " << what;
            if (!c.opened) {
                EXPECT_EQ(what, "") << label;
            }
        }
    }
}

}  // namespace

namespace {

// A display number no X server answers on here.
std::string deadDisplay() {
    for (int number = 987;; ++number)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) return ":" + std::to_string(number);
}

TEST(NoDisplay, each_program_says_so_in_one_line_and_ends_with_1_before_it_starts_anything) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string line;  // after "<program>: "
    };
    const std::string dead = deadDisplay();
    const std::vector<Case> cases = {
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}},
         "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set; set DISPLAY, or QT_QPA_PLATFORM=offscreen"},
        {{{"DISPLAY", dead}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}},
         "cannot open display '" + dead + "'; set DISPLAY, or QT_QPA_PLATFORM=offscreen"},
        {{{"DISPLAY", dead}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", "xcb"}},
         "cannot open display '" + dead + "'; set DISPLAY, or QT_QPA_PLATFORM=offscreen"},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "wayland-9"}, {"QT_QPA_PLATFORM", ""}},
         "cannot open Wayland display 'wayland-9'; set DISPLAY, or QT_QPA_PLATFORM=offscreen"},
    };
    for (const char* program : {"korvan", "lumet", "dorvex"}) {
        for (const Case& c : cases) {
            e2e::Sandbox sandbox;
            std::string bank = sandbox.path("bank.cbk");
            ASSERT_NO_FATAL_FAILURE(e2e::makeBank(bank, {"--count", "2"}));
            std::string viewed = sandbox.path("viewed");
            e2e::writeFile(sandbox.path("viewer"), "#!/bin/sh\ntouch " + shellWord(viewed) + "\n");
            fs::permissions(sandbox.path("viewer"), fs::perms::owner_all);
            e2e::writeFile(sandbox.windir + "/korvan.ini", "[configuration]\nmidiout=201\n");
            e2e::Options options;
            options.args = {bank};
            options.withScript = false;
            options.env = c.env;
            options.env["ZANTRA_NOTEPAD"] = sandbox.path("viewer");
            options.midiDevices = korvan::outputDevice("Virtual Wave Blaster", sandbox.path("capture.mid"));
            e2e::Run run = e2e::run(sandbox, program, options);
            std::string label = std::string(program) + " with DISPLAY=" + c.env.at("DISPLAY");
            EXPECT_EQ(run.exitCode, 1) << label;
            EXPECT_EQ(run.standardError, std::string(program) + ": " + c.line + "\n") << label;
            EXPECT_TRUE(fs::is_empty(sandbox.tmp)) << label;
            EXPECT_FALSE(fs::exists(viewed)) << label;
            EXPECT_FALSE(fs::exists(sandbox.path("capture.mid"))) << label;
        }
    }
}

}  // namespace

namespace {

// An Xvfb of the test's own that takes the cookie in serverAuthority (its access control on) or,
// when that is empty, anyone; its display chosen by the server.
struct XServer {
    pid_t pid = -1;
    std::string display;
    XServer(const e2e::Sandbox& sandbox, const std::string& serverAuthority) {
        std::vector<std::string> words{"Xvfb", "-displayfd", "", "-nolisten", "tcp"};
        if (!serverAuthority.empty()) {
            e2e::writeFile(sandbox.path("server.auth"), serverAuthority);
            words.insert(words.end(), {"-auth", sandbox.path("server.auth")});
        }
        int fds[2];
        if (pipe(fds) != 0) return;
        words[2] = std::to_string(fds[1]);
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            std::vector<char*> argv;
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            execvp("Xvfb", argv.data());
            _exit(127);
        }
        close(fds[1]);
        // The server writes its number and then a newline, and closes the descriptor: reading on to
        // the end keeps the pipe open for its second write, which would otherwise end the server.
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char got[16];
        ssize_t count = 0;
        while (poll(&ready, 1, 20000) == 1 && (count = read(fds[0], got, sizeof got)) > 0) number.append(got, static_cast<size_t>(count));
        close(fds[0]);
        if (!number.empty() && number.back() == '\n') display = ":" + std::to_string(std::atoi(number.c_str()));
    }
    ~XServer() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// One entry of an authority file, as xauth writes it: the family, then the address, the display's
// number, the authority's name and its data, each with its length (most significant byte first).
std::string authorityEntry(uint16_t family, const std::string& address, const std::string& number,
                           const std::string& data, const std::string& name = "MIT-MAGIC-COOKIE-1") {
    std::string entry;
    auto addShort = [&](size_t value) {
        entry += static_cast<char>(value >> 8 & 0xFF);
        entry += static_cast<char>(value & 0xFF);
    };
    addShort(family);
    for (const std::string* field : {&address, &number, &name, &data}) {
        addShort(field->size());
        entry += *field;
    }
    return entry;
}

// A local X display is asked by hand whether it accepts the program, with the authority xcb would
// send: a display that does lists without loading libxcb at the start; one that refuses is left to
// xcb, and the program says so in its one line before it starts anything.
TEST(XDisplay, a_local_display_is_probed_with_the_authority_xcb_would_send_and_a_refusal_is_reported) {
    const std::string cookie = "0123456789abcdef", wrong = "fedcba9876543210";
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    constexpr uint16_t local = 256, wild = 65535;
    struct Case {
        const char* what;
        bool accessControl;
        std::function<std::string(const std::string& number)> clientAuthority;  // the file's bytes; null: no file
        bool accepted;
    } cases[] = {
        {"no access control, no authority file", false, nullptr, true},
        {"the cookie for this host and display", true, [&](const std::string& n) { return authorityEntry(local, host, n, cookie); }, true},
        {"the cookie for any host and display, after another host's", true,
         [&](const std::string& n) { return authorityEntry(local, "elsewhere", n, wrong) + authorityEntry(wild, "", "", cookie); }, true},
        {"a wrong cookie", true, [&](const std::string& n) { return authorityEntry(local, host, n, wrong); }, false},
        {"the cookie for another display only", true, [&](const std::string& n) { return authorityEntry(local, host, n + "0", cookie); }, false},
        {"no authority file", true, nullptr, false},
    };
    for (const Case& c : cases) {
        e2e::Sandbox sandbox;
        XServer server(sandbox, c.accessControl ? authorityEntry(wild, "", "", cookie) : "");
        ASSERT_FALSE(server.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
        std::string clientFile = sandbox.path("client.auth");
        if (c.clientAuthority) e2e::writeFile(clientFile, c.clientAuthority(server.display.substr(1)));
        std::string bank = sandbox.path("bank.cbk");
        ASSERT_NO_FATAL_FAILURE(e2e::makeBank(bank, {"--count", "2"}));
        std::string viewed = sandbox.path("viewed");
        e2e::writeFile(sandbox.path("viewer"), "#!/bin/sh\ntouch " + shellWord(viewed) + "\n");
        fs::permissions(sandbox.path("viewer"), fs::perms::owner_all);
        e2e::Options options;
        options.args = {bank};
        options.withScript = false;
        // The dynamic loader names each library it loads on standard error.
        options.env = {{"DISPLAY", server.display}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""},
                       {"XAUTHORITY", clientFile}, {"ZANTRA_NOTEPAD", sandbox.path("viewer")}, {"LD_DEBUG", "files"}};
        e2e::Run run = e2e::run(sandbox, "lumet", options);
        bool loadedXcb = run.standardError.find("libxcb.so") != std::string::npos;
        std::string refusal = "lumet: cannot open display '" + server.display + "'; set DISPLAY, or QT_QPA_PLATFORM=offscreen\n";
        bool refused = run.standardError.find(refusal) != std::string::npos;
        EXPECT_EQ(run.exitCode, c.accepted ? 0 : 1) << c.what;
        EXPECT_EQ(fs::exists(viewed), c.accepted) << c.what;
        EXPECT_EQ(refused, !c.accepted) << c.what;
        // Only a refusal by hand is asked again through xcb.
        EXPECT_EQ(loadedXcb, !c.accepted) << c.what;
    }
}

}  // namespace
