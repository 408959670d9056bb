// The Patch Name dialog: the name in the patch, in BankIndex and in the title, one transmission, Cancel.
#include <gtest/gtest.h>

#include <QImage>

#include <fstream>

#include "patchname.h"

using korvan::Editor;
using patchname::loading;
using patchname::patchesSent;
using patchname::renaming;

namespace {

const char* const loadedTitle = "Zantra Korvan - Patch 001 ";

// The text of the name field in each state of the Patch Name dialog, in order.
std::vector<std::string> fieldTexts(const e2e::Run& run) {
    std::vector<std::string> texts;
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 6 && f[1] == "Patch Name" && f[2] == "control" && f[3] == "101") texts.push_back(f[5]);
    }
    return texts;
}

TEST(PatchName, the_name_goes_into_the_patch_padded_with_zeros_into_the_title_and_out_once) {
    struct Case {
        const char* typed;
        const char* nameBytes;  // parameters 0 to 11 afterwards
        const char* title;
    } cases[] = {
        {"Pad", "50 00 61 00 64 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "Zantra Korvan - Pad "},
        {"", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "Zantra Korvan -  "},
        // The field takes twelve characters; the thirteenth is not taken.
        {"ABCDEFGHIJKLM", "41 00 42 00 43 00 44 00 45 00 46 00 47 00 48 00 49 00 4A 00 4B 00 4C 00",
         "Zantra Korvan - ABCDEFGHIJKL "},
        // A character from 0x80 is stored as a signed 8-bit value: 0xE9 as 0x69 0x7F.
        {"Pad\xC3\xA9", "50 00 61 00 64 00 69 7F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
         "Zantra Korvan - Pad\xE9 "},
    };
    for (const Case& c : cases) {
        Editor editor;
        std::string bank = editor.bank("three.cbk", {"--count", "3", "--b263", "*=0x55"});
        std::string before = e2e::readFile(bank);
        std::string loaded = korvan::record(bank, 1);
        e2e::Run run = editor.run(loading(1) + renaming(c.typed) + "no\n", {bank});
        EXPECT_EQ(korvan::titles(run), (std::vector<std::string>{loadedTitle, c.title})) << c.typed;

        // The load, the renamed patch once for the whole name, and the patch as loaded again at exit.
        std::vector<std::string> patches = patchesSent(e2e::readFile(editor.capture));
        ASSERT_EQ(patches.size(), 3u) << c.typed;
        std::string renamed = loaded;
        renamed.replace(7, 24, korvan::bytes(c.nameBytes));
        EXPECT_EQ(korvan::hex(patches[0]), korvan::hex(loaded)) << c.typed;
        EXPECT_EQ(korvan::hex(patches[1]), korvan::hex(renamed)) << c.typed;
        EXPECT_EQ(korvan::hex(patches[2]), korvan::hex(loaded)) << c.typed;

        // Renamed and not saved: the exit asks, No leaves the bank as it was.
        EXPECT_EQ(korvan::messages(run), std::vector<std::string>{patchname::changed}) << c.typed;
        EXPECT_EQ(e2e::readFile(bank), before) << c.typed;
    }
}

// Loads record 1 of a bank made with madeName, renames it to "Padé" and saves when asked to, then opens
// Load Patch again and takes a picture of the patch list before loading record 1 once more.
struct Reopened {
    QImage list;
    std::string record;
    std::vector<std::string> titles, messages;
};
Reopened reopen(const std::string& madeName, bool renameAndSave) {
    Editor editor;
    std::string bank = editor.bank("three.cbk", {"--count", "3", "--name", "1=" + madeName});
    std::string picture = editor.sandbox.path("list.png");
    std::string script = loading(1);
    if (renameAndSave) script += renaming("Pad\xC3\xA9") + "command 104\n";
    script += "command 106\ndialog Load Patch: snapshot " + picture + "; push 1\n";
    e2e::Run run = editor.run(script, {bank});
    return {QImage(QString::fromStdString(picture)), korvan::record(bank, 1), korvan::titles(run),
            korvan::messages(run)};
}

TEST(PatchName, an_accented_name_saved_and_read_again_shows_as_typed_in_the_patch_list) {
    Reopened renamed = reopen("Patch 001", true);
    EXPECT_TRUE(renamed.messages.empty());
    EXPECT_EQ(patchname::nameBytes(renamed.record),
              "50 00 61 00 64 00 69 7F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(renamed.titles.back(), "Zantra Korvan - Pad\xE9 ");
    // The list looks as it does for a bank made with that name, and not as for one without the accent.
    ASSERT_FALSE(renamed.list.isNull());
    EXPECT_EQ(renamed.list, reopen("Pad\\xE9", false).list);
    EXPECT_NE(renamed.list, reopen("Pade", false).list);
}

TEST(PatchName, with_two_records_of_the_preset_number_the_first_ones_name_is_shown_and_changed) {
    Editor editor;
    std::string bank = editor.bank("shared.cbk", {"--count", "4", "--preset", "1=7", "--preset", "3=7", "--name",
                                                  "1=First", "--name", "3=Second"});
    e2e::Run run = editor.run(loading(3) +
                                  "command 107\ndialog Patch Name: state; type 101 Renamed; push 1\n"
                                  "command 107\ndialog Patch Name: state; push 2\nno\n",
                              {bank});
    EXPECT_EQ(fieldTexts(run), (std::vector<std::string>{"First", "Renamed"}));
    EXPECT_EQ(korvan::titles(run), (std::vector<std::string>{"Zantra Korvan - Second ", "Zantra Korvan - Renamed "}));
}

TEST(PatchName, cancel_escape_and_close_send_nothing_and_change_nothing) {
    for (const char* cancel : {"push 2", "key Esc", "sysclose"}) {
        Editor editor;
        std::string bank = editor.bank("three.cbk", {"--count", "3"});
        std::string loaded = korvan::record(bank, 1);
        e2e::Run run = editor.run(loading(1) + "command 107\ndialog Patch Name: type 101 Other; " + cancel +
                                      "\ncommand 107\ndialog Patch Name: state; push 2\n",
                                  {bank});
        EXPECT_TRUE(run.linesOf("script").empty()) << cancel;
        EXPECT_EQ(run.linesOf("enddialog")[2], "enddialog\tPatch Name\t2") << cancel;
        EXPECT_EQ(fieldTexts(run), std::vector<std::string>{"Patch 001"}) << cancel;
        EXPECT_EQ(korvan::titles(run), std::vector<std::string>{loadedTitle}) << cancel;
        // The load and the exit's restoring, nothing between; no change, so the exit asks nothing.
        EXPECT_EQ(patchesSent(e2e::readFile(editor.capture)), (std::vector<std::string>{loaded, loaded})) << cancel;
        EXPECT_TRUE(korvan::messages(run).empty()) << cancel;
    }
}

TEST(PatchName, a_patch_whose_preset_number_left_the_bank_index_is_renamed_with_an_empty_field) {
    // While the patch list is open another program gives record 1 a new preset number on disk: the
    // loaded record has it, the bank index made by the scan does not.
    Editor editor;
    std::string bank = editor.bank("moved.cbk", {"--count", "3"});
    e2e::Run run = editor.runWith(std::string(korvan::chooseOutput) +
                                      "\ndialog Load Patch: wait 800; select 101 1; push 1\n"
                                      "command 107\ndialog Patch Name: state; type 101 New; push 1\n"
                                      "command 107\ndialog Patch Name: state; push 2\nno\n",
                                  {bank}, "dialog\tLoad Patch", [&] {
                                      std::fstream file(bank, std::ios::in | std::ios::out | std::ios::binary);
                                      file.seekp(265 + 5);
                                      file.put(99);
                                  });
    EXPECT_EQ(fieldTexts(run), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(korvan::titles(run), (std::vector<std::string>{loadedTitle, "Zantra Korvan - New "}));
    std::vector<std::string> patches = patchesSent(e2e::readFile(editor.capture));
    ASSERT_EQ(patches.size(), 3u);
    EXPECT_EQ((unsigned char)patches[1][5], 99);
    EXPECT_EQ(patchname::nameBytes(patches[1]), "4E 00 65 00 77 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(korvan::messages(run), std::vector<std::string>{patchname::changed});
}

}  // namespace
