// Opening a bank: the refusals with their messages, the title, the one-patch bank.
#include <gtest/gtest.h>

#include "korvan_e2e.h"

using korvan::Editor;

namespace {

// The tests compare these texts whole, so they must match the editor's wording to the letter.
const char* const notValid = "This file is not a valid CBK file! Unable to open.";
const char* const corrupted = "CBK file seems corrupted! Unable to open file.";
const char* const selectFirst = "You have to select a .CBK file first! Continue?";

// Records and bytes count from 0 in the bank arguments: 4:264 is the last byte of the fifth
// 265-byte record, and 2=device touches the last of three.
TEST(Opening, refused_banks_name_their_fault_and_change_nothing) {
    struct Case {
        const char* what;
        std::vector<std::string> mkbank;
        const char* message;
    } cases[] = {
        {"a 193rd record", {"--count", "193"}, "More than 192 patches found! Unable to open file."},
        {"192 records and 10 stray bytes", {"--count", "192", "--tail", "10"}, notValid},
        {"the 5th of 200 records ending in F6", {"--count", "200", "--byte", "4:264=0xF6"}, corrupted},
        {"device identifier 1 in the last record", {"--count", "3", "--bad", "2=device"}, corrupted},
        {"an empty file", {"--count", "0"}, "This file does not contain any patches!"},
    };
    for (const Case& c : cases) {
        // A new editor for each case keeps one case's capture out of the next.
        Editor editor;
        std::string bank = editor.bank("bank.cbk", c.mkbank);
        // The steps answer in order: ok closes the refusal, the file dialog that follows is
        // cancelled, and no declines to go on.
        e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\nok\nfile cancel\nno\n", {bank});
        EXPECT_EQ(run.exitCode, 0) << c.what;
        EXPECT_EQ(korvan::messages(run), (std::vector<std::string>{c.message, selectFirst})) << c.what;
        EXPECT_TRUE(run.has(std::string("msgbox\tZantra Korvan\t") + c.message + "\thand\tok\tok")) << c.what;
        // No title with a patch and an empty capture together show that nothing was loaded or
        // sent.
        EXPECT_TRUE(korvan::titles(run).empty()) << c.what;
        EXPECT_EQ(e2e::readFile(editor.capture), "") << c.what;
        EXPECT_TRUE(run.linesOf("script").empty()) << c.what;
    }
}

TEST(Opening, a_missing_file_or_an_overlong_path_is_not_a_valid_bank) {
    Editor editor;
    // The name alone is 304 characters, beyond the 255 bytes Linux file systems commonly allow, so
    // no such file can exist either.
    std::string overlong = editor.sandbox.path(std::string(300, 'x') + ".cbk");
    for (const std::string& path : {editor.sandbox.path("missing.cbk"), overlong}) {
        e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\nok\nfile cancel\nno\n", {path});
        EXPECT_EQ(korvan::messages(run), (std::vector<std::string>{notValid, selectFirst})) << path.size();
    }
}

TEST(Opening, a_path_from_the_dialog_too_long_for_the_path_buffer_is_refused_whole) {
    Editor editor;
    // Each part of the path stays within the file name limit and only the whole is long: 250
    // characters after the sandbox's folder.
    std::string deep = editor.sandbox.path(std::string(120, 'a') + "/" + std::string(120, 'b') + "/bank.cbk");
    // The bank is really made, with one patch, so the refusal comes from the path's length and not
    // from a missing file. editor.bank is given the path relative to the sandbox, hence the cut of
    // the root and its slash.
    editor.bank(deep.substr(editor.sandbox.root.size() + 1), {"--count", "1"});
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\nfile " + deep + "\nok\nno\n");
    // Started without a bank argument, the editor ends on another question than selectFirst.
    EXPECT_EQ(korvan::messages(run),
              (std::vector<std::string>{notValid, "You have to load a patch first! Do you want to?"}));
    EXPECT_TRUE(korvan::titles(run).empty());
}

TEST(Opening, all_192_records_of_a_full_bank_can_be_chosen) {
    Editor editor;
    std::string bank = editor.bank("full.cbk", {"--count", "192"});
    // The list counts from 0, so 191 is the last of the 192 records.
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\ndialog Load Patch: select 101 191; push 1\n", {bank});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(korvan::messages(run).empty());
    EXPECT_EQ(korvan::titles(run), std::vector<std::string>{"Zantra Korvan - Patch 191 "});
}

TEST(Opening, a_one_patch_bank_loads_without_the_dialog_and_grays_load_patch) {
    Editor editor;
    std::string bank = editor.bank("one.cbk", {"--count", "1", "--name", "0=Solo Flute"});
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\nstate main\n", {bank});
    EXPECT_TRUE(run.linesOf("dialog").size() == 1) << "only the output choice";
    EXPECT_EQ(korvan::titles(run), std::vector<std::string>{"Zantra Korvan - Solo Flute "});
    bool grayed = false;
    // Starts from false, so a log with no line for menu item 106 fails the test too; with several
    // such lines the last one decides.
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 7 && f[2] == "menu" && f[3] == "106") grayed = f[6] == "grayed";
    }
    EXPECT_TRUE(grayed);
}

// The doubled backslashes pass the escapes as text to the bank maker, while the titles hold the
// real bytes. "AB\x00CD" stops at the 0 and gains one space, "AB "; five trailing spaces in a name
// become six. Bytes from 0x80 up pass unchanged, but 0x7F shows as '?'.
TEST(Opening, the_title_shows_the_name_up_to_its_first_0_with_one_trailing_space_and_control_bytes_as_marks) {
    struct Case {
        const char* name;
        std::string title;
    } cases[] = {
        {"0=Strings     ", "Zantra Korvan - Strings      "},
        {"0=AB\\x00CD", "Zantra Korvan - AB "},
        {"0=Caf\\xE9 Ol\\xE9!", "Zantra Korvan - Caf\xE9 Ol\xE9! "},
        {"0=\\x80\\xFFmax", "Zantra Korvan - \x80\xFFmax "},
        // Control bytes show as '?'; the patch keeps them (a save writes the bank back as it was).
        {"0=\\x1B[31mRed\\x07", "Zantra Korvan - ?[31mRed? "},
        {"0=A\\x7F\\x01\\x1F", "Zantra Korvan - A??? "},
    };
    for (const Case& c : cases) {
        Editor editor;
        std::string bank = editor.bank("named.cbk", {"--count", "1", "--name", c.name});
        // Read before the run, because command 104 saves over this same file.
        std::string before = e2e::readFile(bank);
        e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\ncommand 104\n", {bank});
        EXPECT_EQ(korvan::titles(run), std::vector<std::string>{c.title}) << c.name;
        // Compared as hex so that a failure prints readable bytes.
        EXPECT_EQ(korvan::hex(e2e::readFile(bank)), korvan::hex(before)) << c.name;
    }
}

}  // namespace
