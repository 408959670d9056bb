// The session ended without asking (SIGTERM, SIGHUP) with an unsaved edit: the synthesiser gets the
// reference patch back, the settings are saved when that is on, and the edit is kept as a recovery copy
// that the next start on the bank offers; Yes loads it as an unsaved change, No removes it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "patchname.h"

using korvan::Editor;
using patchname::loading;
using patchname::renaming;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const size_t PATCH = 265;

std::vector<std::string> recoveryCopies(const Editor& editor) {
    std::vector<std::string> found;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(editor.sandbox.path("state/zantra"), ignored))
        found.push_back(entry.path().filename().string());
    return found;
}

// Loads patch 1, renames it to Pad and waits; the signal comes once the renamed patch is in the capture.
e2e::Run endedWithAnEdit(Editor& editor, const std::string& bank, int signal) {
    e2e::Options options;
    options.midiDevices = editor.devices;
    options.args = {bank};
    options.script = loading(1) + renaming("Pad") + "wait 20000\n";
    options.timeoutSeconds = 30;
    options.whileRunning = [&](int pid) {
        auto deadline = std::chrono::steady_clock::now() + 20s;
        // The load's program change, volume and patch, then the renamed patch.
        while (std::chrono::steady_clock::now() < deadline) {
            std::error_code ignored;
            if (fs::file_size(editor.capture, ignored) >= 5 + 2 * PATCH && !ignored) break;
            std::this_thread::sleep_for(5ms);
        }
        kill(pid, signal);
    };
    return e2e::run(editor.sandbox, "korvan", options);
}

TEST(EndSession, a_signal_keeps_the_unsaved_patch_for_the_next_start_and_gives_the_synthesiser_its_reference) {
    struct Case {
        int signal;
        bool keep;  // the answer at the next start
    } cases[] = {{SIGTERM, true}, {SIGTERM, false}, {SIGHUP, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.keep ? ", kept" : ", declined"));
        Editor editor;
        e2e::writeFile(editor.sandbox.windir + "/korvan.ini", "[options]\nsavesettings=1\n");
        std::string bank = editor.bank("three.cbk", {"--count", "3"});
        std::string before = e2e::readFile(bank);
        std::string reference = korvan::record(bank, 1);
        e2e::Run ended = endedWithAnEdit(editor, bank, c.signal);
        EXPECT_EQ(ended.exitCode, 0);
        EXPECT_TRUE(ended.has(std::string("endsession\t") + (c.signal == SIGHUP ? "SIGHUP" : "SIGTERM")));
        EXPECT_TRUE(korvan::messages(ended).empty()) << "the end asks nothing";
        // The synthesiser's last patch is the reference patch; the bank is untouched.
        std::vector<std::string> sent = patchname::midiMessages(e2e::readFile(editor.capture));
        ASSERT_GE(sent.size(), 4u);
        std::string renamed = sent[3];
        EXPECT_NE(korvan::hex(renamed), korvan::hex(reference));
        EXPECT_EQ(korvan::hex(sent.back()), korvan::hex(reference));
        EXPECT_TRUE(e2e::readFile(bank) == before);
        // Settings saved (they are on): the window's place is written at exit.
        std::map<std::string, std::string> settings = korvan::readSettings(editor.sandbox.windir + "/korvan.ini");
        EXPECT_TRUE(settings.count("window/x1")) << "settings not saved";
        EXPECT_EQ(recoveryCopies(editor).size(), 1u);

        // The next start on that bank offers the copy before the patch choice.
        fs::remove(editor.capture);
        std::string answer = c.keep ? "yes\nstate main\ncommand 1\nno\n" : "no\ndialog Load Patch: push 1\n";
        e2e::Run next = editor.run(answer, {bank});  // the output was saved with the settings
        std::vector<std::string> boxes = korvan::messages(next);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0], "Changes to patch \"Patch 001\" were not saved when Korvan was ended. Keep the recovered patch?");
        EXPECT_TRUE(recoveryCopies(editor).empty()) << "the copy is gone once answered";
        std::vector<std::string> again = patchname::midiMessages(e2e::readFile(editor.capture));
        ASSERT_GE(again.size(), 3u);
        if (c.keep) {
            // Loaded in place of patch 1 as an unsaved change: sent, asked about at exit, the reference
            // given back to the synthesiser after No.
            EXPECT_EQ(korvan::hex(again[2]), korvan::hex(renamed));
            EXPECT_FALSE(next.has("dialog\tLoad Patch"));
            EXPECT_EQ(boxes, (std::vector<std::string>{boxes[0], patchname::changed}));
            EXPECT_EQ(korvan::hex(again.back()), korvan::hex(reference));
        } else {
            EXPECT_EQ(korvan::hex(again[2]), korvan::hex(korvan::record(bank, 0)));
            EXPECT_EQ(boxes.size(), 1u);
        }
        EXPECT_TRUE(e2e::readFile(bank) == before);
    }
}

}  // namespace
