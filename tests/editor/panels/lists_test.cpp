// The panels' lists: stored values without a row, and the sample list's positions as stored bytes.
#include <gtest/gtest.h>

#include "panels_e2e.h"

using korvan::Editor;

namespace {

// Checks how the panels' lists translate between stored bytes and rows, in both directions. Banks
// are generated with chosen values at given offsets, a panel is opened by its key, and the
// selected row is read from the state lines. For the sample list, selections are also scripted and
// the bytes are read back from the captured patches. The patch counts rely on one patch being sent
// by the load and one by the exit, so extra ones come from the panel.
TEST(PanelLists, a_stored_value_without_a_row_leaves_the_list_unselected_and_writes_nothing) {
    struct Case {
        const char* title;
        const char* key;
        const char* param;  // the stored value
        int list;
    } cases[] = {
        {"Secondary Modulations", "F9", "0:205=12", 101}, {"Modulation Sources", "F7", "0:135=7", 106},
        {"Sampled Sources", "F6", "0:67=200", 116},       {"General settings", "F10", "0:253=-3", 109},
        {"Links and Ranges", "F5", "0:37=130", 104},      {"Primary Modulations", "F8", "0:181=34", 107},
    };
    for (const Case& c : cases) {
        Editor editor;
        std::string bank = editor.bank("rows.cbk", {"--count", "2", "--param", c.param});
        std::string window = std::string("\"") + c.title + "\"";
        e2e::Run run =
            editor.run(panels::afterLoading(0, "key " + std::string(c.key) + "\nstate " + window + "\n"), {bank});
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        // No selection is reported as -1, which differs from row 0. It also differs from the empty
        // value a missing control would give, so this proves that the list was there.
        EXPECT_EQ(panels::controlsOf(run, c.title)[c.list].value, "-1") << c.title;
        EXPECT_EQ(panels::controlsOf(run, c.title)[c.list].text, "") << c.title;
        // The load and the exit's restoring only; nothing was asked either.
        EXPECT_EQ(panels::patchesOf(editor).size(), 2u) << c.title;
        EXPECT_TRUE(korvan::messages(run).empty()) << c.title;
    }
}

TEST(PanelLists, the_sample_list_stores_positions_below_128_in_bank_10_and_the_others_in_bank_11) {
    Editor editor;
    std::string bank = editor.bank("samples.cbk", {"--count", "2"});
    // The high byte is 0A for positions up to 127 and 0B from 128 on, and the low byte is the
    // position within that half: 213 - 128 = 85, which is 55 in hex.
    struct Choice {
        int position;
        const char* bytes;  // offsets 53 and 54
    } choices[] = {{0, "00 0A"}, {127, "7F 0A"}, {128, "00 0B"}, {213, "55 0B"}, {255, "7F 0B"}};
    std::string script = "key F6\n";
    for (const Choice& choice : choices)
        script += "select \"Sampled Sources\" 104 " + std::to_string(choice.position) + "\n";
    script += "no\n";
    e2e::Run run = editor.run(panels::afterLoading(0, script), {bank});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    std::vector<std::string> patches = panels::patchesOf(editor);
    // The load comes first, then one patch for each selection, then the one sent at exit. Choice i
    // is therefore found at index i + 1.
    ASSERT_EQ(patches.size(), 2u + 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(korvan::hex(patches[i + 1].substr(53, 2)), choices[i].bytes) << choices[i].position;
        // Each patch is compared with the one sent just before it, the first with the loaded
        // patch, so a selection that disturbed a neighbouring byte would show up.
        for (int changed : panels::changedOffsets(patches[i], patches[i + 1]))
            EXPECT_TRUE(changed == 53 || changed == 54) << choices[i].position;
    }
}

// The reverse of the storing test, with the bytes given in decimal: 10 and 11 are the banks 0A and
// 0B. Low byte 85 in bank 11 gives row 85 + 128 = 213, while the pair 5 and 0 belongs to neither
// bank and falls back to row 5.
TEST(PanelLists, the_sample_list_shows_stored_bytes_at_their_positions_and_an_unknown_bank_at_its_low_byte) {
    struct Case {
        const char* low;
        const char* high;
        const char* position;
        const char* text;  // the row's text, where the test names it
    } cases[] = {
        {"0", "10", "0", "[ none ]"}, {"127", "10", "127", ""},           {"0", "11", "128", ""},
        {"85", "11", "213", ""},      {"127", "11", "255", "Boomer Sec"}, {"5", "0", "5", ""},
    };
    for (const Case& c : cases) {
        Editor editor;
        std::string bank = editor.bank("samples.cbk", {"--count", "2", "--byte", std::string("0:53=") + c.low, "--byte",
                                                       std::string("0:54=") + c.high});
        e2e::Run run = editor.run(panels::afterLoading(0, "key F6\nstate \"Sampled Sources\"\n"), {bank});
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        panels::Control list = panels::controlsOf(run, "Sampled Sources")[104];
        EXPECT_EQ(list.value, c.position) << c.low << " " << c.high;
        if (*c.text) {
            EXPECT_EQ(list.text, c.text) << c.low << " " << c.high;
        }
        EXPECT_EQ(panels::patchesOf(editor).size(), 2u);
    }
}

}  // namespace
