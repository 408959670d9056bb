// The change prompt after a rename: at Load Patch, Select CBK File, exit and the end of the session; Yes
// saves, No goes on; none after a save, with warnings off or without a change.
#include <gtest/gtest.h>

#include "patchname.h"

using korvan::Editor;
using patchname::loading;
using patchname::renaming;

namespace {

const char* const padBytes = "50 00 61 00 64 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

TEST(ChangePrompt, a_renamed_patch_is_asked_about_wherever_it_would_be_left) {
    const std::string rename = renaming("Pad");
    struct Case {
        const char* what;
        std::string script;  // after patch 1 is loaded; the answers follow their question
        int prompts;
        bool saved;          // the bank holds the new name afterwards
    } cases[] = {
        {"Load Patch, Yes", rename + "command 106\nyes\ndialog Load Patch: push 2\n", 1, true},
        {"Load Patch, No", rename + "command 106\nno\ndialog Load Patch: push 2\nno\n", 2, false},
        {"Select CBK File, Yes", rename + "command 103\nyes\nfile cancel\n", 1, true},
        {"Select CBK File, No", rename + "command 103\nno\nfile cancel\nno\n", 2, false},
        {"Exit, Yes", rename + "command 1\nyes\n", 1, true},
        {"Exit, No", rename + "command 1\nno\n", 1, false},
        {"system menu Close, Yes", rename + "sysclose main\nyes\n", 1, true},
        {"system menu Close, No", rename + "sysclose main\nno\n", 1, false},
        {"end of session, Yes", rename + "endsession\nyes\nstate main\n", 1, true},
        {"end of session, No", rename + "endsession\nno\nstate main\nno\n", 2, false},
        {"after a save", rename + "command 104\ncommand 106\ndialog Load Patch: push 2\nendsession\n", 0, true},
        {"warnings off", "command 6\n" + rename + "command 106\ndialog Load Patch: push 2\nendsession\n", 0, false},
        {"nothing changed", "command 106\ndialog Load Patch: push 2\ncommand 103\nfile cancel\nendsession\n", 0, false},
    };
    for (const Case& c : cases) {
        Editor editor;
        std::string bank = editor.bank("three.cbk", {"--count", "3"});
        std::string before = e2e::readFile(bank);
        e2e::Run run = editor.run(loading(1) + c.script, {bank});
        EXPECT_EQ(run.exitCode, 0) << c.what;
        // Every answer met its question: none was left over and none was missing.
        EXPECT_TRUE(run.linesOf("script").empty()) << c.what;
        EXPECT_EQ(korvan::messages(run), std::vector<std::string>(c.prompts, patchname::changed)) << c.what;
        if (c.saved) {
            std::string after = e2e::readFile(bank);
            EXPECT_EQ(patchname::nameBytes(korvan::record(bank, 1)), padBytes) << c.what;
            EXPECT_EQ(after.substr(0, 265) + after.substr(530), before.substr(0, 265) + before.substr(530)) << c.what;
        } else {
            EXPECT_EQ(e2e::readFile(bank), before) << c.what;
        }
    }
}

// Closing the main window offers Cancel beside Yes and No, which keeps the editor with its changed patch;
// the end of the session and the other questions keep Yes and No.
TEST(ChangePrompt, closing_the_main_window_also_offers_cancel_which_keeps_the_editor_and_the_patch) {
    const std::string rename = renaming("Pad");
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> buttons;  // of each change question, in order
        bool stayed;                       // the main window was still there after the first answer
    } cases[] = {
        {"Exit, Cancel", rename + "command 1\ncancel\nstate main\nno\n", {"yesnocancel", "yesnocancel"}, true},
        {"system menu Close, Cancel", rename + "sysclose main\ncancel\nstate main\nno\n", {"yesnocancel", "yesnocancel"},
         true},
        {"Exit, No", rename + "command 1\nno\n", {"yesnocancel"}, false},
        {"end of session", rename + "endsession\nno\nstate main\nno\n", {"yesno", "yesnocancel"}, true},
        {"Load Patch", rename + "command 106\nno\ndialog Load Patch: push 2\nno\n", {"yesno", "yesnocancel"}, false},
    };
    for (const Case& c : cases) {
        Editor editor;
        std::string bank = editor.bank("three.cbk", {"--count", "3"});
        std::string before = e2e::readFile(bank);
        e2e::Run run = editor.run(loading(1) + c.script, {bank});
        EXPECT_EQ(run.exitCode, 0) << c.what;
        EXPECT_TRUE(run.linesOf("script").empty()) << c.what;
        std::vector<std::string> buttons;
        for (const std::string& line : run.linesOf("msgbox")) {
            auto f = e2e::fields(line);
            if (f.size() == 6 && f[2] == patchname::changed) buttons.push_back(f[4]);
        }
        EXPECT_EQ(buttons, c.buttons) << c.what;
        bool stayed = false;
        for (const std::string& line : run.linesOf("state")) stayed |= line.find("Zantra Korvan - Pad") != std::string::npos;
        EXPECT_EQ(stayed, c.stayed) << c.what;
        EXPECT_EQ(e2e::readFile(bank), before) << c.what;
    }
}

// Any warnings value but 0 asks, though the check mark shows only for 1; without a patch there is
// nothing to ask about, only the chooser's own question after a cancel.
TEST(ChangePrompt, a_warnings_value_other_than_1_still_asks_and_no_patch_loaded_asks_nothing) {
    {
        Editor editor;
        std::string bank = editor.bank("three.cbk", {"--count", "3"});
        e2e::writeFile(editor.sandbox.windir + "/korvan.ini", "[options]\nwarnings=2\n");
        e2e::Run run = editor.run(loading(1) + renaming("Pad") + "command 1\nno\n", {bank});
        EXPECT_EQ(korvan::messages(run), std::vector<std::string>{patchname::changed});
    }
    {
        Editor editor;
        e2e::Run run = editor.run("file cancel\nno\n");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(korvan::messages(run), std::vector<std::string>{"You have to select a .CBK file first! Continue?"});
    }
}

TEST(ChangePrompt, the_end_of_the_session_asks_answers_true_and_the_editor_goes_on) {
    Editor editor;
    std::string bank = editor.bank("three.cbk", {"--count", "3"});
    e2e::Run run = editor.run(loading(1) + renaming("Pad") + "endsession\nyes\nstate main\n", {bank});
    std::vector<std::string> order;
    for (const std::string& line : run.transcript) {
        auto f = e2e::fields(line);
        if (f[0] == "msgbox" || f[0] == "endsession" || (f[0] == "state" && f[2] == "window") || f[0] == "exit")
            order.push_back(f[0] + " " + f.back());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"msgbox yes", "endsession ok",
                                               "state visible", "exit 0"}));
    EXPECT_EQ(patchname::nameBytes(korvan::record(bank, 1)), padBytes);
}

TEST(ChangePrompt, loading_a_second_patch_after_no_first_restores_the_first_as_loaded) {
    Editor editor;
    std::string bank = editor.bank("three.cbk", {"--count", "3"});
    e2e::Run run = editor.run(loading(0) + renaming("Pad") + "command 106\nno\ndialog Load Patch: select 101 2; push 1\n",
                              {bank});
    EXPECT_EQ(korvan::messages(run), std::vector<std::string>{patchname::changed});
    std::string first = korvan::record(bank, 0), second = korvan::record(bank, 2);
    std::string renamed = first;
    renamed.replace(7, 24, korvan::bytes(padBytes));
    std::vector<std::string> expected = {
        korvan::bytes("C1 00"), korvan::bytes("B1 07 7F"), first,  // the first patch loaded
        renamed,                                                   // the rename
        first,                                                     // the first again, as loaded
        korvan::bytes("C1 02"), korvan::bytes("B1 07 7F"), second, // the second patch loaded
        second,                                                    // the exit's restoring
    };
    std::vector<std::string> sent = patchname::midiMessages(e2e::readFile(editor.capture));
    std::vector<std::string> expectedHex, sentHex;
    for (const auto& m : expected) expectedHex.push_back(korvan::hex(m));
    for (const auto& m : sent) sentHex.push_back(korvan::hex(m));
    EXPECT_EQ(sentHex, expectedHex);
}

}  // namespace
