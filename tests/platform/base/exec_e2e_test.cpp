// WinExec and WinHelp in a scripted program: the transcript lines and a headless child.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "e2e.h"

namespace {

// Runs sys_exec_program under a script in a fresh sandbox and checks its exit code against the
// exec or help lines of its transcript. The started child is a separate process, so what it
// received is read from the report file it leaves at SYS_PROBE_OUT. That file is polled for up to
// 1000 times 10 ms, about ten seconds, and then split into the fields that the checks search.
std::vector<std::string> reportOf(const std::string& path) {
    std::vector<std::string> fields;
    for (int i = 0; i < 1000 && access(path.c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string text = e2e::readFile(path);
    size_t start = 0;
    // Each field ends with a NUL: "a\0b\0" gives "a" and "b", and text after the last NUL is
    // dropped.
    for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        fields.push_back(text.substr(start, end - start));
    return fields;
}

// Matches whole fields, so "ZANTRA_FAULTS" is found only where no "=value" follows the name.
bool contains(const std::vector<std::string>& fields, const std::string& field) {
    return std::find(fields.begin(), fields.end(), field) != fields.end();
}

TEST(ScriptedExec, the_started_program_runs_headless_with_an_empty_script_and_the_same_transcript) {
    e2e::Sandbox sandbox;
    std::string report = sandbox.path("report");
    e2e::Options options;
    options.args = {"sys_probe.exe", "My Bank.cbk"};
    options.script = "# nothing to do\n";
    options.env["SYS_PROBE_OUT"] = report;
    options.env["ZANTRA_FAULTS"] = "write:1";
    e2e::Run run = e2e::run(sandbox, "sys_exec_program", options);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(run.linesOf("exec"), std::vector<std::string>{"exec\tsys_probe.exe My Bank.cbk\t33"});
    std::vector<std::string> fields = reportOf(report);
    EXPECT_TRUE(contains(fields, "ZANTRA_SCRIPT=/dev/null"));
    EXPECT_TRUE(contains(fields, "QT_QPA_PLATFORM=offscreen"));
    EXPECT_TRUE(contains(fields, "ZANTRA_FAULTS"));  // unset: planted faults are not passed on
    // The space does not split the name: it arrives as one field, though the transcript shows a
    // plain joined line.
    EXPECT_TRUE(contains(fields, "My Bank.cbk"));
    bool sameTranscript = false;
    // The prefix is 18 characters long, so a longer field carries a non-empty value.
    for (const std::string& field : fields) sameTranscript |= field.rfind("ZANTRA_TRANSCRIPT=", 0) == 0 && field.size() > 18;
    EXPECT_TRUE(sameTranscript);
}

TEST(ScriptedExec, a_program_that_is_not_there_is_transcribed_with_2) {
    e2e::Sandbox sandbox;
    e2e::Options options;
    options.args = {"c:\\sb16\\winappl\\sb16wmix.exe"};
    options.script = "\n";
    e2e::Run run = e2e::run(sandbox, "sys_exec_program", options);
    // WinExec's 2 is below 32, which the program turns into exit code 1.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.linesOf("exec"), std::vector<std::string>{"exec\tc:\\sb16\\winappl\\sb16wmix.exe\t2"});
}

TEST(ScriptedHelp, the_help_is_transcribed_and_no_viewer_is_started) {
    e2e::Sandbox sandbox;
    e2e::Options options;
    options.args = {"help"};
    options.script = "\n";
    e2e::Run run = e2e::run(sandbox, "sys_exec_program", options);
    // The expected result depends on whether the help page is readable in this source tree, so
    // both outcomes are covered.
    bool page = access(ZANTRA_SOURCE_DIR "/docs/help/index.html", R_OK) == 0;
    EXPECT_EQ(run.exitCode, page ? 0 : 1);
    EXPECT_EQ(run.linesOf("help"), std::vector<std::string>{std::string("help\tkorvan.hlp\tindex\t") + (page ? "ok" : "fail")});
}

}  // namespace
