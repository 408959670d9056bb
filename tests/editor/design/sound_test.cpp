// Mutate, Blend and the Sound menu's dialogs end to end: each change one transmission and one step of
// the history, a fixed seed giving the same patch every run, the settings written at once, bad input refused.
#include <gtest/gtest.h>

#include "sound_e2e.h"

using korvan::Editor;

namespace {

TEST(Mutate, ctrl_u_sends_one_mutated_patch_as_one_step_and_a_seed_makes_it_the_same_every_run) {
    // Each call starts a fresh editor in its own sandbox and returns the second patch sent, so two
    // results can differ only through the settings passed in. The undo pointer may be null when
    // the caller has no use for the menu text.
    auto mutateOnce = [](const std::string& settings, std::string* undo) {
        Editor editor;
        std::string bank = sound::soundBank(editor);
        sound::designSettings(editor, settings);
        // The state step stands between the two keys because menuText reads the Undo item from it,
        // while the mutation is still the step to take back.
        e2e::Run run = editor.run(panels::afterLoading(0, "key Ctrl+U\nstate main\nkey Ctrl+Z\n"), {bank});
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        EXPECT_TRUE(run.linesOf("script").empty());
        EXPECT_TRUE(korvan::messages(run).empty()) << "undone to the loaded patch, nothing to save";
        std::vector<std::string> patches = panels::patchesOf(editor);
        // The load, the mutation, the undo, the reference patch put back at the end.
        EXPECT_EQ(patches.size(), 4u);
        // ASSERT_EQ works only in a function returning void, so the size is tested again by hand
        // before patches[0] to patches[2] are indexed.
        if (patches.size() != 4u) return std::string();
        std::string loaded = korvan::record(bank, 0);
        EXPECT_EQ(patches[0], loaded);
        EXPECT_NE(patches[1], loaded);
        // A mutation may move only parameters that some panel edits; framing, name, links and the
        // rest must come through byte for byte.
        EXPECT_EQ(sound::fixedBytes(patches[1]), sound::fixedBytes(loaded));
        EXPECT_EQ(patches[2], loaded);
        if (undo) *undo = sound::menuText(run, "161");
        return patches[1];
    };
    std::string undo;
    std::string first = mutateOnce("seed=7\n", &undo);
    EXPECT_EQ(undo, "&Undo Mutate\\x08Ctrl+Z");
    EXPECT_EQ(korvan::hex(mutateOnce("seed=7\n", nullptr)), korvan::hex(first));
    EXPECT_NE(korvan::hex(mutateOnce("seed=8\n", nullptr)), korvan::hex(first));
    // Without a seed, each run draws afresh.
    EXPECT_NE(korvan::hex(mutateOnce("", nullptr)), korvan::hex(mutateOnce("", nullptr)));
}

TEST(Mutate, the_degree_and_the_locks_come_from_their_dialogs_and_are_written_at_once) {
    Editor editor;
    std::string bank = sound::soundBank(editor);
    sound::designSettings(editor, "seed=3\n");
    // Degree 100 and Sampled Source 1 with the auxiliary envelope locked, then one mutation.
    e2e::Run run = editor.run(panels::afterLoading(0, "command 201\ndialog Mutation Degree: type 101 100; push 1\n"
                                                      "command 204\ndialog Locked Sections: check 101; check 107; push 1\n"
                                                      "key Ctrl+U\nno\n"),
                              {bank});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    std::map<std::string, std::string> settings = korvan::readSettings(editor.sandbox.windir + "/korvan.ini");
    EXPECT_EQ(settings["design/degree"], "100");
    // The locks are a bit mask with control 101 as bit 0: 101 gives 1, 107 gives 1 << 6 = 64,
    // together 65.
    EXPECT_EQ(settings["design/locks"], "65");
    std::vector<std::string> patches = panels::patchesOf(editor);
    // The load, the one mutation and the exit's patch: setting the degree and the locks transmits
    // nothing.
    ASSERT_EQ(patches.size(), 3u);
    const std::string& loaded = patches[0];
    const std::string& mutated = patches[1];
    // Source 1's block runs from byte 53 for 36 bytes, up to 89 where Source 2's begins, so the
    // comparison covers the locked section and nothing of its neighbour.
    EXPECT_EQ(korvan::hex(mutated.substr(53, 36)), korvan::hex(loaded.substr(53, 36))) << "Source 1 locked";
    EXPECT_EQ(korvan::hex(mutated.substr(155, 14)), korvan::hex(loaded.substr(155, 14))) << "auxiliary envelope locked";
    // At 100 % every other parameter moves: Source 2's Volume, LFO 1's frequency, the general settings' scale.
    for (int offset : {97, 137, 261}) EXPECT_NE(mutated.substr(offset, 2), loaded.substr(offset, 2)) << offset;

    // The next run reads them back: the dialogs open with them (the output stays chosen).
    e2e::Run again = editor.run(std::string("dialog Load Patch: push 1\ncommand 201\ndialog Mutation Degree: state; push 2\n"
                                                        "command 204\ndialog Locked Sections: state; push 2\n"),
                                {bank});
    std::map<int, panels::Control> degree = panels::controlsOf(again, "Mutation Degree");
    EXPECT_EQ(degree[101].text, "100");
    std::map<int, panels::Control> locks = panels::controlsOf(again, "Locked Sections");
    // Ten check boxes, one per lock bit. Testing them all shows that 65 is unpacked into exactly
    // the two boxes ticked before.
    for (int id = 101; id <= 110; ++id) EXPECT_EQ(locks[id].value, id == 101 || id == 107 ? "1" : "0") << id;
}

TEST(Mutate, bad_degrees_are_refused_and_a_settings_file_edited_by_hand_gives_the_default) {
    const char* refused = "The degree must be a number from 1 to 100.";
    // 0 and 101 lie just outside the range and 1 is its lowest value; the other two are a word and
    // a signed number.
    struct Case {
        const char* typed;
        bool refused;
    } cases[] = {{"0", true}, {"101", true}, {"much", true}, {"-5", true}, {"1", false}};
    // A new editor for each case keeps a degree accepted in one from being the starting value of
    // another. The final "ok" answers the message box, which only a refused entry raises.
    for (const Case& c : cases) {
        Editor editor;
        std::string bank = editor.bank("one.cbk", {"--count", "1"});
        sound::designSettings(editor, "degree=250\nlocks=99999\n");
        e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\ncommand 201\ndialog Mutation Degree: state; type 101 " +
                                      c.typed + "; push 1; push 2\n" + (c.refused ? "ok\n" : ""),
                                  {bank});
        // The state step comes before the typing, so this is the text the dialog opened with. Had
        // the file's 250 been taken over, it would start with "25".
        EXPECT_EQ(panels::controlsOf(run, "Mutation Degree")[101].text.substr(0, 2), "10") << "the default";
        std::string ini = e2e::readFile(editor.sandbox.windir + "/korvan.ini");
        // The newline in the search text matters: without it "degree=100" or "degree=101" would
        // match too. One comparison covers both directions, written when accepted and absent when
        // refused.
        EXPECT_EQ(ini.find("degree=1\n") != std::string::npos, !c.refused) << c.typed << "\n" << ini;
        EXPECT_EQ(korvan::messages(run), c.refused ? std::vector<std::string>{refused} : std::vector<std::string>{})
            << c.typed;
    }
}

TEST(Mutate, with_every_section_locked_it_says_so_and_sends_nothing) {
    Editor editor;
    std::string bank = editor.bank("one.cbk", {"--count", "1"});
    // 1023 is 2^10 - 1, all ten lock bits set.
    sound::designSettings(editor, "locks=1023\n");
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\nkey Ctrl+U\nok\n", {bank});
    EXPECT_EQ(korvan::messages(run), std::vector<std::string>{"Every section is locked! Nothing to mutate."});
    EXPECT_EQ(panels::patchesOf(editor).size(), 2u) << "the load and the exit";
}

TEST(Blend, blends_with_a_patch_of_the_bank_as_one_step_and_one_transmission) {
    struct Case {
        const char* what;
        std::string steps;
        int patches;  // sent, the load's and the exit's among them
    };
    // Row 2 is the bank's third patch, the one read below as record 2, while afterLoading has made
    // row 0 the working patch.
    const std::string choose = "command 202\ndialog Blend with Patch: select 101 2; push 1\n";
    const Case cases[] = {
        {"100 % gives the other patch's sound", choose + "dialog Blend: type 102 100; push 1\n", 3},
        {"0 % sends the working patch as it is", choose + "dialog Blend: type 102 0; push 1\n", 3},
        {"cancelling the patch choice sends nothing", "command 202\ndialog Blend with Patch: push 2\n", 2},
        {"cancelling the mix sends nothing", choose + "dialog Blend: push 2\n", 2},
        {"a mix over 100 is refused", choose + "dialog Blend: type 102 150; push 1; push 2\nok\n", 2},
    };
    for (const Case& c : cases) {
        Editor editor;
        std::string bank = sound::soundBank(editor);
        // Only the first case contains "100;", since the others type "0;" or "150;" or never reach
        // the mix. It alone leaves the patch changed, so it alone needs a "no" for the exit's
        // prompt; the 0 % blend sends a patch but alters nothing.
        bool changed = c.steps.find("100;") != std::string::npos;
        e2e::Run run = editor.run(panels::afterLoading(0, c.steps + "state main\n" + (changed ? "no\n" : "")), {bank});
        EXPECT_EQ(run.exitCode, 0) << c.what << run.standardError;
        EXPECT_TRUE(run.linesOf("script").empty()) << c.what;
        std::vector<std::string> patches = panels::patchesOf(editor);
        // This has to be an ASSERT, because patches[1] is read below.
        ASSERT_EQ(patches.size(), (size_t)c.patches) << c.what;
        std::string working = korvan::record(bank, 0), other = korvan::record(bank, 2);
        if (changed) {
            // At 100 % the result is the other patch with the stretches of fixedBytes put back
            // from the working one. The first pair, 0 and 37, joins that function's first two
            // stretches, 7 + 30 bytes.
            std::string expected = other;
            // The working patch's framing, preset, name and links, and what no panel edits.
            for (auto [from, length] : std::vector<std::pair<int, int>>{{0, 37}, {125, 10}, {239, 4}, {247, 4}, {257, 4}, {263, 2}})
                expected.replace(from, length, working.substr(from, length));
            EXPECT_EQ(korvan::hex(patches[1]), korvan::hex(expected)) << c.what;
            EXPECT_EQ(sound::menuText(run, "161"), "&Undo Blend\\x08Ctrl+Z");
        } else if (c.patches == 3) {
            EXPECT_EQ(patches[1], working) << c.what;
        }
        if (c.steps.find("150") != std::string::npos) {
            EXPECT_EQ(korvan::messages(run), std::vector<std::string>{"The mix must be a number from 0 to 100."});
        }
    }
}

TEST(Blend, the_patch_choice_leaves_load_patchs_remembered_row_and_a_broken_bank_is_reported) {
    Editor editor;
    std::string bank = sound::soundBank(editor);
    // Load Patch remembers row 1; the blend chooses row 2; Load Patch opens at row 1 again.
    e2e::Run run = editor.run(panels::afterLoading(1, "command 202\ndialog Blend with Patch: select 101 2; push 1\n"
                                                      "dialog Blend: push 2\nkey F3\ndialog Load Patch: state; push 2\n"),
                              {bank});
    // The list's value is its selected row; a 2 here would mean that the blend's choice had
    // replaced the row Load Patch remembers.
    EXPECT_EQ(panels::controlsOf(run, "Load Patch")[101].value, "1");

    // The bank changed on disk behind the editor: its fault is shown, nothing is sent.
    Editor broken;
    std::string path = sound::soundBank(broken);
    // The wait leaves time for the callback below to rewrite the bank before command 202 reads it.
    std::string script = panels::afterLoading(0, "wait 500\ncommand 202\n");
    // The change is tied to the end of the Load Patch dialog, since the load itself needs an
    // intact bank.
    e2e::Run report = broken.runWith(script, {path}, "enddialog\tLoad Patch", [&] {
        std::string bytes = e2e::readFile(path);
        // Index 529 is the last byte of the second 265-byte record, where a System Exclusive
        // message must end in F7. The fault thus sits in a record other than the loaded one.
        bytes[265 + 264] = 0x00;
        e2e::writeFile(path, bytes);
    });
    EXPECT_EQ(korvan::messages(report), std::vector<std::string>{"CBK file seems corrupted! Unable to blend."});
    EXPECT_EQ(panels::patchesOf(broken).size(), 2u);
}

}  // namespace
