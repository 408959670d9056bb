// Saving safely: the real bank behind its links is replaced with its mode and owner kept, nothing at the
// temporary name is followed or overwritten, two editors in one folder keep to their own banks, and a
// save that fails as the editor ends keeps the editor open with the patch.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <atomic>
#include <filesystem>
#include <thread>

#include "korvan_e2e.h"

using korvan::Editor;

namespace {

namespace fs = std::filesystem;

const char* const changed = "Patch has changed. Do you want to save the changes?";

std::string renaming(const std::string& name) { return "command 107\ndialog Patch Name: type 101 " + name + "; push 1\n"; }

// The first name character of every record (the low byte of parameter 0).
std::string firstLetters(const std::string& bank) {
    std::string bytes = e2e::readFile(bank), letters;
    for (size_t at = 0; at + 265 <= bytes.size(); at += 265) letters += bytes[at + 7];
    return letters;
}

struct stat statOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info;
}

// How a bank is reached and owned; the save must keep all of it.
struct SavedBank {
    const char* what;
    bool symbolicLink;  // the editor opens the bank through a link in another folder
    bool hardLink;      // the bank has a second name
    mode_t mode;
    bool foreignOwner;  // the bank belongs to another user and group (root only)
};

// Loads patch 1 through the bank's name, renames it and saves: the real bank holds the new patch, with
// its links, mode and owner as they were, and no temporary file is left.
void saveKeepsTheBank(const SavedBank& c) {
    SCOPED_TRACE(c.what);
    Editor editor;
    std::string bank = editor.bank("real/bank.cbk", {"--count", "3", "--name", "*=Xylo"});
    chmod(bank.c_str(), c.mode);
    if (c.foreignOwner) {
        ASSERT_EQ(chown(bank.c_str(), 4321, 4322), 0);
    }
    std::string opened = bank;
    if (c.symbolicLink) {
        fs::create_directories(editor.sandbox.path("links"));
        opened = editor.sandbox.path("links/bank.cbk");
        fs::create_symlink(bank, opened);
    }
    std::string second = editor.sandbox.path("second.cbk");
    if (c.hardLink) fs::create_hard_link(bank, second);
    struct stat before = statOf(bank);

    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\ndialog Load Patch: push 1\n" + renaming("Pad") +
                                  "command 104\n",
                              {opened});
    EXPECT_TRUE(korvan::messages(run).empty());
    EXPECT_EQ(firstLetters(bank), "PXX");
    struct stat after = statOf(bank);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    if (c.symbolicLink) {
        EXPECT_TRUE(fs::is_symlink(opened));
        EXPECT_EQ(fs::read_symlink(opened).string(), bank);
        EXPECT_TRUE(korvan::temporaryFiles(editor.sandbox.path("links")).empty());
    }
    if (c.hardLink) {
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_nlink, 2u);
        EXPECT_EQ(firstLetters(second), "PXX");
    }
    EXPECT_TRUE(korvan::temporaryFiles(editor.sandbox.path("real")).empty());
}

TEST(SaveSafety, the_real_bank_is_replaced_and_keeps_its_links_and_mode) {
    const SavedBank cases[] = {
        {"a bank reached through a symbolic link", true, false, 0644, false},
        {"a private bank", false, false, 0600, false},
        {"a bank with a second hard link", false, true, 0640, false},
    };
    for (const SavedBank& c : cases) saveKeepsTheBank(c);
}

TEST(SaveSafety, another_users_bank_saved_by_root_keeps_its_owner_and_group) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give the bank to another user and group";
    saveKeepsTheBank({"another user's bank saved by root", false, false, 0660, true});
}

TEST(SaveSafety, a_failed_rewrite_of_a_hard_linked_bank_leaves_the_new_bank_whole_beside_it) {
    Editor editor;
    std::string bank = editor.bank("banks/bank.cbk", {"--count", "3", "--name", "*=Xylo"});
    fs::create_hard_link(bank, editor.sandbox.path("banks/second.cbk"));
    // Three writes copy the bank into the temporary file; the fourth is the rewrite of the bank.
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\ndialog Load Patch: push 1\n" + renaming("Pad") +
                                  "command 104\nno\n",
                              {bank}, {{"ZANTRA_FAULTS", "write:4=ENOSPC"}});
    EXPECT_EQ(korvan::messages(run), (std::vector<std::string>{"Unable to rename KORVAN.TMP!", changed}));
    std::vector<std::string> left = korvan::temporaryFiles(editor.sandbox.path("banks"));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(firstLetters(left[0]), "PXX");
    EXPECT_EQ(e2e::readFile(left[0]).size(), 3u * 265);
}

TEST(SaveSafety, a_link_or_a_file_at_the_temporary_name_is_left_untouched) {
    for (bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link at KORVAN.TMP" : "a file at KORVAN.TMP");
        Editor editor;
        std::string bank = editor.bank("banks/bank.cbk", {"--count", "2", "--name", "*=Xylo"});
        std::string planted = editor.sandbox.path("banks/KORVAN.TMP");
        std::string victim = editor.sandbox.path("victim.txt");
        e2e::writeFile(victim, "the victim's own bytes\n");
        if (link) fs::create_symlink(victim, planted);
        else e2e::writeFile(planted, "a user's own file\n");

        e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\ndialog Load Patch: push 1\n" + renaming("Pad") +
                                      "command 104\n",
                                  {bank});
        EXPECT_TRUE(korvan::messages(run).empty());
        EXPECT_EQ(firstLetters(bank), "PX");
        EXPECT_EQ(e2e::readFile(victim), "the victim's own bytes\n");
        EXPECT_EQ(fs::is_symlink(planted), link);
        if (!link) {
            EXPECT_EQ(e2e::readFile(planted), "a user's own file\n");
        }
        EXPECT_TRUE(korvan::temporaryFiles(editor.sandbox.path("banks")).empty());
    }
}

TEST(SaveSafety, two_editors_saving_in_one_folder_keep_to_their_own_banks) {
    // Two users: each editor has a runtime of its own; the banks share a folder.
    Editor alpha, bravo;
    std::string folder = alpha.sandbox.path("shared");
    std::string alphaBank = alpha.bank("shared/alpha.cbk", {"--count", "4", "--name", "*=Alpha"});
    std::string bravoBank = alpha.bank("shared/bravo.cbk", {"--count", "4", "--name", "*=Bravo"});
    std::string alphaScript = korvan::chooseOutput + std::string("\ndialog Load Patch: push 1\n");
    std::string bravoScript = alphaScript;
    for (int save = 0; save < 100; ++save) {
        alphaScript += renaming("A" + std::to_string(save)) + "command 104\n";
        bravoScript += renaming("B" + std::to_string(save)) + "command 104\n";
    }

    std::atomic<bool> running{true};
    std::string mixed;
    std::thread watcher([&] {
        while (running) {
            std::string a = firstLetters(alphaBank), b = firstLetters(bravoBank);
            if (a.find_first_not_of('A') != std::string::npos) mixed = "alpha.cbk held " + a;
            if (b.find_first_not_of('B') != std::string::npos) mixed = "bravo.cbk held " + b;
        }
    });
    e2e::Run alphaRun, bravoRun;
    std::thread first([&] { alphaRun = alpha.run(alphaScript, {alphaBank}); });
    std::thread second([&] { bravoRun = bravo.run(bravoScript, {bravoBank}); });
    first.join();
    second.join();
    running = false;
    watcher.join();

    EXPECT_EQ(mixed, "");
    EXPECT_TRUE(korvan::messages(alphaRun).empty());
    EXPECT_TRUE(korvan::messages(bravoRun).empty());
    EXPECT_EQ(firstLetters(alphaBank), "AAAA");
    EXPECT_EQ(firstLetters(bravoBank), "BBBB");
    EXPECT_EQ(korvan::record(alphaBank, 0).substr(7, 6), korvan::bytes("41 00 39 00 39 00"));  // "A99"
    EXPECT_EQ(korvan::record(bravoBank, 0).substr(7, 6), korvan::bytes("42 00 39 00 39 00"));  // "B99"
    EXPECT_TRUE(korvan::temporaryFiles(folder).empty());
}

TEST(SaveSafety, a_save_that_fails_as_the_editor_ends_keeps_it_open_with_the_patch) {
    struct Case {
        const char* what;
        std::string ending;  // the step that ends the editor, with its Yes
        const char* sessionLine;
    } cases[] = {
        {"Exit", "command 1\nyes\nok\n", nullptr},
        {"system menu Close", "sysclose main\nyes\nok\n", nullptr},
        {"Alt+F4", "key Alt+F4\nyes\nok\n", nullptr},
        {"end of the session", "endsession\nyes\nok\n", "endsession\tcancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor editor;
        std::string bank = editor.bank("bank.cbk", {"--count", "1", "--name", "*=Xylo"});
        std::string before = e2e::readFile(bank);
        // The disk is full for the first save only; the second, after the editor stayed, goes through.
        e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\n" + renaming("Pad") + c.ending +
                                      "state main\ncommand 104\n",
                                  {bank}, {{"ZANTRA_FAULTS", "write:1=ENOSPC"}});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(korvan::messages(run), (std::vector<std::string>{changed, "Unable to write temporary file!"}));
        EXPECT_TRUE(run.linesOf("script").empty()) << run.linesOf("script")[0];
        bool shown = false;
        for (const auto& line : run.linesOf("state")) {
            auto f = e2e::fields(line);
            if (f.size() >= 9 && f[1] == "main" && f[2] == "window") shown = f[8] == "visible";
        }
        EXPECT_TRUE(shown);
        if (c.sessionLine) {
            EXPECT_TRUE(run.has(c.sessionLine));
        }
        EXPECT_EQ(firstLetters(bank), "P");
        EXPECT_EQ(e2e::readFile(bank).substr(31), before.substr(31));
    }
}

}  // namespace

namespace {

// What a killed editor left beside its banks (KORVAN.TMP with a suffix, mode 0600, its owner's, long
// untouched, held by no program) goes at the next save in that folder; everything else stays.
TEST(SaveSafety, temporary_files_a_killed_editor_left_go_at_the_next_save_and_nothing_else_does) {
    Editor editor;
    std::string bank = editor.bank("banks/bank.cbk", {"--count", "3"});
    std::string folder = fs::path(bank).parent_path().string();
    struct Case {
        const char* name;
        bool old;
        mode_t mode;
        const char* how;  // "" a plain file; "held" open and locked by a program; "link" a symbolic link to an
                          // old file; "linked" a second name; "foreign" another user's
        bool removed;
    } cases[] = {
        {"KORVAN.TMP.aB3xYz", true, 0600, "", true},
        {"KORVAN.TMP.Q1w2E3", true, 0600, "", true},
        {"KORVAN.TMP.fresh1", false, 0600, "", false},
        {"KORVAN.TMP.mode44", true, 0644, "", false},
        {"KORVAN.TMP.heldby", true, 0600, "held", false},
        {"KORVAN.TMP.alink1", true, 0600, "link", false},
        {"KORVAN.TMP.twonam", true, 0600, "linked", false},
        {"KORVAN.TMP.other1", true, 0600, "foreign", false},
        {"KORVAN.TMP.toolong1", true, 0600, "", false},
        {"KORVAN.TMP.short", true, 0600, "", false},
        {"korvan.tmp.lower1", true, 0600, "", false},
        {"notes.txt", true, 0600, "", false},
    };
    std::vector<int> held;
    for (const Case& c : cases) {
        std::string path = folder + "/" + c.name;
        std::string how = c.how;
        std::string file = how == "link" ? folder + "/target.bin" : path;
        e2e::writeFile(file, "partial bank\n");
        chmod(file.c_str(), c.mode);
        if (how == "link") fs::create_symlink(file, path);
        if (how == "linked") fs::create_hard_link(path, folder + "/second-name.bin");
        if (how == "foreign" && geteuid() == 0) ASSERT_EQ(chown(path.c_str(), 4321, 4321), 0);
        if (c.old) {
            timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
            utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
            if (how == "link") utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
        }
        if (how == "held") {
            int fd = open(path.c_str(), O_RDONLY);
            ASSERT_EQ(flock(fd, LOCK_EX), 0);
            held.push_back(fd);
        }
    }
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\ndialog Load Patch: push 1\ncommand 104\n", {bank});
    EXPECT_TRUE(korvan::messages(run).empty());
    for (int fd : held) close(fd);
    for (const Case& c : cases) {
        if (std::string(c.how) == "foreign" && geteuid() != 0) continue;
        EXPECT_EQ(!fs::exists(fs::symlink_status(folder + "/" + c.name)), c.removed) << c.name;
    }
    EXPECT_TRUE(fs::exists(folder + "/target.bin"));
    EXPECT_TRUE(fs::exists(folder + "/second-name.bin"));
    // The save's own temporary file went as always: only the table's KORVAN.TMP names that stay are left.
    EXPECT_EQ(korvan::temporaryFiles(folder).size(), 8u);
}

}  // namespace
