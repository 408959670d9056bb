// The bank window end to end: its rows and marks, find, reorder, exchange between two banks, undo,
// saving (also with planted faults), Save Patch into the slot the sound moved to, and Save Patch As.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "../prompt/patchname.h"
#include "library_e2e.h"
#include "sequence.h"

using korvan::Editor;
using library::opening;
using library::records;
using library::soundWithNumber;

namespace {

// The rows as the transcript writes them, a tab as \t: the marks, then a column each for the position,
// the preset number, the name and the two samples.
const std::vector<std::string> demoRows = {
    "   \\t1\\t0\\tGrand Piano\\tPiano\\t[ none ]",
    "   \\t2\\t1\\tPiano Pad\\tPiano Pad\\tStrings",
    ">  \\t3\\t2\\tElectric Pno\\tEl Piano\\tVibraphone",
    "   \\t4\\t3\\tVibes & Bell\\tVibraphone\\tTubular Bell",
    "   \\t5\\t4\\tMarimba Hit\\tMarimba\\t[ none ]",
    "   \\t6\\t5\\tDrawbar Orgn\\tPercussive Organ\\tOrgan Cyc 1",
    "\\t(after the last)",
};

std::string directoryOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// The bank's records as they must be: slot k holds the sound of original record sounds[k] with the
// preset number numbers[k].
std::vector<std::string> expected(const std::vector<std::string>& sounds, const std::vector<int>& numbers) {
    // numbers is indexed along with sounds and without a check, so it must be at least as long.
    // The result is hex text, the form library::records gives, so the two compare directly.
    std::vector<std::string> out;
    for (size_t k = 0; k < sounds.size(); ++k) {
        std::string record = sounds[k];
        // The preset number is split over two bytes, seven bits in byte 5 and the rest in byte 6:
        // 5 gives 5 and 0, while 130 would give 2 and 1.
        record[5] = (char)(numbers[k] & 0x7F);
        record[6] = (char)(numbers[k] >> 7);
        out.push_back(korvan::hex(record));
    }
    return out;
}

// Each rows command adds one list to the transcript, so the five lists are the states after
// opening, after each of the three searches and after Esc. Record 2 is the one loaded, which puts
// the > on the third row.
TEST(BankWindow, lists_every_record_marks_the_loaded_one_and_find_narrows_the_rows_as_one_types) {
    Editor editor;
    std::string bank = editor.bank("demo.cbk", {"--demo", "--count", "6"});
    e2e::Run run = editor.run(opening(2) +
                                  "rows \"Librarian\" 102\n"
                                  "type \"Librarian\" 101 pi\nrows \"Librarian\" 102\n"
                                  "type \"Librarian\" 101 VIBRA\nrows \"Librarian\" 102\n"
                                  "type \"Librarian\" 101 nothing like it\nrows \"Librarian\" 102\n"
                                  "key Esc\nrows \"Librarian\" 102\nstate \"Librarian\"\n",
                              {bank});
    EXPECT_TRUE(korvan::messages(run).empty());
    auto lists = library::rows(run, 102);
    ASSERT_EQ(lists.size(), 5u);
    EXPECT_EQ(lists[0], demoRows);
    // By name or sample name, without regard to case; the row after the last stays to drop on.
    EXPECT_EQ(lists[1], (std::vector<std::string>{demoRows[0], demoRows[1], demoRows[2], demoRows[6]}));
    // Both hits come from the sample columns: Electric Pno has Vibraphone as its second sample and
    // Vibes & Bell as its first, while neither name contains the text typed.
    EXPECT_EQ(lists[2], (std::vector<std::string>{demoRows[2], demoRows[3], demoRows[6]}));
    EXPECT_EQ(lists[3], (std::vector<std::string>{demoRows[6]}));
    EXPECT_EQ(lists[4], demoRows);
    EXPECT_TRUE(run.has("state\tLibrarian\tcontrol\t101\tEDIT\t\t"));
    EXPECT_TRUE(run.has("state\tLibrarian\tcontrol\t104\tSTATIC\tdemo.cbk\t"));
}

// The bank's order step by step, from 0 1 2 3 4 5: moving row 0 down gives 1 0 2 3 4 5, the drag
// to the top 5 1 0 2 3 4, B1 over row 4 gives 5 1 0 2 B1 4, B2 is added at the end, and the
// duplicate of row 1 goes after it. Each step counts rows as the steps before it left them, so
// changing one shifts the rest.
TEST(BankWindow, reorder_copies_from_the_other_bank_and_duplicate_save_with_numbers_kept_in_their_slots) {
    Editor editor;
    std::string bank = editor.bank("a.cbk", {"--demo", "--count", "6"});
    std::string other = editor.bank("b.cbk", {"--count", "3", "--name", "0=B zero", "--name", "1=B one", "--name",
                                              "2=B two", "--preset", "0=40", "--preset", "1=41", "--preset", "2=42"});
    std::vector<std::string> a, b;
    for (int k = 0; k < 6; ++k) a.push_back(korvan::record(bank, k));
    for (int k = 0; k < 3; ++k) b.push_back(korvan::record(other, k));
    std::string otherBefore = e2e::readFile(other);
    e2e::Run run = editor.run(opening(2) +
                                  "select \"Librarian\" 102 0\ncommand 183\n"        // A0 down one
                                  "drag \"Librarian\" 102 5 102 0\n"                // A5 to the top
                                  "command 190\nfile " + other + "\n"               // the other bank
                                  "drag \"Librarian\" 103 1 \"Librarian\" 102 4\n"  // B1 over A3
                                  "drag \"Librarian\" 103 2 \"Librarian\" 102 6\n"  // B2 after the last
                                  "select \"Librarian\" 102 1\ncommand 187\n"        // A1 duplicated
                                  "rows \"Librarian\" 102\ncommand 189\nrows \"Librarian\" 102\n",
                              {bank});
    EXPECT_TRUE(korvan::messages(run).empty());
    // Numbers belong to slots, not to sounds: B1 comes in with 41 and is saved with 4. The two
    // added slots take 6 and 7, the next free ones.
    EXPECT_EQ(records(bank), expected({a[5], a[1], a[0], a[2], b[1], a[4], b[2], a[1]}, {0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(e2e::readFile(other), otherBefore);
    auto lists = library::rows(run, 102);
    ASSERT_EQ(lists.size(), 2u);
    // Every slot whose sound changed is marked until the save; the loaded sound is marked where it went.
    EXPECT_EQ(lists[0][3].substr(0, 3), ">* ");
    // Sound 1 went up to row 0 and back to row 1, so its slot holds what it held at the start and
    // carries no mark.
    EXPECT_EQ(lists[0][1].substr(0, 3), "   ");
    EXPECT_EQ(lists[1][3].substr(0, 3), ">  ");
    EXPECT_TRUE(korvan::temporaryFiles(directoryOf(bank)).empty());
}

// Row 2 of the other list is the one after its last record, so the move adds a slot there. The
// order of the selects matters: command 192 takes the row from the list selected last, here row 1
// of 102.
TEST(BankWindow, moving_to_the_other_bank_closes_the_gap_and_takes_the_next_free_number_there) {
    Editor editor;
    std::string bank = editor.bank("a.cbk", {"--demo", "--count", "5"});
    std::string other = editor.bank("b.cbk", {"--count", "2", "--name", "0=B zero", "--name", "1=B one"});
    std::vector<std::string> a, b;
    for (int k = 0; k < 5; ++k) a.push_back(korvan::record(bank, k));
    for (int k = 0; k < 2; ++k) b.push_back(korvan::record(other, k));
    // Command 189 saves the bank whose list was selected last, so each bank needs its own save;
    // without the second one, closing would ask about the other bank.
    e2e::Run run = editor.run(opening(0) + "command 190\nfile " + other +
                                  "\nselect \"Librarian\" 103 2\nselect \"Librarian\" 102 1\ncommand 192\n"
                                  "command 189\nselect \"Librarian\" 103 0\ncommand 189\n",
                              {bank});
    EXPECT_TRUE(korvan::messages(run).empty());
    EXPECT_EQ(records(bank), expected({a[0], a[2], a[3], a[4]}, {0, 1, 2, 3}));
    // Sound 1 had number 1, which B one holds in the other bank, so it is saved with 2.
    EXPECT_EQ(records(other), expected({b[0], b[1], a[1]}, {0, 1, 2}));
}

// Two changes are made, the drag and a move up by command 182, and Ctrl+Z is pressed three times.
// The four lists show the rows after the drag, after the move, and after the first and second
// undo.
TEST(BankWindow, a_drag_with_the_mouse_moves_the_row_and_ctrl_z_takes_each_change_back) {
    Editor editor;
    std::string bank = editor.bank("demo.cbk", {"--demo", "--count", "6"});
    std::string before = e2e::readFile(bank);
    // Rows are 12 pixels high below the list's border, 45 pixels down the window: row 0 at 53, row 4 at 101.
    e2e::Run run = editor.run(opening(2) +
                                  "press \"Librarian\" 60 53\nmove \"Librarian\" 60 80\nmove \"Librarian\" 60 101\n"
                                  "release \"Librarian\" 60 101\nrows \"Librarian\" 102\n"
                                  "select \"Librarian\" 102 2\ncommand 182\nrows \"Librarian\" 102\n"
                                  "key Ctrl+Z\nrows \"Librarian\" 102\nkey Ctrl+Z\nrows \"Librarian\" 102\n"
                                  "key Ctrl+Z\n",
                              {bank});
    auto lists = library::rows(run, 102);
    ASSERT_EQ(lists.size(), 4u);
    // Row 0 was dropped on row 4, so the sounds between shift up by one and rows 0 to 4 carry the
    // change mark, while row 5 kept its sound. The preset column still counts from 0, and the >
    // went with Electric Pno.
    EXPECT_EQ(lists[0], (std::vector<std::string>{
                            " * \\t1\\t0\\tPiano Pad\\tPiano Pad\\tStrings",
                            ">* \\t2\\t1\\tElectric Pno\\tEl Piano\\tVibraphone",
                            " * \\t3\\t2\\tVibes & Bell\\tVibraphone\\tTubular Bell",
                            " * \\t4\\t3\\tMarimba Hit\\tMarimba\\t[ none ]",
                            " * \\t5\\t4\\tGrand Piano\\tPiano\\t[ none ]",
                            demoRows[5], demoRows[6]}));
    EXPECT_EQ(lists[2], lists[0]);
    EXPECT_EQ(lists[3], demoRows);
    // Nothing left to take back: a beep, and the patch's own history is not touched. The bank is as
    // it was, so closing asks nothing.
    EXPECT_EQ(run.linesOf("beep"), std::vector<std::string>{"beep\thand"});
    EXPECT_TRUE(korvan::messages(run).empty());
    EXPECT_EQ(e2e::readFile(bank), before);
}

// The loaded sound is renamed in the editor and its slot then moved down twice, from 2 to 4.
// Command 104 has to follow the sound: slot 2 holds sound 3 by then, which a save there would
// overwrite.
TEST(BankWindow, save_patch_after_a_move_writes_the_edited_patch_into_the_slot_its_sound_moved_to) {
    Editor editor;
    std::string bank = editor.bank("demo.cbk", {"--demo", "--count", "6"});
    std::vector<std::string> a;
    for (int k = 0; k < 6; ++k) a.push_back(korvan::record(bank, k));
    e2e::Run run = editor.run(opening(2) +
                                  "command 107\ndialog Patch Name: type 101 Renamed; push 1\n"
                                  "select \"Librarian\" 102 2\ncommand 183\ncommand 183\ncommand 104\n",
                              {bank});
    EXPECT_TRUE(korvan::messages(run).empty());
    std::string renamed = a[2];
    const char name[12] = {'R', 'e', 'n', 'a', 'm', 'e', 'd', 0, 0, 0, 0, 0};
    for (int i = 0; i < 12; ++i) {
        // A name is twelve characters of two bytes each from byte 7 on: R goes to byte 7, e to
        // byte 9, and the last pair fills bytes 29 and 30.
        renamed[7 + 2 * i] = name[i];
        renamed[8 + 2 * i] = 0;
    }
    // The script has no command 189, so the new order reaches the file together with the patch,
    // through command 104.
    EXPECT_EQ(records(bank), expected({a[0], a[1], a[3], a[4], renamed, a[5]}, {0, 1, 2, 3, 4, 5}));
    // The synthesiser is left with the saved patch at its new number.
    std::string capture = e2e::readFile(editor.capture);
    // The size is unsigned, so with a shorter capture the subtraction below would wrap round and
    // substr would throw.
    ASSERT_GE(capture.size(), 265u);
    EXPECT_EQ(korvan::hex(capture.substr(capture.size() - 265)), records(bank)[4]);
}

TEST(BankWindow, save_patch_as_asks_before_it_replaces_another_sound) {
    for (const char* answer : {"yes", "no"}) {
        Editor editor;
        std::string bank = editor.bank("demo.cbk", {"--demo", "--count", "6"});
        std::string before = e2e::readFile(bank);
        std::vector<std::string> a;
        for (int k = 0; k < 6; ++k) a.push_back(korvan::record(bank, k));
        e2e::Run run = editor.run(opening(2) + "select \"Librarian\" 102 4\ncommand 196\n" + answer + "\n", {bank});
        // The whole list is compared, so this also rules out a second prompt on closing, after
        // either answer.
        EXPECT_EQ(korvan::messages(run),
                  std::vector<std::string>{"This slot holds another sound. Do you want to replace it?"});
        // On yes slot 4 gets sound 2 under number 4, while slot 2 keeps its own copy.
        if (std::string(answer) == "yes")
            EXPECT_EQ(records(bank), expected({a[0], a[1], a[2], a[3], a[2], a[5]}, {0, 1, 2, 3, 4, 5}));
        else
            EXPECT_EQ(e2e::readFile(bank), before);
    }
}

// Each bank gets one change: row 0 of the first moves down, and record 0 of the other is
// duplicated. Both are then saved, the other bank first, and the two closing prompts are answered
// no, so that the files can be compared with their state before the run.
TEST(BankWindow, a_failed_save_leaves_both_banks_whole_and_the_changes_marked_in_the_window) {
    struct Case {
        const char* faults;
        const char* message;
    };
    // Each planted fault lasts through both saves, which is why its message is expected twice. A
    // failed fsync is reported with the same text as a failed rename.
    for (const Case& c : {Case{"write:1+", "Unable to write temporary file!"},
                          Case{"fsync:1+", "Unable to rename KORVAN.TMP!"},
                          Case{"rename:1+", "Unable to rename KORVAN.TMP!"}}) {
        Editor editor;
        std::string bank = editor.bank("a.cbk", {"--demo", "--count", "4"});
        std::string other = editor.bank("b.cbk", {"--count", "2"});
        std::string bankBefore = e2e::readFile(bank), otherBefore = e2e::readFile(other);
        e2e::Run run = editor.run(opening(0) +
                                      "select \"Librarian\" 102 0\ncommand 183\n"
                                      "command 190\nfile " + other + "\nselect \"Librarian\" 103 0\ncommand 187\n"
                                      "command 189\nselect \"Librarian\" 102 1\ncommand 189\n"
                                      "rows \"Librarian\" 102\nrows \"Librarian\" 103\nno\nno\n",
                                  {bank}, {{"ZANTRA_FAULTS", c.faults}});
        // The order counts: the two failed saves come first, then closing asks about the first
        // bank and after it the other. It asks because a failed save leaves the changes pending.
        EXPECT_EQ(korvan::messages(run), (std::vector<std::string>{
                                             c.message, c.message,
                                             "Bank has changed. Do you want to save the changes?",
                                             "The other bank has changed. Do you want to save the changes?"}))
            << c.faults;
        EXPECT_EQ(e2e::readFile(bank), bankBefore) << c.faults;
        EXPECT_EQ(e2e::readFile(other), otherBefore) << c.faults;
        EXPECT_TRUE(korvan::temporaryFiles(editor.sandbox.root).empty()) << c.faults;
        auto lists = library::rows(run, 102);
        auto otherLists = library::rows(run, 103);
        ASSERT_EQ(lists.size(), 1u);
        ASSERT_EQ(otherLists.size(), 1u);
        // Sound 0, the loaded one, sits in row 1 after the move. In the other bank, which had two
        // records, the duplicate is row 2.
        EXPECT_EQ(lists[0][1].substr(0, 2), ">*") << c.faults;
        EXPECT_EQ(otherLists[0][2].substr(0, 2), " *") << c.faults;
    }
}

// The patch is renamed first so that loading another one has something to ask about. The no drops
// that edit, and the load goes ahead.
TEST(BankWindow, enter_or_a_double_click_loads_the_patch_after_the_change_prompt) {
    // The double click names its row by index, the click by position: 101 is 53 plus four rows of
    // 12 pixels, so both mean row 4.
    for (const char* how : {"dblclick \"Librarian\" 102 4\n", "click \"Librarian\" 60 101\nkey Enter\n"}) {
        Editor editor;
        std::string bank = editor.bank("demo.cbk", {"--demo", "--count", "6"});
        std::string before = e2e::readFile(bank);
        // Renamed before the window opens, so that the window is on top to be clicked.
        e2e::Run run = editor.run(std::string(korvan::chooseOutput) +
                                      "\ndialog Load Patch: select 101 2; push 1\ncommand 107\n"
                                      "dialog Patch Name: type 101 Edited; push 1\ncommand 180\n" +
                                      how + "no\nrows \"Librarian\" 102\n",
                                  {bank});
        EXPECT_EQ(korvan::messages(run), std::vector<std::string>{"Patch has changed. Do you want to save the changes?"})
            << how;
        EXPECT_EQ(korvan::titles(run).back(), "Zantra Korvan - Marimba Hit ") << how;
        auto lists = library::rows(run, 102);
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0][4].substr(0, 1), ">") << how;
        EXPECT_EQ(lists[0][2].substr(0, 1), " ") << how;
        // The synthesiser got the edited patch's stored version back, then the new patch, which the exit
        // sends once more: the last three patches sent, in that order.
        std::vector<std::string> patches = patchname::patchesSent(e2e::readFile(editor.capture));
        // The loop below starts at size minus 3, which would wrap round if fewer patches had been
        // sent.
        ASSERT_GE(patches.size(), 3u) << how;
        std::vector<std::string> last;
        for (size_t i = patches.size() - 3; i < patches.size(); ++i) last.push_back(korvan::hex(patches[i]));
        const std::string stored = korvan::hex(korvan::record(bank, 2)), chosen = korvan::hex(korvan::record(bank, 4));
        EXPECT_SEQUENCE(last, {stored, chosen, chosen}) << how;
        EXPECT_EQ(e2e::readFile(bank), before) << how;
    }
}

// Row 1 is copied and swapped with row 3, giving 0 3 2 1; row 0 is copied and pasted over row 2,
// giving 0 3 0 1; a paste on the row after the last then adds slot 4. That second paste needs no
// new copy, as the copied sound stays available.
TEST(BankWindow, swap_and_paste_over_keep_the_numbers_and_paste_after_the_last_adds_a_slot) {
    Editor editor;
    std::string bank = editor.bank("demo.cbk", {"--demo", "--count", "4"});
    std::vector<std::string> a;
    for (int k = 0; k < 4; ++k) a.push_back(korvan::record(bank, k));
    e2e::Run run = editor.run(opening(0) +
                                  "select \"Librarian\" 102 1\ncommand 184\nselect \"Librarian\" 102 3\ncommand 186\n"
                                  "select \"Librarian\" 102 0\ncommand 184\nselect \"Librarian\" 102 2\ncommand 185\n"
                                  "select \"Librarian\" 102 4\ncommand 185\ncommand 189\n",
                              {bank});
    EXPECT_TRUE(korvan::messages(run).empty());
    EXPECT_EQ(records(bank), expected({a[0], a[3], a[0], a[1], a[0]}, {0, 1, 2, 3, 4}));
}

// The script closes the bank window and not the editor, so the state of main can still be read
// after the answer.
TEST(BankWindow, closing_the_window_with_changes_asks_and_saves_on_yes) {
    for (const char* answer : {"yes", "no"}) {
        Editor editor;
        std::string bank = editor.bank("demo.cbk", {"--demo", "--count", "3"});
        std::string before = e2e::readFile(bank);
        std::vector<std::string> a;
        for (int k = 0; k < 3; ++k) a.push_back(korvan::record(bank, k));
        e2e::Run run = editor.run(opening(0) + "select \"Librarian\" 102 0\ncommand 183\nsysclose \"Librarian\"\n" +
                                      answer + "\nstate main\n",
                                  {bank});
        EXPECT_EQ(korvan::messages(run), std::vector<std::string>{"Bank has changed. Do you want to save the changes?"});
        // The menu entry is unchecked after either answer: no gives up the changes, it does not
        // keep the window open.
        EXPECT_TRUE(run.has("state\tmain\tmenu\t180\t&Bank Window\\x08Ctrl+J\tunchecked\tenabled")) << answer;
        if (std::string(answer) == "yes")
            EXPECT_EQ(records(bank), expected({a[1], a[0], a[2]}, {0, 1, 2}));
        else
            EXPECT_EQ(e2e::readFile(bank), before);
    }
}

// The bank is opened by the link's path, while records and mode are checked on the target. A
// rename onto the link itself would put a plain file in its place and leave the target as it was.
TEST(BankWindow, a_bank_behind_a_link_is_saved_through_it_with_its_mode) {
    Editor editor;
    std::string target = editor.bank("real/demo.cbk", {"--demo", "--count", "3"});
    // Under the common umask of 022 a new file gets 0644, so 0640 tells a mode that was carried
    // over from one set afresh.
    chmod(target.c_str(), 0640);
    std::string link = editor.sandbox.path("link.cbk");
    std::filesystem::create_symlink(target, link);
    std::vector<std::string> a;
    for (int k = 0; k < 3; ++k) a.push_back(korvan::record(target, k));
    e2e::Run run = editor.run(opening(0) + "select \"Librarian\" 102 2\ncommand 182\ncommand 189\n", {link});
    EXPECT_TRUE(korvan::messages(run).empty());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(records(target), expected({a[0], a[2], a[1]}, {0, 1, 2}));
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_TRUE(korvan::temporaryFiles(editor.sandbox.path("real")).empty());
}

// Sound 1 is loaded, renamed without being saved, and then moved out of its bank by command 192.
// When command 104 comes, no slot of the first bank holds it any more, so the save has to add one
// instead of writing over a neighbour.
TEST(BankWindow, the_loaded_sound_moved_to_the_other_bank_is_not_lost_by_save_patch) {
    Editor editor;
    std::string bank = editor.bank("a.cbk", {"--demo", "--count", "4"});
    std::string other = editor.bank("b.cbk", {"--count", "1", "--name", "0=B zero"});
    std::vector<std::string> a;
    for (int k = 0; k < 4; ++k) a.push_back(korvan::record(bank, k));
    e2e::Run run = editor.run(opening(1) + "command 107\ndialog Patch Name: type 101 Kept; push 1\n" + "command 190\nfile " +
                                  other + "\nselect \"Librarian\" 103 1\nselect \"Librarian\" 102 1\ncommand 192\ncommand 104\n"
                                  "select \"Librarian\" 103 0\ncommand 189\n",
                              {bank});
    EXPECT_TRUE(korvan::messages(run).empty());
    std::string kept = a[1];
    const char name[12] = {'K', 'e', 'p', 't', 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 12; ++i) {
        kept[7 + 2 * i] = name[i];
        kept[8 + 2 * i] = 0;
    }
    // The edited patch lands in a new slot of its own bank with the next free number; the other bank
    // has the sound as it was stored.
    EXPECT_EQ(records(bank), expected({a[0], a[2], a[3], kept}, {0, 1, 2, 3}));
    ASSERT_EQ(records(other).size(), 2u);
    // Here expected gets a list of one, just to put number 1 on the sound as it was stored.
    EXPECT_EQ(records(other)[1], expected({a[1]}, {1})[0]);
}

// The callback given to runWith rewrites the file after the window has read it, and the wait in
// the script leaves time for that before command 189. The last no answers the closing prompt,
// which comes only when the replacement was refused.
TEST(BankWindow, a_bank_changed_on_disk_behind_the_window_is_replaced_only_on_yes) {
    for (const char* answer : {"yes", "no"}) {
        Editor editor;
        std::string bank = editor.bank("demo.cbk", {"--demo", "--count", "3"});
        std::vector<std::string> a;
        for (int k = 0; k < 3; ++k) a.push_back(korvan::record(bank, k));
        std::string theirs;
        e2e::Run run = editor.runWith(opening(0) + "wait 800\nselect \"Librarian\" 102 0\ncommand 183\ncommand 189\n" +
                                          answer + "\nno\n",
                                      {bank}, "title\t#32770\tLibrarian", [&] {
                                          std::string data = e2e::readFile(bank);
                                          // The file keeps its length, so a check of the size
                                          // alone would not notice the change.
                                          data[7] = 'Q';  // another program renames the first patch
                                          e2e::writeFile(bank, data);
                                          theirs = data;
                                      });
        std::vector<std::string> asked = {"The bank file has changed since it was read. Do you want to replace it?"};
        if (std::string(answer) == "no") asked.push_back("Bank has changed. Do you want to save the changes?");
        EXPECT_EQ(korvan::messages(run), asked) << answer;
        // On yes the window's records win: a was read before the run, so the Q is expected to be
        // gone.
        if (std::string(answer) == "yes")
            EXPECT_EQ(records(bank), expected({a[1], a[0], a[2]}, {0, 1, 2}));
        else
            EXPECT_EQ(e2e::readFile(bank), theirs);
    }
}

// Records count as duplicates here although they differ in name and number. Record 3 is built to
// match record 1, and the other bank's single record to match record 0, which leaves record 2
// without a partner.
TEST(BankWindow, duplicates_are_marked_within_a_bank_and_across_the_two) {
    Editor editor;
    std::string bank = editor.bank("a.cbk", {"--demo", "--count", "4"});
    // Record 3 takes record 1's sound under another name and number; the other bank holds record 0's.
    std::string data = e2e::readFile(bank);
    std::string copy = data.substr(265, 265);
    // Bytes 7 to 30 are the whole name. Of the number, byte 5 is enough, since byte 6 is 0 for
    // numbers below 128.
    for (int i = 7; i < 31; ++i) copy[i] = data[265 * 3 + i];
    copy[5] = data[265 * 3 + 5];
    data.replace(265 * 3, 265, copy);
    e2e::writeFile(bank, data);
    std::string other = editor.sandbox.path("b.cbk");
    std::string first = data.substr(0, 265);
    first[7] = 'Z';
    e2e::writeFile(other, first);
    e2e::Run run = editor.run(opening(0) + "command 190\nfile " + other +
                                  "\ncommand 197\nrows \"Librarian\" 102\nrows \"Librarian\" 103\n",
                              {bank});
    auto lists = library::rows(run, 102);
    auto otherLists = library::rows(run, 103);
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(otherLists.size(), 1u);
    std::vector<std::string> marks;
    // The bound leaves out the row after the last. Written as row + 1 it also holds for an empty
    // list, where size() - 1 would wrap round.
    for (size_t row = 0; row + 1 < lists[0].size(); ++row) marks.push_back(lists[0][row].substr(0, 3));
    // The third character is the duplicate mark. Row 0 has its match in the other bank, rows 1 and
    // 3 match each other, and the middle character stays blank because nothing was changed.
    EXPECT_EQ(marks, (std::vector<std::string>{"> =", "  =", "   ", "  ="}));
    EXPECT_EQ(otherLists[0][0].substr(0, 3), "  =");
}

// The three runs share one Editor and its korvan.ini, so the output is chosen in the first run
// alone. That run leaves the bank window shut, the second opens it with Ctrl+J, and the third has
// to bring it back from the settings.
TEST(BankWindow, unused_the_editor_keeps_its_settings_and_keys_and_opened_it_comes_back_where_it_was) {
    Editor editor;
    std::string bank = editor.bank("demo.cbk", {"--demo", "--count", "3"});
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\ndialog Load Patch: push 1\n", {bank});
    auto settings = korvan::readSettings(editor.sandbox.windir + "/korvan.ini");
    // rfind with position 0 looks at the start of the key alone, so a result of 0 means that the
    // key begins with librarian/.
    for (const auto& [key, value] : settings) EXPECT_NE(key.rfind("librarian/", 0), 0u) << key;
    e2e::Run opened = editor.run("dialog Load Patch: push 1\nkey Ctrl+J\nstate \"Librarian\"\n", {bank});
    EXPECT_TRUE(opened.has("title\t#32770\tLibrarian"));
    settings = korvan::readSettings(editor.sandbox.windir + "/korvan.ini");
    EXPECT_EQ(settings["librarian/open"], "1");
    e2e::Run again = editor.run("dialog Load Patch: push 1\nstate \"Librarian\"\n", {bank});
    // The position must be the one the second run stored, while the size is fixed at 741 by 336.
    EXPECT_TRUE(again.has("state\tLibrarian\twindow\tLibrarian\t" + settings["librarian/x"] + "\t" +
                          settings["librarian/y"] + "\t741\t336\tvisible"));
}

}  // namespace
