// The bytes the editor sends: program change and volume on the destination channel, then the whole patch.
#include <gtest/gtest.h>

#include "korvan_e2e.h"

using korvan::Editor;

namespace {

// Presets 127 and 128 are the two sides of the channel's switch. Up to 127 the preset number is
// the program on the test channel; from 128 the program is the preset less 128 on channel 10, so
// 191 gives 63, which is 3F. The volume message follows on the same channel.
TEST(MidiOut, a_load_sends_program_change_volume_and_patch_and_the_exit_sends_the_patch_again) {
    struct Case {
        int preset;
        const char* program;
    } cases[] = {
        {127, "C1 7F B1 07 7F"},  // test channel 1 is MIDI channel 2
        {128, "C9 00 B9 07 7F"},  // presets from 128 sound on MIDI channel 10
        {191, "C9 3F B9 07 7F"},
        {0, "C1 00 B1 07 7F"},
    };
    for (const Case& c : cases) {
        Editor editor;
        std::string bank = editor.bank("one.cbk", {"--count", "1", "--preset", "0=" + std::to_string(c.preset)});
        e2e::Run run = editor.run(korvan::chooseOutput, {bank});
        EXPECT_EQ(run.exitCode, 0);
        std::string patch = korvan::record(bank, 0);
        // The patch is expected twice in a row, with no second program change before the exit's
        // copy. Comparing hexadecimal text keeps a failure readable.
        EXPECT_EQ(korvan::hex(e2e::readFile(editor.capture)), korvan::hex(korvan::bytes(c.program) + patch + patch))
            << c.preset;
    }
}

TEST(MidiOut, loading_a_second_patch_first_restores_the_first_as_loaded) {
    Editor editor;
    std::string bank = editor.bank("two.cbk", {"--count", "2", "--preset", "0=10", "--preset", "1=140"});
    std::string script = std::string(korvan::chooseOutput) +
                         "\ndialog Load Patch: push 1\ncommand 106\ndialog Load Patch: select 101 1; push 1\n";
    e2e::Run run = editor.run(script, {bank});
    std::string first = korvan::record(bank, 0), second = korvan::record(bank, 1);
    // The first patch goes out at its load and again before the second replaces it; the second
    // goes out at its load and at the exit. Only loads carry program change and volume. Preset 10
    // is program 0A, and 140 is 12 on channel 10, so C9 0C.
    std::string expected = korvan::bytes("C1 0A B1 07 7F") + first + first + korvan::bytes("C9 0C B9 07 7F") + second + second;
    EXPECT_EQ(korvan::hex(e2e::readFile(editor.capture)), korvan::hex(expected));
}

TEST(MidiOut, a_device_that_cannot_write_is_reported_once_and_the_editor_goes_on) {
    for (const char* options : {"", "rate=31250"}) {
        Editor editor;
        // On Linux /dev/full opens normally and refuses each write for lack of space, so the
        // device opens and only the sending fails. The second round repeats this with a rate
        // option set on the device.
        editor.devices = korvan::outputDevice("Virtual Wave Blaster", "/dev/full", 2, 201, options);
        std::string bank = editor.bank("two.cbk", {"--count", "2"});
        // Two loads and the exit: program changes, volumes and patches, every one of them failing.
        std::string script = std::string(korvan::chooseOutput) +
                             "\ndialog Load Patch: push 1\nok\ncommand 106\ndialog Load Patch: select 101 1; push 1\n";
        // The script holds a single "ok" for the one message expected; a second box would find no
        // answer there.
        e2e::Run run = editor.run(script, {bank});
        EXPECT_EQ(run.exitCode, 0) << options;
        EXPECT_TRUE(run.linesOf("script").empty()) << options;
        EXPECT_EQ(korvan::messages(run),
                  std::vector<std::string>{"Unable to send to MIDI output device! Changes will not be heard!"})
            << options;
        EXPECT_EQ(run.linesOf("beep"), std::vector<std::string>{"beep\thand"}) << options;
        // Two titles mean that both loads were completed in spite of the failed sends.
        EXPECT_EQ(korvan::titles(run).size(), 2u) << options;
    }
}

}  // namespace
