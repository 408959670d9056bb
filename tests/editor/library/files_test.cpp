// The bank window's files end to end: a patch exported and imported as .syx, damaged .syx files
// refused with nothing changed, a .syx saved as a new bank, and the other programs reading what it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "library_e2e.h"

using korvan::Editor;
using library::opening;
using library::records;

namespace {

// Row 2 is exported and the same file imported over row 4, so it passes through both commands
// before command 189 writes the bank.
TEST(BankFiles, export_then_import_round_trips_byte_for_byte_into_the_chosen_slot_with_its_number) {
    Editor editor;
    std::string bank = editor.bank("demo.cbk", {"--demo", "--count", "6", "--b263", "2=0x55"});
    std::string syx = editor.sandbox.path("one.syx");
    std::vector<std::string> a;
    for (int k = 0; k < 6; ++k) a.push_back(korvan::record(bank, k));
    e2e::Run run = editor.run(opening(0) + "select \"Librarian\" 102 2\ncommand 193\nfile " + syx +
                                  "\nselect \"Librarian\" 102 4\ncommand 194\nfile " + syx + "\ncommand 189\n",
                              {bank});
    EXPECT_TRUE(korvan::messages(run).empty());
    EXPECT_TRUE(run.has("save\tExport Patch\t" + editor.sandbox.root + "\t" + syx));
    // The export is the bare 265-byte record, still with its own number 2 in it.
    EXPECT_EQ(korvan::hex(e2e::readFile(syx)), korvan::hex(a[2]));
    std::vector<std::string> want;
    // Slot 4 gets the sound of record 2 but keeps number 4; the other slots must stay as they
    // were.
    for (int k = 0; k < 6; ++k) want.push_back(korvan::hex(k == 4 ? library::soundWithNumber(a[2], a[4]) : a[k]));
    EXPECT_EQ(records(bank), want);
}

// The import starts at the selected row 2: X and Y replace records 2 and 3, and Z adds slot 4 to a
// bank of four.
TEST(BankFiles, an_import_of_several_records_fills_the_slots_after_and_grows_the_bank_past_the_last) {
    Editor editor;
    std::string bank = editor.bank("demo.cbk", {"--demo", "--count", "4"});
    // All three records carry number 90, so a number kept from the file instead of the slot's own
    // would show.
    std::string syx = editor.bank("three.syx", {"--count", "3", "--name", "0=X", "--name", "1=Y", "--name", "2=Z",
                                                "--preset", "*=90"});
    std::vector<std::string> a, s;
    for (int k = 0; k < 4; ++k) a.push_back(korvan::record(bank, k));
    for (int k = 0; k < 3; ++k) s.push_back(korvan::record(syx, k));
    e2e::Run run = editor.run(opening(0) + "select \"Librarian\" 102 2\ncommand 194\nfile " + syx + "\ncommand 189\n",
                              {bank});
    EXPECT_TRUE(korvan::messages(run).empty());
    // One byte is enough for the small numbers here; from 128 on, byte 6 would have to carry the
    // higher bits.
    auto withNumber = [](std::string r, int n) {
        r[5] = (char)n;
        r[6] = 0;
        return korvan::hex(r);
    };
    EXPECT_EQ(records(bank), (std::vector<std::string>{korvan::hex(a[0]), korvan::hex(a[1]), withNumber(s[0], 2),
                                                        withNumber(s[1], 3), withNumber(s[2], 4)}));
}

TEST(BankFiles, a_damaged_or_foreign_syx_is_refused_and_nothing_changes) {
    struct Case {
        const char* what;
        std::vector<std::string> mkbank;  // the .syx made as a bank
        const char* message;
    };
    const char* const notWhole = "This file does not hold whole patches! Nothing was changed.";
    // The last two cases turn on the limit of 192 patches. 193 records exceed it by themselves;
    // 190 do not, but from the selected slot 3 on there is room for 192 - 3 = 189 only.
    for (const Case& c : std::vector<Case>{
             {"one byte short", {"--count", "1", "--size", "264"}, notWhole},
             {"a stray byte after the record", {"--count", "1", "--tail", "1"}, notWhole},
             {"the second record ends in F6", {"--count", "2", "--bad", "1=end"}, notWhole},
             {"another device", {"--count", "1", "--bad", "0=device"}, notWhole},
             {"empty", {"--count", "0"}, notWhole},
             {"193 records", {"--count", "193"}, "More than 192 patches found! Nothing was changed."},
             {"more records than free slots", {"--count", "190"}, "Not enough free slots in the bank! Nothing was changed."},
         }) {
        Editor editor;
        std::string bank = editor.bank("demo.cbk", {"--demo", "--count", "4"});
        std::string before = e2e::readFile(bank);
        std::string syx = editor.bank("bad.syx", c.mkbank);
        e2e::Run run = editor.run(opening(0) + "select \"Librarian\" 102 3\ncommand 194\nfile " + syx +
                                      "\nrows \"Librarian\" 102\n",
                                  {bank});
        EXPECT_EQ(korvan::messages(run), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(e2e::readFile(bank), before) << c.what;
        auto lists = library::rows(run, 102);
        ASSERT_EQ(lists.size(), 1u) << c.what;
        // Four records and the row after the last.
        EXPECT_EQ(lists[0].size(), 5u) << c.what;
        // The second character is the change mark. The row after the last has no marks; its second
        // character is the t of the written tab, so it passes as well.
        for (const auto& row : lists[0]) EXPECT_NE(row[1], '*') << c.what;
    }
}

// The file made by command 195 goes through three readers: the editor loads record 4 from it,
// lumet has to finish without a message box, and dorvex has to send its bytes to the output
// unchanged.
TEST(BankFiles, a_syx_of_whole_records_saved_as_a_new_bank_is_read_by_korvan_lumet_and_dorvex) {
    Editor editor;
    std::string bank = editor.bank("demo.cbk", {"--demo", "--count", "3"});
    std::string syx = editor.bank("many.syx", {"--demo", "--count", "5"});
    std::string made = editor.sandbox.path("made.cbk");
    e2e::Run run = editor.run(opening(0) + "command 195\nfile " + syx + "\nfile " + made + "\n", {bank});
    EXPECT_TRUE(korvan::messages(run).empty());
    EXPECT_EQ(e2e::readFile(made), e2e::readFile(syx));
    // A new file, with the permissions any new file gets.
    struct stat info {};
    ASSERT_EQ(stat(made.c_str(), &info), 0);
    // umask can be read only by setting it, so the old mask is put back at once. With 022 the file
    // has to come out as 0644.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666u & ~mask);

    e2e::Run opened = editor.run("dialog Load Patch: select 101 4; push 1\n", {made});
    EXPECT_EQ(korvan::titles(opened).back(), "Zantra Korvan - Marimba Hit ");
    e2e::Options options;
    options.args = {made};
    options.env = {{"ZANTRA_NOTEPAD", "/bin/true"}};
    e2e::Run listed = e2e::run(editor.sandbox, "lumet", options);
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_TRUE(listed.linesOf("msgbox").empty());
    e2e::writeFile(editor.sandbox.windir + "/korvan.ini", "[configuration]\nmidiout=201\n");
    std::string sent = editor.sandbox.path("sent.bin");
    // This drops the ZANTRA_NOTEPAD entry set for the lumet run; args stays, so dorvex gets the
    // same bank.
    options.env = {};
    options.midiDevices = korvan::outputDevice("Wave Blaster", sent);
    e2e::Run posted = e2e::run(editor.sandbox, "dorvex", options);
    EXPECT_EQ(posted.exitCode, 0);
    EXPECT_EQ(e2e::readFile(sent), e2e::readFile(made));
}

}  // namespace
