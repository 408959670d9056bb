// The MIDI monitor end to end: a session's messages decoded in order, the bound on its lines, Copy.
#include <gtest/gtest.h>

#include "korvan_e2e.h"

using korvan::Editor;

namespace {

const char* const chooseInput = "dialog Midi In Configuration: push 1";
const std::string inputDevice = "in 2 202 \"Virtual Keys\"\n";

// The monitor's lines as Copy put them on the clipboard, each without its time column.
std::vector<std::string> copiedLines(const e2e::Run& run) {
    // Reads the last clipboard line of the transcript, so a test with several copies must cut the
    // later ones off to see an earlier one. Without any copy the result is empty.
    std::vector<std::string> lines;
    std::vector<std::string> copies = run.linesOf("clipboard");
    if (copies.empty()) return lines;
    std::vector<std::string> fields = e2e::fields(copies.back());
    std::string text = fields.size() > 1 ? fields[1] : "";
    for (size_t start = 0; start < text.size();) {
        // The transcript keeps the copied text on one line, with each line break written as a
        // backslash and an n, two characters; hence the step of end + 2 below. A last line without
        // a break ends at the text's end.
        size_t end = text.find("\\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // The time is right-aligned and differs from run to run, so it is cut off: leading blanks
        // are skipped, then the two blanks after the digits are looked for. "    1234  out  Note
        // on" has its digits at 4 and the gap at 8, and leaves "out  Note on". A line without the
        // gap is kept whole.
        size_t time = line.find_first_not_of(' ');
        size_t afterTime = line.find("  ", time);
        lines.push_back(afterTime == std::string::npos ? line : line.substr(afterTime + 2));
        start = end + 2;
    }
    return lines;
}

// Adds the input to the editor's devices and puts the answers to both choice dialogs before the
// steps. It changes the editor, so it must be called before the run starts, and a second call
// would add the input twice.
std::string session(Editor& editor, const std::string& steps) {
    editor.devices += inputDevice;
    return std::string(chooseInput) + "\n" + korvan::chooseOutput + "\n" + steps;
}

TEST(MidiMonitor, lists_an_edit_a_gadget_note_and_a_thru_note_in_order_and_copy_gives_them) {
    Editor editor;
    std::string bank = editor.bank("one.cbk", {"--count", "1", "--preset", "0=5", "--name", "0=Grand Piano",
                                               "--param", "0:61=90"});
    // Commands 170 and 110 come first because the later steps need the monitor and the Sampled
    // Sources window. The patch sent at the load went out before the monitor was opened and so is
    // not in the list.
    e2e::Run run = editor.run(session(editor, "command 170\n"
                                              "command 110\n"
                                              "scroll \"Sampled Sources\" 108 linedown\n"
                                              "click korvanKeyb 100 30\n"
                                              "midiin 90 3C 64\n"
                                              "midiin E0 00 00\n"
                                              "push \"MIDI Monitor\" 104\n"
                                              "clipboard\n"
                                              "no\n"),  // the change prompt at exit
                              {bank});
    for (const std::string& line : run.linesOf("script")) ADD_FAILURE() << line;
    // The volume was 90 in the bank and one step makes it 91. The patch line names that change
    // although it is the first one listed, so the comparison starts from the patch already loaded.
    // Each incoming message is followed by its copy on the patch's channel 2, even though it
    // arrived on channel 1.
    const std::vector<std::string> expected = {
        "out  Patch \"Grand Piano\", preset 5: Volume 91",
        "out  Note on E 2, velocity 127, channel 2",
        "out  Note off E 2, velocity 0, channel 2",
        "in   Note on C (mid), velocity 100, channel 1",
        "out  Note on C (mid), velocity 100, channel 2",
        "in   Pitch bend -8192, channel 1",
        "out  Pitch bend -8192, channel 2",
    };
    EXPECT_EQ(copiedLines(run), expected);
}

// The positions of the patch lines matter as much as the count: a line lost or doubled in the
// middle would shift those after it.
TEST(MidiMonitor, keeps_the_newest_lines_when_more_messages_pass_than_it_holds) {
    Editor editor;
    std::string bank = editor.bank("one.cbk", {"--count", "1", "--preset", "0=5", "--name", "0=Grand Piano",
                                               "--param", "0:61=90"});
    // Each note arrives and goes out again: two lines a note, 10,200 in all; after every thousandth note
    // a Volume step sends the patch, a line of another kind among the notes' lines.
    std::string steps = "command 170\ncommand 110\n";
    const int notes = 5100;
    for (int i = 0; i < notes; ++i) {
        char step[32];
        // Note and velocity together identify the round: i is 128 * (velocity - 1) + note.
        // Velocity starts at 1, since in MIDI a note on with velocity 0 means a note off. The
        // highest is 1 + 5099 / 128 = 40.
        snprintf(step, sizeof step, "midiin 90 %02X %02X\n", i % 128, 1 + i / 128);
        steps += step;
        // This comes after notes 999, 1999, 2999, 3999 and 4999, which gives five patches, with
        // the volume rising from 90 to 95.
        if (i % 1000 == 999) steps += "scroll \"Sampled Sources\" 108 linedown\n";
    }
    steps += "push \"MIDI Monitor\" 104\nclipboard\nno\n";
    e2e::Run run = editor.run(session(editor, steps), {bank});
    std::vector<std::string> lines = copiedLines(run);
    // 10,200 note lines and five patches make 10,205, so 205 are dropped: both lines of notes 0 to
    // 101 and the incoming line of note 102. The list therefore opens with the outgoing line of
    // note 102, which is 8 * 12 + 6, F# 8.
    ASSERT_EQ(lines.size(), 10000u);
    // The first 205 lines are gone: note 102's note off opens the list, note 5099 ends it.
    EXPECT_EQ(lines.front(), "out  Note on F# 8, velocity 1, channel 2");
    // 5099 is 39 * 128 + 107, so the last note is 107, B 8, with velocity 40.
    EXPECT_EQ(lines.back(), "out  Note on B 8, velocity 40, channel 2");
    std::vector<std::pair<size_t, std::string>> patches;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("Patch") != std::string::npos) patches.emplace_back(i, lines[i]);
    // The first patch follows 2000 note lines and loses the 205 dropped ones: 2000 - 205 = 1795.
    // Each later one stands 2001 lines further on, after 2000 note lines and the patch before
    // them.
    const std::vector<std::pair<size_t, std::string>> expected = {
        {1795, "out  Patch \"Grand Piano\", preset 5: Volume 91"},
        {3796, "out  Patch \"Grand Piano\", preset 5: Volume 92"},
        {5797, "out  Patch \"Grand Piano\", preset 5: Volume 93"},
        {7798, "out  Patch \"Grand Piano\", preset 5: Volume 94"},
        {9799, "out  Patch \"Grand Piano\", preset 5: Volume 95"},
    };
    EXPECT_EQ(patches, expected);
}

TEST(MidiMonitor, pause_stops_the_listing_and_clear_empties_it) {
    Editor editor;
    std::string bank = editor.bank("one.cbk", {"--count", "1", "--preset", "0=5"});
    // Control 102 is used twice, to pause and to go on. The program change that arrives in between
    // must appear neither as incoming nor as outgoing, also not belatedly after the pause. Control
    // 103 empties the list between the two copies made with 104.
    e2e::Run run = editor.run(session(editor, "key Ctrl+K\n"
                                              "midiin B0 07 64\n"
                                              "check \"MIDI Monitor\" 102\n"
                                              "midiin C0 03\n"
                                              "check \"MIDI Monitor\" 102\n"
                                              "midiin D0 20\n"
                                              "push \"MIDI Monitor\" 104\n"
                                              "clipboard\n"
                                              "push \"MIDI Monitor\" 103\n"
                                              "midiin A0 3C 10\n"
                                              "push \"MIDI Monitor\" 104\n"
                                              "clipboard\n"),
                              {bank});
    EXPECT_TRUE(run.linesOf("script").empty());
    std::vector<std::string> copies = run.linesOf("clipboard");
    ASSERT_EQ(copies.size(), 2u);
    const std::vector<std::string> afterClear = {"in   Key pressure C (mid) 16, channel 1",
                                                 "out  Key pressure C (mid) 16, channel 2"};
    EXPECT_EQ(copiedLines(run), afterClear);
    e2e::Run first = run;
    // copiedLines reads only the last copy, so the second one is taken out of a duplicate of the
    // run to make the first one the last.
    first.transcript.erase(std::find(first.transcript.begin(), first.transcript.end(), copies[1]));
    const std::vector<std::string> beforeClear = {
        "in   Controller 7 = 100, channel 1", "out  Controller 7 = 100, channel 2",
        "in   Channel pressure 32, channel 1", "out  Channel pressure 32, channel 2"};
    EXPECT_EQ(copiedLines(first), beforeClear);
}

// The monitor shows as the panels do, and opens where it was closed, in the run and at the next start; a
// monitor never opened leaves the settings without its section.
TEST(MidiMonitor, shows_and_reopens_where_it_was_closed_also_at_the_next_start) {
    Editor editor;
    std::string bank = editor.bank("one.cbk", {"--count", "1"});
    std::string ini = editor.sandbox.windir + "/korvan.ini";
    const std::string load = std::string(korvan::chooseOutput) + "\ndialog Load Patch: push 1\n";
    // Picks the monitor's own window line, not those of its controls, and joins position, size and
    // visibility. The result has one entry for each state step that found the window, so it also
    // tells how often it was there.
    auto places = [](const e2e::Run& run) {
        std::vector<std::string> out;
        for (const auto& line : run.linesOf("state")) {
            auto f = e2e::fields(line);
            if (f.size() >= 9 && f[1] == "MIDI Monitor" && f[2] == "window")
                out.push_back(f[4] + " " + f[5] + " " + f[6] + " " + f[7] + " " + f[8]);
        }
        return out;
    };

    e2e::Run unused = editor.run(load, {bank});
    EXPECT_TRUE(unused.linesOf("script").empty());
    EXPECT_EQ(e2e::readFile(ini).find("[monitor]"), std::string::npos);

    // The whole settings file is replaced: a remembered output spares the runs below the choice
    // dialog, and the monitor has a position but no "open" entry, so the first Ctrl+K has to open
    // it. All runs share this editor's sandbox, and the settings pass from one to the next.
    e2e::writeFile(ini, "[configuration]\nmidiout=201\n[monitor]\nx=300\ny=200\n");
    // Three presses open, close and reopen the window, which leaves it open at the exit; that is
    // why "open" is expected to be 1 afterwards.
    e2e::Run first = editor.run("key Ctrl+K\nstate \"MIDI Monitor\"\nkey Ctrl+K\n"
                                "key Ctrl+K\nstate \"MIDI Monitor\"\n",
                                {bank});
    EXPECT_TRUE(first.linesOf("script").empty());
    EXPECT_EQ(places(first), (std::vector<std::string>{"300 200 450 264 visible", "300 200 450 264 visible"}));
    auto settings = korvan::readSettings(ini);
    EXPECT_EQ(settings["monitor/open"], "1");
    EXPECT_EQ(settings["monitor/x"], "300");
    EXPECT_EQ(settings["monitor/y"], "200");

    // Open at the end, it opens again at the start, where it was; closed at the end, it stays closed.
    e2e::Run second = editor.run("state \"MIDI Monitor\"\nstate main\nkey Ctrl+K\n", {bank});
    EXPECT_TRUE(second.linesOf("script").empty());
    EXPECT_EQ(places(second), std::vector<std::string>{"300 200 450 264 visible"});
    EXPECT_EQ(korvan::readSettings(ini)["monitor/open"], "0");
    e2e::Run third = editor.run("state main\n", {bank});
    EXPECT_TRUE(places(third).empty());
}

}  // namespace
