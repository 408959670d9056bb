// The patch selection dialog: choosing, cancelling, the remembered selection and the base.
#include <gtest/gtest.h>

#include <filesystem>

#include "korvan_e2e.h"

using korvan::Editor;

namespace {

// Returns the given field of the last matching state line, or an empty string when none matches.
// The field index must be at least 3, because the size check on it also guards the reads of fields
// 1 to 3.
std::string stateOf(const e2e::Run& run, const std::string& window, const std::string& kind, const std::string& id,
                    size_t field) {
    std::string found;
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() > field && f[1] == window && f[2] == kind && f[3] == id) found = f[field];
    }
    return found;
}

TEST(Selection, a_cancelled_choice_changes_nothing_and_sends_nothing) {
    Editor editor;
    std::string bank = editor.bank("three.cbk", {"--count", "3"});
    // Button 1 is OK and button 2 Cancel. The last dialog confirms without selecting, so it loads
    // whatever row it opened on: 1 if the cancelled choice of 2 was forgotten, as it must be.
    std::string script = std::string(korvan::chooseOutput) +
                         "\ndialog Load Patch: select 101 1; push 1\n"
                         "command 106\ndialog Load Patch: select 101 2; push 2\n"
                         "state main\n"
                         "command 106\ndialog Load Patch: push 1\n";
    e2e::Run run = editor.run(script, {bank});
    // Two titles for three dialogs: the cancelled one sets none.
    EXPECT_EQ(korvan::titles(run), (std::vector<std::string>{"Zantra Korvan - Patch 001 ", "Zantra Korvan - Patch 001 "}));
    EXPECT_EQ(stateOf(run, "main", "menu", "106", 6), "enabled");
    // The first load, then the reload of the remembered patch 1 (after restoring it), then the exit.
    std::string patch = korvan::record(bank, 1);
    // Sent on MIDI channel 2 ahead of a load: program change to 1, then controller 7 at 127.
    std::string program = korvan::bytes("C1 01 B1 07 7F");
    // The expected bytes are 2 * (5 + 265 + 265) = 1070. Anything sent for the cancelled choice
    // would appear between the two halves.
    EXPECT_EQ(korvan::hex(e2e::readFile(editor.capture)), korvan::hex(program + patch + patch + program + patch + patch));
}

TEST(Selection, load_patch_highlights_the_remembered_patch_and_select_cbk_file_the_first) {
    Editor editor;
    std::string bank = editor.bank("four.cbk", {"--count", "4"});
    // Both later dialogs are cancelled after reporting their state, so neither changes the
    // remembered row 2. The same bank is chosen again through command 103, which shows that the
    // choice of a file, not a different bank, resets the highlight to row 0.
    std::string script = std::string(korvan::chooseOutput) +
                         "\ndialog Load Patch: select 101 2; push 1\n"
                         "command 106\ndialog Load Patch: state; push 2\n"
                         "command 103\nfile " + bank + "\ndialog Load Patch: state; push 2\n";
    e2e::Run run = editor.run(script, {bank});
    std::vector<std::string> highlighted;
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        // The highlighted row is the last field of the list's state line.
        if (f.size() >= 7 && f[2] == "control" && f[3] == "101") highlighted.push_back(f.back());
    }
    EXPECT_EQ(highlighted, (std::vector<std::string>{"2", "0"}));
}

TEST(Selection, double_click_loads_like_ok_and_the_base_counts_from_0_or_1) {
    Editor editor;
    // The preset numbers differ from the row numbers, so a dialog showing the row would be
    // noticed. 127 is there to show that base 1 counts on to 128.
    std::string bank = editor.bank("presets.cbk", {"--count", "3", "--preset", "1=41", "--preset", "2=127"});
    // Six states are reported. Row 1 shows 41, then 42 once button 103 switches the base to 1, and
    // row 2 shows 128. The second dialog opens on 128 and is cancelled after switching back, so
    // the third opens on 127. The double-click on row 0 makes the fourth open on 0.
    std::string script = std::string(korvan::chooseOutput) +
                         "\ndialog Load Patch: select 101 1; state; push 103; state; select 101 2; state; push 1\n"
                         "command 106\ndialog Load Patch: state; push 103; push 2\n"
                         "command 106\ndialog Load Patch: state; dblclick 101 0\n"
                         "command 106\ndialog Load Patch: state; push 2\n";
    e2e::Run run = editor.run(script, {bank});
    std::vector<std::string> numbers, buttons;
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 6 && f[2] == "control" && f[3] == "102") numbers.push_back(f[5]);
        if (f.size() >= 6 && f[2] == "control" && f[3] == "103") buttons.push_back(f[5]);
    }
    // A base toggled in a cancelled dialog stays toggled; a double-click is remembered like OK.
    EXPECT_EQ(numbers, (std::vector<std::string>{"41", "42", "128", "128", "127", "0"}));
    EXPECT_EQ(buttons,
              (std::vector<std::string>{"Base = 0", "Base = 1", "Base = 1", "Base = 1", "Base = 0", "Base = 0"}));
    // The title gives the record's position, not its preset number: 002 for the record with preset
    // 127. The two cancelled dialogs add no title.
    EXPECT_EQ(korvan::titles(run), (std::vector<std::string>{"Zantra Korvan - Patch 002 ", "Zantra Korvan - Patch 000 "}));
}

// The list lies at (8, 20) in dialog units of 1.5 pixels; (60, 60) is on its rows.
TEST(Selection, the_wheel_over_the_list_moves_the_choice_a_row_a_notch_and_stops_at_the_first) {
    Editor editor;
    std::string bank = editor.bank("presets.cbk", {"--count", "4", "--preset", "2=77"});
    std::string script = std::string(korvan::chooseOutput) +
                         "\ndialog Load Patch: wheel 60 60 2; state; push 1\n"
                         "command 106\ndialog Load Patch: wheel 60 60 -5; state; push 1\n";
    e2e::Run run = editor.run(script, {bank});
    EXPECT_TRUE(run.linesOf("script").empty());
    std::vector<std::string> rows, numbers;
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 7 && f[2] == "control" && f[3] == "101") rows.push_back(f.back());
        if (f.size() >= 6 && f[2] == "control" && f[3] == "102") numbers.push_back(f[5]);
    }
    // Two notches lead from row 0 to row 2. Five back from there would be row -3, so the choice
    // stops at 0.
    EXPECT_EQ(rows, (std::vector<std::string>{"2", "0"}));
    // Each row chosen by the wheel is told to the dialog, which shows its preset number.
    EXPECT_EQ(numbers.front(), "77");
    EXPECT_EQ(korvan::titles(run), (std::vector<std::string>{"Zantra Korvan - Patch 002 ", "Zantra Korvan - Patch 000 "}));
}

TEST(Selection, a_remembered_patch_the_bank_no_longer_holds_gives_way_to_the_first) {
    Editor editor;
    std::string bank = editor.bank("shrinking.cbk", {"--count", "5"});
    std::string script = std::string(korvan::chooseOutput) +
                         "\ndialog Load Patch: select 101 4; push 1\nwait 800\n"
                         "command 106\ndialog Load Patch: state; push 1\n";
    // Another program cuts the bank to three records after the first load.
    e2e::Run run = editor.runWith(script, {bank}, "title\tZantraKorvan\tZantra Korvan - ",
                                  [&] { std::filesystem::resize_file(bank, 3 * 265); });
    // Cutting to 3 * 265 = 795 bytes leaves rows 0 to 2, so the remembered row 4 does not exist.
    // The second dialog confirms without selecting, and the title 000 shows that it opened on the
    // first row.
    EXPECT_EQ(korvan::titles(run), (std::vector<std::string>{"Zantra Korvan - Patch 004 ", "Zantra Korvan - Patch 000 "}));
    // A bank that shrank to whole records still loads without a complaint.
    EXPECT_TRUE(korvan::messages(run).empty());
}

}  // namespace
