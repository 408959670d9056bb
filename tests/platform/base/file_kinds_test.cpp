// Files that are not regular files (a pipe, a device, a directory, a socket, a link loop, an unreadable
// file) as the bank of each of the three programs: refused at once with the message for a file that
// cannot be opened, and the next start of the same program works.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

struct Program {
    const char* name;
    const char* message;  // the message box for a file that cannot be opened
    const char* script;   // the answers a start with a good bank needs
};

const Program programs[] = {
    {"korvan", "This file is not a valid CBK file! Unable to open.", "wait 1\n"},
    {"lumet", "Unable to open file! (E01)", ""},
    {"dorvex", "Unable to open file! (E01)", ""},
};

struct Kind {
    const char* what;
    // Makes the file at path; the faults to plant for it ("" for none).
    std::string (*make)(const std::string& path);
};

std::string makePipe(const std::string& path) {
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    return "";
}
std::string makeDevice(const std::string& path) {
    EXPECT_EQ(symlink("/dev/zero", path.c_str()), 0);
    return "";
}
std::string makeDirectory(const std::string& path) {
    EXPECT_EQ(mkdir(path.c_str(), 0700), 0);
    return "";
}
std::string makeSocket(const std::string& path) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    EXPECT_LT(path.size(), sizeof address.sun_path);
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);  // the socket file stays
    return "";
}
std::string makeLinkLoop(const std::string& path) {
    EXPECT_EQ(symlink((path + ".other").c_str(), path.c_str()), 0);
    EXPECT_EQ(symlink(path.c_str(), (path + ".other").c_str()), 0);
    return "";
}
// Root reads any file whatever its mode: the refusal the mode gives others is planted then.
std::string makeUnreadable(const std::string& path) {
    e2e::writeFile(path, std::string(265, '\0'));
    chmod(path.c_str(), 0);
    return geteuid() == 0 ? "open:1=EACCES" : "";
}

const Kind kinds[] = {
    {"named pipe", makePipe},   {"device", makeDevice},         {"directory", makeDirectory},
    {"socket", makeSocket},     {"link loop", makeLinkLoop},    {"unreadable file", makeUnreadable},
};

std::vector<std::string> messages(const e2e::Run& run) {
    std::vector<std::string> texts;
    for (const auto& line : run.linesOf("msgbox")) texts.push_back(e2e::fields(line).at(2));
    return texts;
}

e2e::Run start(const e2e::Sandbox& box, const Program& program, const std::string& bank, const std::string& faults) {
    e2e::Options options;
    options.args = {bank};
    options.script = program.script;
    options.midiDevices = "out 0 77 \"Wave Blaster\" capture=" + box.path("capture.bin") + "\n";
    options.env["ZANTRA_NOTEPAD"] = "true";
    if (!faults.empty()) options.env["ZANTRA_FAULTS"] = faults;
    options.timeoutSeconds = 20;
    return e2e::run(box, program.name, options);
}

TEST(FileKinds, a_bank_that_is_not_a_regular_file_is_refused_at_once_by_every_program) {
    for (const Program& program : programs) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(program.name) + ", " + kind.what);
            e2e::Sandbox box;
            e2e::writeFile(box.windir + "/korvan.ini", "[configuration]\nmidiout=77\n");
            std::string bank = box.path("odd.cbk");
            std::string faults = kind.make(bank);
            e2e::Run refused = start(box, program, bank, faults);
            EXPECT_NE(refused.exitCode, 137) << "killed: the program waited";
            std::vector<std::string> shown = messages(refused);
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown[0], program.message);

            // The instance lock went with the refused copy: a start right after does its work.
            std::string good = box.path("good.cbk");
            ASSERT_EQ(std::system((e2e::binary("mkbank") + " '" + good + "' --count 1").c_str()), 0);
            e2e::Run next = start(box, program, good, "");
            EXPECT_EQ(next.exitCode, 0);
            EXPECT_TRUE(messages(next).empty());
            if (std::string(program.name) == "korvan") {
                EXPECT_TRUE(next.has("title\tZantraKorvan\tZantra Korvan - Patch 000 "));
            }
            if (std::string(program.name) == "lumet") {
                EXPECT_EQ(next.linesOf("exec").size(), 1u);
            }
            if (std::string(program.name) == "dorvex") {
                EXPECT_EQ(e2e::readFile(box.path("capture.bin")).size(), 265u);
            }
        }
    }
}

}  // namespace
