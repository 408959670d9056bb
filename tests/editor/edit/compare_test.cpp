// Compare end to end: the synthesiser gets the bank's version and then the working patch again, the
// caption says which one sounds, and the change prompt asks as it would without comparing.
#include <gtest/gtest.h>

#include "edit_e2e.h"
#include "smf_writer.h"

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

// The end of a MIDI file sends the working patch: the caption and the Compare item say so, and the next
// Ctrl+B compares again instead of sending the working patch once more.
TEST(Compare, the_end_of_a_midi_file_ends_comparing) {
    Editor editor;
    std::string bank = editor.bank("compare.cbk", {"--count", "2", "--param", "0:61=100"});
    smfwriter::Track notes;
    notes.event(0, {0x90, 60, 100}).event(48, {0x80, 60, 0}).end();
    std::vector<uint8_t> song = smfwriter::file(0, 96, {notes});
    std::string songPath = editor.sandbox.path("short.mid");
    e2e::writeFile(songPath, std::string(song.begin(), song.end()));
    e2e::Run run = editor.run(panels::afterLoading(0, "key F6\nscroll \"Sampled Sources\" 108 linedown\nkey Ctrl+B\n"
                                                      "menu 120\nfile " + songPath + "\nkey F4\nwait 1500\n"
                                                      "state main\nkey Ctrl+B\nno\n"),
                              {bank});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    for (const std::string& line : run.linesOf("script")) ADD_FAILURE() << line;
    std::string sent;
    for (const std::string& patch : panels::patchesOf(editor)) sent += patch[61] == 101 ? 'W' : 'L';
    // The load, the edit, the bank version, the end of playback, the bank version again, the exit's.
    EXPECT_EQ(sent, "LWLWLL");
    const std::string working = "Zantra Korvan - Patch 000 ";
    const std::string comparing = working + "[comparing: bank version sounds]";
    EXPECT_EQ(korvan::titles(run), (std::vector<std::string>{working, comparing, working, comparing}));
    std::vector<edit::Snapshot> shown = edit::snapshots(run);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].compare, "&Compare with Bank Version\\x08Ctrl+B enabled unchecked");
}

}  // namespace
