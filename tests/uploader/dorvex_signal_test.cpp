// Dorvex ended by a signal while it sends, on its own and under Korvan's Post Selected CBK: every signal
// it can catch stops it at a record boundary with E19; one it cannot catch is noticed by the editor.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "korvan_e2e.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const size_t PATCH = 265;
const int PATCHES = 60;  // 5 s on the wire

size_t sizeOf(const std::string& path) {
    std::error_code ignored;
    auto size = fs::file_size(path, ignored);
    return ignored ? 0 : static_cast<size_t>(size);
}

// The process id of pid's child that runs the program name, once there is one (0 after the timeout).
int childRunning(int pid, const std::string& name) {
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
            std::ifstream stat(entry.path() / "stat");
            std::string id, command, state;
            int parent = 0;
            if (!(stat >> id >> command >> state >> parent) || parent != pid) continue;
            if (command == "(" + name + ")") return std::stoi(id);
        }
        std::this_thread::sleep_for(5ms);
    }
    return 0;
}

// Waits until the capture holds more than from bytes plus two records, then sends the signal.
void signalWhenSending(int pid, int signal, const std::string& capture, size_t from) {
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (sizeOf(capture) < from + 2 * PATCH && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    kill(pid, signal);
}

TEST(DorvexSignals, a_signal_stops_the_upload_at_a_record_boundary_and_the_editor_notices_an_untold_end) {
    struct Case {
        int signal;
        bool fromKorvan;          // Post Selected CBK, the signal to the Dorvex it started
        bool caught;              // Dorvex stops at a boundary with E19 and exit code 1
    } cases[] = {
        {SIGINT, false, true},  {SIGTERM, false, true}, {SIGHUP, false, true},  {SIGQUIT, false, true},
        {SIGINT, true, true},   {SIGTERM, true, true},  {SIGHUP, true, true},   {SIGQUIT, true, true},
        {SIGKILL, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.fromKorvan ? " under Korvan" : " alone"));
        korvan::Editor editor;
        editor.devices = korvan::outputDevice("Virtual Wave Blaster", editor.capture, 2, 201, "rate=31250");
        std::string bank = editor.bank("bank.cbk", {"--demo", "--count", std::to_string(PATCHES)});
        std::string whole = e2e::readFile(bank);
        e2e::Options options;
        options.midiDevices = editor.devices;
        options.args = {bank};
        size_t before = 0;  // what the editor sent before the upload: the load's messages
        std::string program = "dorvex";
        if (c.fromKorvan) {
            program = "korvan";
            options.script = std::string(korvan::chooseOutput) + "\ndialog Load Patch: push 1\nkey Ctrl+P\n";
            before = 5 + PATCH;
            options.whileRunning = [&](int pid) {
                if (int uploader = childRunning(pid, "dorvex")) signalWhenSending(uploader, c.signal, editor.capture, before);
            };
        } else {
            e2e::writeFile(editor.sandbox.windir + "/korvan.ini", "[configuration]\nmidiout=201\n");
            options.script = "wait 30000\nok\n";  // the progress window's loop goes on; the answer is E19's
            options.whileRunning = [&](int pid) { signalWhenSending(pid, c.signal, editor.capture, 0); };
        }
        e2e::Run run = e2e::run(editor.sandbox, program, options);
        std::string captured = e2e::readFile(editor.capture);
        // Under Korvan: the load's messages, the upload, and the patch Korvan puts back as it ends.
        size_t after = c.fromKorvan ? PATCH : 0;
        ASSERT_GE(captured.size(), before + 2 * PATCH + after);
        std::string upload = captured.substr(before, captured.size() - before - after);
        if (c.fromKorvan) EXPECT_EQ(korvan::hex(captured.substr(captured.size() - after)), korvan::hex(korvan::record(bank, 0)));
        EXPECT_LT(upload.size(), whole.size());
        EXPECT_TRUE(whole.compare(0, upload.size(), upload) == 0) << "the upload is not the bank's beginning";
        std::vector<std::string> boxes = korvan::messages(run);
        if (c.caught) {
            // Only whole records, the last one ended by its F7; after it, only the editor's own messages.
            EXPECT_EQ(upload.size() % PATCH, 0u);
            EXPECT_EQ(static_cast<unsigned char>(upload.back()), 0xF7);
            std::string e19 = "Upload cancelled after " + std::to_string(upload.size() / PATCH) + " of " +
                              std::to_string(PATCHES) + " patches. (E19)";
            EXPECT_EQ(boxes, std::vector<std::string>{e19});
            std::vector<std::string> exits = run.linesOf("exit");
            EXPECT_EQ(exits.empty() ? "" : exits.front(), "exit\t1");
            if (!c.fromKorvan) EXPECT_EQ(run.exitCode, 1);
        } else {
            EXPECT_EQ(boxes, std::vector<std::string>{"Zantra Dorvex ended early! The bank was not sent whole."});
        }
        if (c.fromKorvan) EXPECT_EQ(run.exitCode, 0);
    }
}

}  // namespace
