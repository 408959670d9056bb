// The MIDI input end to end: its choice, the thru to the destination channel, and MIDI Configuration.
#include <gtest/gtest.h>

#include "korvan_e2e.h"
#include "thru_cases.h"

using korvan::Editor;

namespace {

// Pushes button 1 in the input dialog. It stands before the output choice in the scripts because
// the editor asks for the input first, as the dialog lists further down show.
const char* const chooseInput = "dialog Midi In Configuration: push 1";
// A device line for the sandbox. The 202 is the number that the editor stores for this input as
// midiin=202, so the line and that check must agree.
const std::string inputDevice = "in 2 202 \"Virtual Keys\"\n";

// What the thru sent: the capture between the load (program change, volume, patch) and the exit's patch.
// received: the input's pieces, comma-separated, each given to the step (midiin: one whole message;
// midibytes: bytes as the device's driver hands them over).
std::string passed(const std::string& received, int preset, const char* step = "midiin") {
    // A new editor for each call, so neither the capture nor a half-received message of one case
    // can reach the next.
    Editor editor;
    editor.devices += inputDevice;
    std::string bank = editor.bank("one.cbk", {"--count", "1", "--preset", "0=" + std::to_string(preset)});
    std::string script = std::string(chooseInput) + "\n" + korvan::chooseOutput + "\n";
    // One script line per piece: "90,3C,64" with midibytes becomes three steps of one byte, while
    // "90 3C 64" stays one step because spaces do not split. Empty input adds no step.
    for (size_t start = 0; start < received.size();) {
        size_t end = received.find(',', start);
        // The last piece has no comma after it. Ending it at the text's size makes the next start
        // size + 1, which ends the loop.
        if (end == std::string::npos) end = received.size();
        script += std::string(step) + " " + received.substr(start, end - start) + "\n";
        start = end + 1;
    }
    e2e::Run run = editor.run(script, {bank});
    // EXPECT and not ASSERT: the function returns a string, and ASSERT can only be used where
    // nothing is returned.
    EXPECT_TRUE(run.linesOf("script").empty()) << received;
    std::string capture = e2e::readFile(editor.capture);
    // Below 535 bytes the load or the exit's patch is incomplete, and the unsigned subtraction
    // below would wrap. The text returned instead matches no expected hexadecimal, so the caller's
    // comparison fails and shows the size.
    if (capture.size() < 5 + 2 * 265u) return "capture of " + std::to_string(capture.size()) + " bytes";
    // Skips the 270 bytes of the load and leaves off the last 265. A capture of 538 bytes gives
    // the three at 270 to 272, and one of exactly 535 gives "", meaning that nothing passed.
    return korvan::hex(capture.substr(5 + 265, capture.size() - 5 - 2 * 265));
}

// The preset number decides the channel: 5 gives status bytes ending in 1, 130 gives ones ending
// in 9. The thru keeps the upper half of a channel status and replaces the lower, so 90 becomes 99
// under preset 130.
TEST(MidiThru, channel_messages_move_to_the_destination_channel_program_changes_stay_and_system_messages_pass) {
    struct Case {
        const char* received;  // midiin steps, comma-separated
        int preset;
        // Empty where the message must stay behind.
        const char* sent;
    } cases[] = {
        {"90 3C 64", 5, "91 3C 64"},
        {"90 3C 64", 130, "99 3C 64"},
        {"9F 3C 64,8F 3C 00", 5, "91 3C 64 81 3C 00"},
        {"C0 05", 5, ""},
        {"C3 05,90 3C 64", 130, "99 3C 64"},
        {"B0 01 40,E4 12 34,D0 40,A0 3C 10", 5, "B1 01 40 E1 12 34 D1 40 A1 3C 10"},
        // Clock, active sensing, song position and a lone stop carry no channel: they pass as they are.
        {"F8,FE,F2 10 20,FC", 5, "F8 FE F2 10 20 FC"},
        {"F8,FE", 130, "F8 FE"},
    };
    for (const Case& c : cases) EXPECT_EQ(passed(c.received, c.preset), c.sent) << c.received << " " << c.preset;
}

// The input as a byte stream: only whole messages pass, whatever pieces the device hands over.
TEST(MidiThru, only_whole_messages_pass_system_exclusive_ends_at_a_status_and_real_time_bytes_pass_alone) {
    // midibytes instead of midiin, because many of these pieces are fragments or several messages
    // at once. The expected bytes are written for preset 5.
    for (const thru::Case& c : thru::streamCases)
        EXPECT_EQ(passed(c.received, 5, "midibytes"), c.sent) << c.received;
}

// The same note is played before and after the second load; only its status byte may differ, 91
// and then 99.
TEST(MidiThru, a_load_moves_the_thru_to_the_new_patchs_channel_at_once) {
    Editor editor;
    editor.devices += inputDevice;
    std::string bank = editor.bank("two.cbk", {"--count", "2", "--preset", "0=5", "--preset", "1=130"});
    // Row 1 of list 101 is the second patch, since rows count from 0.
    e2e::Run run = editor.run(std::string(chooseInput) + "\n" + korvan::chooseOutput +
                                  "\ndialog Load Patch: push 1\nmidiin 90 3C 64\ncommand 106\n"
                                  "dialog Load Patch: select 101 1; push 1\nmidiin 90 3C 64\n",
                              {bank});
    std::string first = korvan::record(bank, 0), second = korvan::record(bank, 1);
    // The first patch goes out again before the second one's program change. Preset 130 is 128 +
    // 2, hence program 02 on the channel of C9.
    std::string expected = korvan::bytes("C1 05 B1 07 7F") + first + korvan::bytes("91 3C 64") + first +
                           korvan::bytes("C9 02 B9 07 7F") + second + korvan::bytes("99 3C 64") + second;
    EXPECT_EQ(korvan::hex(e2e::readFile(editor.capture)), korvan::hex(expected));
}

TEST(MidiThru, works_while_the_staff_is_hidden) {
    Editor editor;
    editor.devices += inputDevice;
    // Written before the run, because the staff has to be hidden from the start.
    e2e::writeFile(editor.sandbox.windir + "/korvan.ini", "[staff]\nopen=0\n");
    std::string bank = editor.bank("one.cbk", {"--count", "1", "--preset", "0=5"});
    e2e::Run run = editor.run(std::string(chooseInput) + "\n" + korvan::chooseOutput +
                                  "\nstate korvanTest\nmidiin 90 3C 64\n",
                              {bank});
    // Stays false if the state step reports no window line, so a missing report fails the test
    // too.
    bool hidden = false;
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 9 && f[1] == "korvanTest" && f[2] == "window") hidden = f[8] == "hidden";
    }
    EXPECT_TRUE(hidden);
    std::string patch = korvan::record(bank, 0);
    EXPECT_EQ(korvan::hex(e2e::readFile(editor.capture)),
              korvan::hex(korvan::bytes("C1 05 B1 07 7F") + patch + korvan::bytes("91 3C 64") + patch));
}

TEST(MidiIn, the_choice_preselects_the_creative_port_is_written_at_once_and_no_device_means_no_message) {
    Editor editor;
    // The expected input stands between two others, so choosing simply the first or the last row
    // would not pass.
    editor.devices += "in 1 7 \"Other\"\n" + inputDevice + "in 3 9 \"Last\"\n";
    std::string bank = editor.bank("one.cbk", {"--count", "1"});
    // Save Settings on Exit off: only the dialog writes the choice.
    e2e::Run run = editor.run(std::string("dialog Midi In Configuration: state; push 1\n") + korvan::chooseOutput +
                                  "\ncommand 122\n",
                              {bank});
    bool highlighted = false;
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        // The last field is the list's selected row; row 1 is Virtual Keys.
        if (f.size() >= 7 && f[2] == "control" && f[3] == "101") highlighted = f.back() == "1";
    }
    EXPECT_TRUE(highlighted);
    std::string ini = e2e::readFile(editor.sandbox.windir + "/korvan.ini");
    EXPECT_NE(ini.find("midiin=202"), std::string::npos) << ini;
    // Shows that command 122 took effect, so midiin=202 cannot come from saving at exit.
    EXPECT_NE(ini.find("savesettings=0"), std::string::npos) << ini;

    // Here no input line is added, so there is nothing to choose from.
    Editor without;
    std::string other = without.bank("one.cbk", {"--count", "1"});
    e2e::Run quiet = without.run(std::string(korvan::chooseOutput) + "\n", {other});
    EXPECT_FALSE(quiet.has("dialog\tMidi In Configuration"));
    EXPECT_TRUE(quiet.linesOf("msgbox").empty());
    EXPECT_TRUE(quiet.linesOf("beep").empty());
}

// The dialogs that a run showed, in order.
std::vector<std::string> dialogs(const e2e::Run& run) {
    // at(1) throws on a line without a title instead of reading past the fields.
    std::vector<std::string> out;
    for (const auto& line : run.linesOf("dialog")) out.push_back(e2e::fields(line).at(1));
    return out;
}

TEST(MidiConfiguration, cancelling_both_choices_reopens_the_devices_chosen_before) {
    Editor editor;
    editor.devices += inputDevice;
    std::string bank = editor.bank("one.cbk", {"--count", "1", "--preset", "0=5"});
    // A dialog whose steps leave it open is cancelled.
    e2e::Run run = editor.run(std::string(chooseInput) + "\n" + korvan::chooseOutput +
                                  "\ncommand 7\ndialog Midi In Configuration: state\n"
                                  "dialog Midi Out Configuration: state\nmidiin 90 3C 64\n",
                              {bank});
    EXPECT_EQ(dialogs(run), (std::vector<std::string>{"Midi In Configuration", "Midi Out Configuration",
                                                       "Midi In Configuration", "Midi Out Configuration"}));
    std::string patch = korvan::record(bank, 0);
    // One patch from the load and one from the exit: reopening the same output sends none, and the
    // note shows that the input is open again.
    EXPECT_EQ(korvan::hex(e2e::readFile(editor.capture)),
              korvan::hex(korvan::bytes("C1 05 B1 07 7F") + patch + korvan::bytes("91 3C 64") + patch));
}

TEST(MidiConfiguration, a_kind_never_chosen_before_asks_a_second_time_and_a_device_that_fails_gives_the_old_back) {
    Editor editor;
    // noopen makes this input listed but impossible to open.
    editor.devices += inputDevice + "in 2 203 \"Broken Keys\" noopen\n";
    std::string bank = editor.bank("one.cbk", {"--count", "1"});
    // No input at the start; in MIDI Configuration the input is cancelled (asked again, cancelled again)
    // and the output keeps its device.
    e2e::Run never = editor.run(std::string("dialog Midi In Configuration: state\n") + korvan::chooseOutput +
                                    "\ncommand 7\ndialog Midi In Configuration: state\n"
                                    "dialog Midi Out Configuration: state\ndialog Midi In Configuration: state\n",
                                {bank});
    // The input is asked for again only after the output's dialog. The output was chosen at the
    // start, so its cancelling brings no second question.
    EXPECT_EQ(dialogs(never), (std::vector<std::string>{"Midi In Configuration", "Midi Out Configuration",
                                                         "Midi In Configuration", "Midi Out Configuration",
                                                         "Midi In Configuration"}));

    // The broken input chosen: a beep, and the input chosen before is opened again.
    Editor broken;
    // A separate editor, because this part needs an input chosen earlier to fall back on.
    broken.devices += inputDevice + "in 2 203 \"Broken Keys\" noopen\n";
    std::string one = broken.bank("one.cbk", {"--count", "1", "--preset", "0=5"});
    e2e::Run run = broken.run(std::string(chooseInput) + "\n" + korvan::chooseOutput +
                                  "\ncommand 7\ndialog Midi In Configuration: select 101 1; push 1\n"
                                  "dialog Midi Out Configuration: state\nmidiin 90 3C 64\n",
                              {one});
    // The failure is reported once, by sound.
    EXPECT_EQ(run.linesOf("beep").size(), 1u);
    std::string patch = korvan::record(one, 0);
    // The note still arrives, through the input that was open before the failed choice.
    EXPECT_EQ(korvan::hex(e2e::readFile(broken.capture)),
              korvan::hex(korvan::bytes("C1 05 B1 07 7F") + patch + korvan::bytes("91 3C 64") + patch));
}

}  // namespace
