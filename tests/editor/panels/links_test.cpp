// The Links and Ranges panel: links as the bank's patches, missing links, duplicate numbers, names and the base.
#include <gtest/gtest.h>

#include "panels_e2e.h"

using korvan::Editor;

namespace {

// Drives the whole editor with generated banks to check how the Links and Ranges panel resolves
// and shows patch links. A test writes a bank, runs a script that loads one patch and opens the
// panel with F5, then reads the printed state lines, the message boxes or the captured patches.
// Script order matters, because a state line shows the controls only as they were at that step.
const char* const links = "Links and Ranges";
const char* const reloading = "command 106\ndialog Load Patch: select 101 0; push 1\n";

TEST(LinksPanel, a_patch_without_links_opens_silently_with_none_in_the_three_lists) {
    Editor editor;
    std::string bank = editor.bank("plain.cbk", {"--count", "3"});
    e2e::Run run = editor.run(panels::afterLoading(1, "key F5\nstate \"Links and Ranges\"\n"), {bank});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_TRUE(korvan::messages(run).empty());
    std::map<int, panels::Control> controls = panels::controlsOf(run, links);
    // Row 0 is the [ none ] row. An identifier missing from the state would yield an empty Control
    // here, so the comparisons would fail rather than pass by accident.
    for (int list : {102, 103, 110}) {
        EXPECT_EQ(controls[list].value, "0") << list;
        EXPECT_EQ(controls[list].text, " [ none ]") << list;
    }
    EXPECT_EQ(controls[200].text, "Patch 001");
    EXPECT_EQ(controls[201].text, "1");
}

TEST(LinksPanel, a_link_the_bank_lacks_is_reported_once_per_opening_and_per_refresh_and_kept) {
    Editor editor;
    // Links 1 and 3 name numbers 99 and 98, which no patch has, while link 2 names patch 1. Each
    // is stored from offset 31 as low 7 bits, then the next 7, hence the bytes 63 00 01 00 62 00
    // expected at the end.
    std::string bank =
        editor.bank("missing.cbk", {"--count", "3", "--link", "0:1=99", "--link", "0:2=1", "--link", "0:3=98"});
    // The links are looked up three times: the first F5 opens the panel, the reload refreshes it,
    // and the last two F5 close and reopen it. Two missing links each time make six messages and
    // six beeps.
    e2e::Run run = editor.run(
        panels::afterLoading(0, std::string("key F5\n") + reloading + "key F5\nkey F5\nstate \"Links and Ranges\"\n"),
        {bank});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(korvan::messages(run),
              (std::vector<std::string>{"Link 1 not found!", "Link 3 not found!", "Link 1 not found!!",
                                        "Link 3 not found!", "Link 1 not found!", "Link 3 not found!"}));
    for (const auto& line : run.linesOf("msgbox"))
        EXPECT_EQ(line.substr(0, line.find("\tLink")), "msgbox\tZantra Korvan") << line;
    for (const auto& line : run.linesOf("msgbox")) EXPECT_NE(line.find("\thand\tok\t"), std::string::npos) << line;
    EXPECT_EQ(run.linesOf("beep").size(), 6u);
    std::map<int, panels::Control> controls = panels::controlsOf(run, links);
    EXPECT_EQ(controls[102].text, " [ none ]");
    EXPECT_EQ(controls[103].text, " Patch 001");
    EXPECT_EQ(controls[110].text, " [ none ]");
    // The load, the reload and the exit: the links stay as stored.
    for (const std::string& patch : panels::patchesOf(editor))
        EXPECT_EQ(korvan::hex(patch.substr(31, 6)), "63 00 01 00 62 00");
}

// Patches 1 and 3 share number 7, and patch 3 is loaded with link 1 set to 7. The lookup goes by
// number and takes the first match, so the general row reads First although Second is loaded.
TEST(LinksPanel, with_two_patches_of_one_preset_number_the_first_is_shown_and_the_second_stores_the_same_number) {
    Editor editor;
    std::string bank = editor.bank("shared.cbk", {"--count", "4", "--preset", "1=7", "--preset", "3=7", "--name",
                                                  "1=First", "--name", "3=Second", "--link", "3:1=7"});
    e2e::Run run =
        editor.run(panels::afterLoading(3,
                                        "key F5\nstate \"Links and Ranges\"\nselect \"Links and Ranges\" 102 4\n"
                                        "state \"Links and Ranges\"\nno\n"),
                   {bank});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    std::vector<std::string> texts;
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 7 && f[1] == links && f[2] == "control" && (f[3] == "200" || f[3] == "201" || f[3] == "102"))
            texts.push_back(f[3] + "=" + f[5] + "/" + f[6]);
    }
    // With [ none ] at row 0, patch 1 is at row 2 and patch 3 at row 4. After row 4 is picked the
    // list stays there, although the stored number 7 alone would lead to row 2.
    EXPECT_EQ(texts, (std::vector<std::string>{"200=First/", "201=7/", "102= First/2", "200=First/", "201=7/",
                                               "102= Second/4"}));
    std::vector<std::string> patches = panels::patchesOf(editor);
    ASSERT_EQ(patches.size(), 3u);
    EXPECT_EQ(korvan::hex(patches[1].substr(31, 2)), "07 00");
}

TEST(LinksPanel, the_general_row_shows_an_ampersand_as_typed_a_rename_and_numbers_from_the_chosen_base) {
    Editor editor;
    std::string bank = editor.bank("names.cbk", {"--count", "3", "--name", "1=Bass&Drum", "--link", "1:1=1"});
    // Pushing 103 and leaving the dialog by 2 loads nothing but moves the numbering base, so the
    // same patch reads 1 and then 2. The patch links to itself, so the rename has to appear in
    // list 102 as well as in control 200.
    e2e::Run run =
        editor.run(panels::afterLoading(
                       1,
                       "key F5\nstate \"Links and Ranges\"\n"
                       "command 106\ndialog Load Patch: push 103; push 2\nstate \"Links and Ranges\"\n"
                       "command 107\ndialog Patch Name: type 101 Renamed; push 1\nstate \"Links and Ranges\"\nno\n"),
                   {bank});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    std::vector<std::string> texts;
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 6 && f[1] == links && f[2] == "control" && (f[3] == "200" || f[3] == "201" || f[3] == "102"))
            texts.push_back(f[3] + "=" + f[5]);
    }
    // The label doubles the ampersand so that it is drawn and not taken as a mnemonic.
    EXPECT_EQ(texts, (std::vector<std::string>{"200=Bass&&Drum", "201=1", "102= Bass&Drum", "200=Bass&&Drum", "201=2",
                                               "102= Bass&Drum", "200=Renamed", "201=2", "102= Renamed"}));
}

}  // namespace
