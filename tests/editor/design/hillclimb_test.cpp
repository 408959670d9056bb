// The Hill-Climb window end to end: eight different variants each auditioned by a click, Keep and Back
// as steps of the history with one transmission each, closing sending the working patch again, the
// same variants from the same seed every run, locked sections kept, rounds that follow the working patch.
#include <gtest/gtest.h>

#include "sound_e2e.h"

using korvan::Editor;

namespace {

const std::string climb = "\"Hill-Climb\"";
std::string push(int id) { return "push " + climb + " " + std::to_string(id) + "\n"; }

// The parameters at which two patches differ.
int changedParameters(const std::string& a, const std::string& b) {
    int changed = 0;
    for (int offset = 7; offset < 263; offset += 2) changed += a.substr(offset, 2) != b.substr(offset, 2);
    return changed;
}

// The channel of the demo bank's first patch (preset 0): the test channel, MIDI channel 2.
const char* const noteOn = "91 3C 7F";
const char* const noteOff = "81 3C 00";

TEST(HillClimb, keep_and_back_are_steps_undone_in_order_and_a_seed_gives_the_same_run_every_time) {
    auto climbOnce = [](std::string* capture) {
        Editor editor;
        std::string bank = sound::soundBank(editor);
        sound::designSettings(editor, "seed=7\n");
        std::string script = "command 203\n" + push(103) + push(105) + push(111) + "state " + climb + "\n" +
                             push(112) + push(103) + push(111) + "command 203\n" + "key Ctrl+Z\nstate main\n" +
                             "key Ctrl+Z\nkey Ctrl+Z\n";
        e2e::Run run = editor.run(panels::afterLoading(0, script), {bank});
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        EXPECT_TRUE(run.linesOf("script").empty());
        EXPECT_TRUE(korvan::messages(run).empty()) << "undone to the loaded patch, nothing to save";
        *capture = e2e::readFile(editor.capture);
        return run;
    };
    std::string capture;
    e2e::Run run = climbOnce(&capture);
    const std::vector<std::string> expected = {
        "C1 00", "B1 07 7F", "patch 0",          // the load
        "patch 1", noteOn, noteOff,              // variant 3 heard
        "patch 2", noteOn, noteOff,              // variant 5 heard, its note ended by the next
        "patch 2",                               // Keep: variant 5 is the working patch
        "patch 0",                               // Back: the loaded patch again
        "patch 1", noteOn, noteOff,              // variant 3 of the first round, as it was
        "patch 1",                               // Keep
        "patch 1",                               // closing sends the working patch again
        "patch 0", "patch 2", "patch 0",         // undo the Keep, the Back, the first Keep
        "patch 0",                               // the reference patch put back at the end
    };
    EXPECT_EQ(sound::sequenceOf(capture), expected);
    EXPECT_EQ(panels::controlsOf(run, "Hill-Climb")[110].text, "Round 2: click a variant to hear it.");
    EXPECT_EQ(sound::menuText(run, "161"), "&Undo Hill-Climb Back\\x08Ctrl+Z");
    EXPECT_EQ(sound::menuText(run, "162"), "&Redo Keep Variant\\x08Ctrl+Y");
    EXPECT_EQ(sound::menuText(run, "203"), "&Hill-Climb");
    EXPECT_EQ(panels::menuCheck(run, "203"), "unchecked");

    std::string again;
    climbOnce(&again);
    EXPECT_EQ(korvan::hex(again), korvan::hex(capture)) << "the same seed, the same variants";
}

TEST(HillClimb, eight_variants_differ_from_the_patch_and_each_other_and_keep_the_locked_section) {
    Editor editor;
    std::string bank = sound::soundBank(editor);
    sound::designSettings(editor, "seed=5\nlocks=1\n");
    std::string script = "command 203\nstate " + climb + "\n";
    for (int k = 1; k <= 8; ++k) script += push(100 + k);
    e2e::Run run = editor.run(panels::afterLoading(0, script + "command 203\n"), {bank});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    std::vector<std::string> patches = panels::patchesOf(editor);
    // The load, eight variants, the working patch on closing, the exit's.
    ASSERT_EQ(patches.size(), 11u);
    const std::string& loaded = patches[0];
    EXPECT_EQ(patches[9], loaded);
    std::map<int, panels::Control> controls = panels::controlsOf(run, "Hill-Climb");
    for (int k = 1; k <= 8; ++k) {
        const std::string& variant = patches[k];
        EXPECT_NE(variant, loaded) << k;
        for (int j = 1; j < k; ++j) EXPECT_NE(variant, patches[j]) << k << " and " << j;
        EXPECT_EQ(sound::fixedBytes(variant), sound::fixedBytes(loaded)) << k;
        EXPECT_EQ(korvan::hex(variant.substr(53, 36)), korvan::hex(loaded.substr(53, 36))) << k << ": Source 1 locked";
        EXPECT_EQ(controls[100 + k].text,
                  "Variant &" + std::to_string(k) + " (" + std::to_string(changedParameters(variant, loaded)) + ")");
    }
    EXPECT_EQ(controls[110].text, "Round 1: click a variant to hear it.");
}

TEST(HillClimb, a_round_follows_the_working_patch_and_the_editor_closes_with_the_window_open) {
    Editor editor;
    std::string bank = sound::soundBank(editor);
    sound::designSettings(editor, "seed=9\n");
    // A mutation while the window is open: the next click makes variants of the mutated patch and plays
    // none; Keep before any variant is heard does nothing.
    std::string script = "command 203\n" + push(111) + "key Ctrl+U\n" + push(101) + "state " + climb + "\n" +
                         push(101) + "wait 1200\nstate " + climb + "\n";
    e2e::Run run = editor.run(panels::afterLoading(0, script + "no\n"), {bank});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    std::vector<std::string> texts;
    for (const std::string& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 6 && f[1] == "Hill-Climb" && f[3] == "110") texts.push_back(f[5]);
    }
    std::string capture = e2e::readFile(editor.capture);
    // The load, the mutation, variant 1 of the mutated patch with its note ended by the timer, then
    // the exit: the reference patch put back, the window gone without sending.
    EXPECT_EQ(sound::sequenceOf(capture),
              (std::vector<std::string>{"C1 00", "B1 07 7F", "patch 0", "patch 1", "patch 2", noteOn, noteOff, "patch 0"}));
    std::vector<std::string> patches = panels::patchesOf(editor);
    ASSERT_EQ(patches.size(), 4u);
    std::string changed = std::to_string(changedParameters(patches[2], patches[1]));
    EXPECT_EQ(panels::controlsOf(run, "Hill-Climb")[101].text, "Variant &1 (" + changed + ")");
    EXPECT_EQ(texts, (std::vector<std::string>{"Round 1: the patch has changed; new variants of it.",
                                                "Round 1: variant 1 sounds, " + changed + " parameters changed."}));
}

}  // namespace
