// --help and --version as the whole command line, and every other command line taken whole.
#include <gtest/gtest.h>

#include <string>

#include "commands.h"
#include "e2e.h"
#include "korvan_e2e.h"

namespace {

using install::shellWord;
using install::shell;

TEST(WholeCommandLineOptions, print_the_version_and_the_usage_on_standard_output) {
    for (const char* program : {"korvan", "lumet", "dorvex"}) {
        std::string version = std::string(program) + " " ZANTRA_VERSION "\n";
        install::Result shown = shell(shellWord(e2e::binary(program)) + " --version");
        EXPECT_EQ(shown.status, 0) << program;
        EXPECT_EQ(shown.output, version);
        install::Result usage = shell(shellWord(e2e::binary(program)) + " --help");
        EXPECT_EQ(usage.status, 0) << program;
        EXPECT_EQ(usage.output.rfind(version + "Usage: " + program + " [BANK.cbk]\n", 0), 0u) << usage.output;
        EXPECT_NE(shell(shellWord(e2e::binary(program)) + " --help > /dev/full").status, 0) << program;
    }
}

// With anything more, or anything else, the command line is the bank's path as it stands.
TEST(WholeCommandLineOptions, any_other_command_line_is_a_path) {
    struct Case {
        const char* program;
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c : {Case{"lumet", {"--help", "me"}, "Zantra Lumet\tUnable to open file! (E01)"},
                          Case{"dorvex", {"--version", "2"}, "Zantra Dorvex\tUnable to open file! (E01)"},
                          Case{"lumet", {"--help=x"}, "Zantra Lumet\tUnable to open file! (E01)"}}) {
        e2e::Sandbox sandbox;
        e2e::Options options;
        options.args = c.args;
        options.script = "ok\n";
        e2e::Run run = e2e::run(sandbox, c.program, options);
        EXPECT_EQ(run.linesOf("msgbox"), std::vector<std::string>{std::string("msgbox\t") + c.message + "\texclamation\tok\tok"})
            << c.program << " " << c.args[0];
    }

    // A bank named --help is listed when named as a path.
    e2e::Sandbox sandbox;
    ASSERT_NO_FATAL_FAILURE(korvan::makeBank(sandbox.path("--help"), {"--count", "1", "--name", "0=Dashed"}));
    std::string copy = sandbox.path("viewed.txt");
    e2e::writeFile(sandbox.path("viewer"), "#!/bin/sh\ncp \"$1\" " + shellWord(copy) + "\n");
    ASSERT_EQ(shell("chmod +x " + shellWord(sandbox.path("viewer"))).status, 0);
    e2e::Options options;
    options.args = {"./--help"};
    options.script = "\n";
    options.env["ZANTRA_NOTEPAD"] = sandbox.path("viewer");
    e2e::Run run = e2e::run(sandbox, "lumet", options);
    EXPECT_EQ(run.linesOf("msgbox"), std::vector<std::string>{});
    for (int i = 0; i < 500 && e2e::readFile(copy).empty(); ++i) usleep(10000);
    EXPECT_EQ(e2e::readFile(copy).rfind("List of ./--help produced by Zantra Lumet", 0), 0u) << e2e::readFile(copy);
}

}  // namespace
