// The exit codes of the lister and the uploader: 0 when done or given up, 1 after an error message,
// 2 when another copy runs, with one line on standard error saying so.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

// Holds a program's instance lock, as a running copy of it does.
struct RunningCopy {
    int fd;
    RunningCopy(const e2e::Sandbox& box, const std::string& program)
        : fd(open((box.runtime + "/" + program + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    ~RunningCopy() { close(fd); }
};

// What the uploader sent to its device.
std::string sent(const e2e::Sandbox& box) { return e2e::readFile(box.path("capture.bin")); }

size_t count(const std::string& text, const std::string& part) {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

TEST(Utilities, exit_0_when_done_or_given_up_1_after_an_error_and_2_beside_another_copy) {
    struct Case {
        const char* program;
        const char* what;
        const char* argument;  // the bank file named on the command line ("": none, the dialog asks)
        const char* script;
        const char* device;  // the uploader's output
        bool anotherCopy;
        int exitCode;
        const char* message;  // the error box, or "" for none
    } cases[] = {
        {"lumet", "listed", "bank.cbk", "", "", false, 0, ""},
        {"lumet", "cancelled", "", "file cancel\n", "", false, 0, ""},
        {"lumet", "missing bank", "missing.cbk", "", "", false, 1, "Unable to open file! (E01)"},
        {"lumet", "another copy", "bank.cbk", "", "", true, 2, ""},
        {"dorvex", "sent", "bank.cbk", "", "", false, 0, ""},
        {"dorvex", "cancelled", "", "file cancel\n", "", false, 0, ""},
        {"dorvex", "missing bank", "missing.cbk", "", "", false, 1, "Unable to open file! (E01)"},
        {"dorvex", "device fails while sending", "bank.cbk", "", "capture=/dev/full", false, 1, "Unable to post! (E18)"},
        {"dorvex", "another copy", "bank.cbk", "", "", true, 2, ""},
    };
    for (const Case& c : cases) {
        e2e::Sandbox box;
        std::string bank = box.path("bank.cbk");
        e2e::makeBank(bank, {"--count", "2"});
        e2e::writeFile(box.windir + "/korvan.ini", "[configuration]\nmidiout=77\n");
        e2e::Options options;
        if (*c.argument) options.args = {box.path(c.argument)};
        options.script = c.script;
        options.midiDevices = std::string("out 0 77 \"Wave Blaster\" ") +
                              (*c.device ? c.device : "capture=" + box.path("capture.bin")) + "\n";
        options.env["ZANTRA_NOTEPAD"] = "true";
        std::string tag = std::string(c.program) + ", " + c.what;
        e2e::Run run;
        if (c.anotherCopy) {
            RunningCopy running(box, c.program);
            run = e2e::run(box, c.program, options);
        } else {
            run = e2e::run(box, c.program, options);
        }
        EXPECT_EQ(run.exitCode, c.exitCode) << tag;
        std::vector<std::string> boxes = run.linesOf("msgbox");
        if (*c.message) {
            ASSERT_EQ(boxes.size(), 1u) << tag;
            EXPECT_EQ(e2e::fields(boxes[0])[2], c.message) << tag;
        } else {
            EXPECT_TRUE(boxes.empty()) << tag;
        }
        std::string caption = std::string(c.program) == "lumet" ? "Zantra Lumet" : "Zantra Dorvex";
        EXPECT_EQ(count(run.standardError, caption + ": another copy is running; this one ends without doing anything\n"),
                  c.anotherCopy ? 1u : 0u)
            << tag << ":\n" << run.standardError;
        if (c.anotherCopy) {
            EXPECT_TRUE(run.linesOf("exec").empty()) << tag;
            EXPECT_EQ(sent(box), "") << tag;
        }
    }
}

}  // namespace
