// Compare end to end: the synthesiser gets the bank's version and then the working patch again, the
// caption says which one sounds, and the change prompt asks as it would without comparing.
#include <gtest/gtest.h>

#include "edit_e2e.h"

using korvan::Editor;

namespace {

TEST(Compare, the_bank_version_sounds_until_a_second_press_or_an_edit_and_neither_patch_changes) {
    struct Case {
        const char* what;
        std::string steps;
        const char* sent;  // each patch sent, by its Source 1 Volume: L 100 (as loaded), W 101, X 102
        std::vector<std::string> titles;
        bool asked;        // whether the exit asks to save
    };
    const std::string down = "scroll \"Sampled Sources\" 108 linedown\n";
    const std::string working = "Zantra Korvan - Patch 000 ";
    const std::string comparing = working + "[comparing: bank version sounds]";
    const Case cases[] = {
        {"a second press sends the working patch again", down + "key Ctrl+B\nkey Ctrl+B\n", "LWLWL",
         {working, comparing, working}, true},
        {"an edit while comparing is sent once, with the working patch", down + "key Ctrl+B\n" + down, "LWLXL",
         {working, comparing, working}, true},
        {"comparing an unchanged patch leaves nothing to save", "menu 163\n", "LLL", {working, comparing}, false},
        {"leaving while comparing asks about the edits", down + "key Ctrl+B\n", "LWLL", {working, comparing}, true},
        {"an undo while comparing sends the patch before the edit", down + "key Ctrl+B\nkey Ctrl+Z\n", "LWLLL",
         {working, comparing, working}, false},
        {"an undo with nothing to take back leaves the bank version sounding", "key Ctrl+B\ncommand 161\n", "LLL",
         {working, comparing}, false},
        {"a save while comparing sends the saved patch", down + "key Ctrl+B\ncommand 104\n", "LWLWW",
         {working, comparing, working}, false},
    };
    for (const Case& c : cases) {
        Editor editor;
        std::string bank = editor.bank("compare.cbk", {"--count", "2", "--param", "0:61=100"});
        std::string loaded = korvan::record(bank, 0);
        e2e::Run run = editor.run(panels::afterLoading(0, "key F6\n" + c.steps + (c.asked ? "no\n" : "")), {bank});
        ASSERT_EQ(run.exitCode, 0) << c.what << run.standardError;
        EXPECT_TRUE(run.linesOf("script").empty()) << c.what;
        std::string sent;
        std::vector<std::string> patches = panels::patchesOf(editor);
        for (const std::string& patch : patches) sent += (char)('L' + (patch[61] == 101 ? 11 : patch[61] == 102 ? 12 : 0));
        EXPECT_EQ(sent, c.sent) << c.what;
        // The bank's version goes out exactly as the bank holds it.
        if (patches.size() > 2) {
            EXPECT_EQ(korvan::hex(patches[2]), korvan::hex(loaded)) << c.what;
        }
        EXPECT_EQ(korvan::titles(run), c.titles) << c.what;
        int asked = 0;
        for (const std::string& text : korvan::messages(run)) asked += text == patchname::changed;
        EXPECT_EQ(asked, c.asked ? 1 : 0) << c.what;
    }
}

}  // namespace
