// Saving a patch into its bank: replacement by preset number, appending, and every failure leaving the bank whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "korvan_e2e.h"

using korvan::Editor;

namespace {

namespace fs = std::filesystem;

// The title line of the first patch load; the title at creation comes before it.
const char* const loadedTitle = "title\tZantraKorvan\tZantra Korvan - ";

// The path must contain a slash: without one rfind gives npos and substr returns the whole path,
// file name included. A file directly in the root gives an empty string.
std::string directoryOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// Overwrites part of a file in place, as another program changing the bank on disk would.
void patchFile(const std::string& path, size_t offset, const std::string& data) {
    // Opening for both reading and writing keeps the existing contents; with out alone the file
    // would be truncated, and the bytes around the patched range would be lost.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp((std::streamoff)offset);
    file.write(data.data(), (std::streamsize)data.size());
}

TEST(Saving, every_record_with_the_preset_number_gets_the_working_patch) {
    Editor editor;
    // Record 3 gets record 1's preset number but another name, so the two records differ until the
    // save makes them equal.
    std::string bank = editor.bank("twice.cbk", {"--count", "5", "--preset", "3=1", "--name", "3=Second"});
    std::string before = e2e::readFile(bank);
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\ndialog Load Patch: select 101 1; push 1\ncommand 104\n", {bank});
    EXPECT_TRUE(korvan::messages(run).empty());
    std::string after = e2e::readFile(bank);
    // An unchanged size shows that the patch replaced records and was not appended.
    ASSERT_EQ(after.size(), before.size());
    for (int k : {0, 1, 2, 4}) EXPECT_EQ(korvan::record(bank, k), before.substr(265 * k, 265)) << k;
    // The loaded patch is record 1, bytes 265 to 529 of the old bank. Finding it in record 3 as
    // well proves that the search for the preset number goes on after its first match.
    EXPECT_EQ(korvan::record(bank, 3), before.substr(265, 265));
    EXPECT_TRUE(korvan::temporaryFiles(directoryOf(bank)).empty());
}

TEST(Saving, the_17th_of_40_records_is_replaced_and_all_others_stay_byte_identical) {
    Editor editor;
    std::string bank = editor.bank("forty.cbk", {"--demo", "--count", "40"});
    // Read before the rename on disk, so the final comparison passes only if the save writes the
    // loaded name back over the 24 zero bytes at 265 * 16 + 7 = 4247.
    std::string before = e2e::readFile(bank);
    // After the load another program renames record 16 on disk; the save puts the loaded patch back.
    e2e::Run run = editor.runWith(std::string(korvan::chooseOutput) +
                                      "\ndialog Load Patch: select 101 16; push 1\nwait 800\ncommand 104\n",
                                  {bank}, loadedTitle, [&] { patchFile(bank, 265 * 16 + 7, std::string(24, '\0')); });
    EXPECT_TRUE(korvan::messages(run).empty());
    EXPECT_EQ(korvan::hex(e2e::readFile(bank)), korvan::hex(before));
}

TEST(Saving, a_preset_number_in_no_record_appends_the_patch) {
    Editor editor;
    std::string bank = editor.bank("grown.cbk", {"--count", "6"});
    // Copied before the bank is changed, because afterwards record 2 on disk carries another
    // preset number than the patch in the editor.
    std::string loaded = korvan::record(bank, 2);
    // Byte 5 is the low byte of the preset number. Setting it to 99 on disk leaves no record with
    // the loaded patch's number, so the save finds nothing to replace. The wait keeps the save
    // from running before this change.
    e2e::Run run = editor.runWith(std::string(korvan::chooseOutput) +
                                      "\ndialog Load Patch: select 101 2; push 1\nwait 800\ncommand 104\n",
                                  {bank}, loadedTitle, [&] { patchFile(bank, 265 * 2 + 5, std::string(1, 99)); });
    EXPECT_TRUE(korvan::messages(run).empty());
    std::string after = e2e::readFile(bank);
    // Six records and the appended one make 7 * 265 = 1855 bytes. The assertion stops the test
    // here, since the checks below index into the last record.
    ASSERT_EQ(after.size(), 7u * 265);
    EXPECT_EQ(korvan::record(bank, 6), loaded);
    // The other program's 99 survives: the save works from the bank as it is on disk now, not from
    // a copy kept since the load.
    EXPECT_EQ((unsigned char)after[265 * 2 + 5], 99);
}

TEST(Saving, an_incomplete_last_record_refuses_and_leaves_no_temporary_file) {
    Editor editor;
    std::string bank = editor.bank("cut.cbk", {"--count", "4"});
    e2e::Run run = editor.runWith(std::string(korvan::chooseOutput) +
                                      "\ndialog Load Patch: push 1\nwait 800\ncommand 104\n",
                                  {bank}, loadedTitle, [&] {
                                      // Append mode keeps the four records. The stream is a
                                      // temporary, destroyed at the end of the statement, so the
                                      // 100 bytes are in the file before the callback returns.
                                      std::ofstream(bank, std::ios::app | std::ios::binary) << std::string(100, '\x11');
                                  });
    EXPECT_EQ(korvan::messages(run), std::vector<std::string>{"CBK file seems corrupted! Unable to save."});
    // 4 * 265 + 100 = 1160 bytes: the incomplete tail is neither cut off nor completed.
    EXPECT_EQ(e2e::readFile(bank).size(), 4u * 265 + 100);
    EXPECT_TRUE(korvan::temporaryFiles(directoryOf(bank)).empty());
}

// A bank changed on the disk between the load of patch 20 and the save so that saving into it would lose
// records: the save is refused, and the file stays as the other program left it.
TEST(Saving, a_bank_emptied_shortened_or_replaced_since_the_load_is_not_saved_into) {
    struct Case {
        const char* what;
        // Each change breaks the bank in its own way. Cutting to 265 * 20 = 5300 bytes leaves
        // whole records 0 to 19, so the size still divides evenly but record 20 is gone. The text
        // file has the full size of 24 records without their framing, and the last change spoils
        // the first byte of record 3, far from the patch being saved.
        std::function<void(const std::string& bank)> change;
    } cases[] = {
        {"emptied", [](const std::string& bank) { e2e::writeFile(bank, ""); }},
        {"shortened before the patch", [](const std::string& bank) { fs::resize_file(bank, 265 * 20); }},
        {"shortened to the patch's position",
         [](const std::string& bank) { fs::resize_file(bank, 265 * 19); }},
        {"replaced by a text file", [](const std::string& bank) { e2e::writeFile(bank, std::string(265 * 24, 'x')); }},
        {"a record no longer framed", [](const std::string& bank) { patchFile(bank, 265 * 3, "\x11"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new editor and a newly made bank for every case keep one case's damage out of the
        // next.
        Editor editor;
        std::string bank = editor.bank("banks/changed.cbk", {"--demo", "--count", "24"});
        // Filled inside the callback, right after the change, so the check below compares with
        // what the other program left and not with the bank as created.
        std::string changed;
        e2e::Run run = editor.runWith(std::string(korvan::chooseOutput) +
                                          "\ndialog Load Patch: select 101 20; push 1\nwait 800\ncommand 104\n",
                                      {bank}, loadedTitle, [&] {
                                          c.change(bank);
                                          changed = e2e::readFile(bank);
                                      });
        EXPECT_EQ(korvan::messages(run), std::vector<std::string>{"CBK file seems corrupted! Unable to save."});
        // Comparing inside EXPECT_TRUE keeps thousands of binary bytes out of a failure message.
        EXPECT_TRUE(e2e::readFile(bank) == changed) << "the bank was written";
        EXPECT_TRUE(korvan::temporaryFiles(directoryOf(bank)).empty());
    }
}

TEST(Saving, a_read_only_bank_stays_and_the_temporary_file_beside_it_holds_the_new_bank) {
    Editor editor;
    // The bank lies in a subdirectory so that its own directory and the sandbox root can be told
    // apart when looking for the temporary file.
    std::string bank = editor.bank("banks/locked.cbk", {"--count", "3"});
    std::string before = e2e::readFile(bank);
    chmod(bank.c_str(), 0444);
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\ndialog Load Patch: push 1\ncommand 104\n", {bank});
    EXPECT_EQ(korvan::messages(run), std::vector<std::string>{"Unable to delete file!"});
    EXPECT_EQ(e2e::readFile(bank), before);
    // The bank came from the command line: the temporary file lies beside it, not in the current directory.
    std::vector<std::string> left = korvan::temporaryFiles(directoryOf(bank));
    ASSERT_EQ(left.size(), 1u);
    // The patch was loaded and saved unedited, so the complete new bank equals the old one byte
    // for byte.
    EXPECT_EQ(e2e::readFile(left[0]), before);
    EXPECT_TRUE(korvan::temporaryFiles(editor.sandbox.root).empty());
}

TEST(Saving, saving_without_changes_rewrites_identical_contents_and_exit_asks_nothing) {
    Editor editor;
    std::string bank = editor.bank("same.cbk", {"--demo"});
    std::string before = e2e::readFile(bank);
    // The script ends without an answer to any question, as an exit with nothing unsaved must not
    // ask one.
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\ndialog Load Patch: select 101 7; push 1\nkey Ctrl+F2\n", {bank});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(korvan::messages(run).empty());
    EXPECT_EQ(e2e::readFile(bank), before);
    EXPECT_TRUE(korvan::temporaryFiles(directoryOf(bank)).empty());
}

TEST(Saving, a_failed_write_or_close_of_the_temporary_file_leaves_the_bank_untouched) {
    // Five records: the scan closes the bank twice (once to re-read the chosen record), so the
    // temporary file's close is the third.
    for (const char* fault : {"write:1", "write:4", "close:3"}) {
        Editor editor;
        std::string bank = editor.bank("faulty.cbk", {"--count", "5"});
        std::string before = e2e::readFile(bank);
        e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\ndialog Load Patch: push 1\ncommand 104\n", {bank},
                                  {{"ZANTRA_FAULTS", fault}});
        EXPECT_EQ(korvan::messages(run), std::vector<std::string>{"Unable to write temporary file!"}) << fault;
        EXPECT_EQ(e2e::readFile(bank), before) << fault;
        // Here the temporary file is removed, unlike after a failed deletion of the bank, where it
        // is complete and stays.
        EXPECT_TRUE(korvan::temporaryFiles(directoryOf(bank)).empty()) << fault;
    }
}

// A regular file directly in the root, to choose in the dialog (it is only read); empty when there is none.
std::string fileInRoot() {
    std::error_code ignored;
    // With an error code the iterator's constructor does not throw when the root cannot be opened;
    // the loop then has no entries and the empty string is returned.
    for (const auto& entry : std::filesystem::directory_iterator("/", ignored))
        if (entry.is_regular_file(ignored)) return entry.path().string();
    return "";
}

TEST(Saving, the_bank_directory_is_the_chosen_files_directory_or_the_root) {
    std::string rootFile = fileInRoot();
    if (rootFile.empty()) GTEST_SKIP() << "no regular file in / to choose";
    Editor editor;
    std::string bank = editor.bank("sounds/one.cbk", {"--count", "1"});
    // Three file dialogs open: one at the start, as no bank is named on the command line, and one
    // for each command 103. The last is cancelled, since it is needed just for the directory it
    // starts in. A bank of one record needs no step for the patch dialog.
    std::string script = std::string(korvan::chooseOutput) + "\nfile " + bank + "\ncommand 103\nfile " + rootFile +
                         "\nok\ncommand 103\nfile cancel\n";
    e2e::Run run = editor.run(script);
    std::vector<std::string> initialDirectories;
    // Each dialog starts in the directory of the file chosen in the one before, so the list runs
    // one choice behind. For the root file it must be "/", not the empty text left by cutting at
    // the last slash.
    for (const auto& line : run.linesOf("open")) initialDirectories.push_back(e2e::fields(line).at(2));
    // The first dialog starts in the current directory, as no bank directory is known yet.
    EXPECT_EQ(initialDirectories, (std::vector<std::string>{editor.sandbox.root, editor.sandbox.path("sounds"), "/"}));
}

TEST(Saving, the_temporary_file_lies_in_the_bank_directory) {
    Editor editor;
    std::string bank = editor.bank("sounds/locked.cbk", {"--count", "1"});
    chmod(bank.c_str(), 0444);
    // The bank is chosen in the file dialog here, so its directory comes from that choice and not
    // from the command line.
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\nfile " + bank + "\ncommand 104\n");
    EXPECT_EQ(korvan::messages(run), std::vector<std::string>{"Unable to delete file!"});
    EXPECT_EQ(korvan::temporaryFiles(editor.sandbox.path("sounds")).size(), 1u);
}

TEST(Saving, a_bank_named_without_a_directory_has_its_temporary_file_in_the_current_directory) {
    Editor editor;
    std::string bank = editor.bank("bare.cbk", {"--count", "1"});
    std::string before = e2e::readFile(bank);
    chmod(bank.c_str(), 0444);
    // The relative name has no directory part, and the bank lies in the sandbox root, the editor's
    // current directory.
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\ncommand 104\n", {"bare.cbk"});
    // The title proves that the bare name was found and loaded, so the message below comes from
    // the save.
    EXPECT_EQ(korvan::titles(run), std::vector<std::string>{"Zantra Korvan - Patch 000 "});
    EXPECT_EQ(korvan::messages(run), std::vector<std::string>{"Unable to delete file!"});
    std::vector<std::string> left = korvan::temporaryFiles(editor.sandbox.root);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(e2e::readFile(left[0]), before);
}

}  // namespace
