// Undo and redo end to end: edits of every kind taken back and repeated, each with one transmission and
// the panels, the caption and the patch sent agreeing; the history's rules at a load, a save and a new edit.
#include <gtest/gtest.h>

#include "edit_e2e.h"

using korvan::Editor;

namespace {

const char* const ss = "\"Sampled Sources\"";

// A bank whose first patch has Source 1 Volume 100, a Source 2 that differs from Source 1, LFO 2's first waveform.
std::string editBank(Editor& editor) {
    return editor.bank("edit.cbk", {"--count", "2", "--param", "0:61=100", "--param", "0:97=20", "--param", "0:99=3", "--param", "0:145=0"});
}

TEST(Undo, every_kind_of_edit_is_one_step_taken_back_and_repeated_with_one_transmission) {
    struct Edit {
        std::string steps;
        const char* step;  // the name Undo gives it
    };
    const Edit edits[] = {
        {std::string("scroll ") + ss + " 108 linedown\n", "Source 1 Volume"},
        {std::string("scroll ") + ss + " 108 track 50\nscroll " + ss + " 108 track 60\nscroll " + ss + " 108 thumb 70\n",
         "Source 1 Volume"},
        {std::string("select ") + ss + " 104 5\n", "Source 1 Sample"},
        {std::string("check ") + ss + " 103\n", "Source 1 Reverse"},
        {"select \"Modulation Sources\" 101 3\n", "LFO 2 waveform"},
        {patchname::renaming("Undone"), "Patch Name"},
        {"menu 164\n", "Copy Source 1 to Source 2"},
    };
    const int count = (int)(sizeof edits / sizeof edits[0]);
    Editor editor;
    std::string bank = editBank(editor);
    std::string script = "key F6\nkey F7\n" + edit::snapshotSteps();
    for (const Edit& e : edits) script += e.steps + edit::snapshotSteps();
    // Undo by its key, redo by both of its keys in turn.
    for (int i = 0; i < count; ++i) script += "key Ctrl+Z\n" + edit::snapshotSteps();
    for (int i = 0; i < count; ++i) script += std::string(i % 2 ? "key Ctrl+Y\n" : "key Ctrl+Shift+Z\n") + edit::snapshotSteps();
    script += "no\n";
    e2e::Run run = editor.run(panels::afterLoading(0, script), {bank});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_TRUE(run.linesOf("script").empty());

    std::vector<edit::Snapshot> shots = edit::snapshots(run);
    ASSERT_EQ(shots.size(), (size_t)(3 * count + 1));
    std::vector<std::string> patches = panels::patchesOf(editor);
    // The load, each edit, each undo and redo once, the reference patch put back at the end.
    ASSERT_EQ(patches.size(), (size_t)(3 * count + 2));
    EXPECT_EQ(patches.back(), korvan::record(bank, 0));
    for (int k = 1; k <= count; ++k) {
        // The copy changes Source 2, which the panel does not show.
        if (k < count) {
            EXPECT_NE(shots[k].shown, shots[k - 1].shown) << edits[k - 1].step;
        }
        EXPECT_EQ(shots[k].undo, std::string("&Undo ") + edits[k - 1].step + "\\x08Ctrl+Z enabled unchecked");
        // Undo k takes the patch back to its state before edit count - k + 1.
        const edit::Snapshot& undone = shots[count + k];
        EXPECT_EQ(undone.shown, shots[count - k].shown) << "undo " << k;
        EXPECT_EQ(korvan::hex(patches[count + k]), korvan::hex(patches[count - k])) << "undo " << k;
        EXPECT_EQ(undone.redo, std::string("&Redo ") + edits[count - k].step + "\\x08Ctrl+Y enabled unchecked");
        const edit::Snapshot& redone = shots[2 * count + k];
        EXPECT_EQ(redone.shown, shots[k].shown) << "redo " << k;
        EXPECT_EQ(korvan::hex(patches[2 * count + k]), korvan::hex(patches[k])) << "redo " << k;
    }
    EXPECT_EQ(shots[2 * count].undo, "&Undo\\x08Ctrl+Z grayed unchecked");
    EXPECT_EQ(shots[3 * count].redo, "&Redo\\x08Ctrl+Y grayed unchecked");
    // The copy put Source 1's block over Source 2's.
    const std::string& copied = patches[count];
    EXPECT_EQ(korvan::hex(copied.substr(89, 36)), korvan::hex(copied.substr(53, 36)));
    EXPECT_EQ(korvan::hex(copied.substr(7, 24)), korvan::hex(patches[count - 1].substr(7, 24)));
}

TEST(Undo, the_history_starts_at_a_load_survives_a_save_and_loses_its_redo_steps_to_a_new_edit) {
    struct Case {
        const char* what;
        std::string steps;
        const char* volume;  // the Volume label afterwards
        const char* undo;
        const char* redo;
        int asked;           // change prompts asked
        bool changedAtExit;  // whether the exit is one of them
        int patches;         // patches sent, the load's and the exit's among them
    };
    const std::string down = std::string("scroll ") + ss + " 108 linedown\n";
    const Case cases[] = {
        {"undo back to the loaded patch leaves nothing to save", down + down + "key Ctrl+Z\nkey Ctrl+Z\n",
         "100", "&Undo\\x08Ctrl+Z grayed unchecked", "&Redo Source 1 Volume\\x08Ctrl+Y enabled unchecked", 0, false, 6},
        {"a new edit after an undo drops the redo steps",
         down + "key Ctrl+Z\nscroll " + ss + " 108 pagedown\n", "116",
         "&Undo Source 1 Volume\\x08Ctrl+Z enabled unchecked", "&Redo\\x08Ctrl+Y grayed unchecked", 1, true, 5},
        {"redo with nothing to repeat sends nothing", down + "key Ctrl+Y\nkey Ctrl+Shift+Z\n", "101",
         "&Undo Source 1 Volume\\x08Ctrl+Z enabled unchecked", "&Redo\\x08Ctrl+Y grayed unchecked", 1, true, 3},
        {"a load starts an empty history", down + "key F3\nno\ndialog Load Patch: select 101 0; push 1\n", "100",
         "&Undo\\x08Ctrl+Z grayed unchecked", "&Redo\\x08Ctrl+Y grayed unchecked", 1, false, 5},
        {"an undo after a save makes the patch changed again", down + "command 104\nkey Ctrl+Z\n", "100",
         "&Undo\\x08Ctrl+Z grayed unchecked", "&Redo Source 1 Volume\\x08Ctrl+Y enabled unchecked", 1, true, 4},
    };
    for (const Case& c : cases) {
        Editor editor;
        std::string bank = editBank(editor);
        std::string script = "key F6\nkey F7\n" + c.steps + edit::snapshotSteps() + (c.changedAtExit ? "no\n" : "");
        e2e::Run run = editor.run(panels::afterLoading(0, script), {bank});
        ASSERT_EQ(run.exitCode, 0) << c.what << run.standardError;
        EXPECT_TRUE(run.linesOf("script").empty()) << c.what;
        std::vector<edit::Snapshot> shots = edit::snapshots(run);
        ASSERT_EQ(shots.size(), 1u) << c.what;
        EXPECT_EQ(panels::controlsOf(run, "Sampled Sources")[303].text, c.volume) << c.what;
        EXPECT_EQ(shots[0].undo, c.undo) << c.what;
        EXPECT_EQ(shots[0].redo, c.redo) << c.what;
        int asked = 0;
        for (const std::string& text : korvan::messages(run)) asked += text == patchname::changed;
        EXPECT_EQ(asked, c.asked) << c.what;
        EXPECT_EQ(panels::patchesOf(editor).size(), (size_t)c.patches) << c.what;
    }
}

}  // namespace
