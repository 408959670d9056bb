// The MIDI service end to end: a program of the layer under a script, its notifications through the real
// message queue, the script's midiin step, and a MIDI file played by the sequencer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../demo_log.h"
#include "e2e.h"
#include "smf_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Echo {
    e2e::Run run;
    std::vector<std::string> log;
    Bytes capture;
};

Echo runEcho(const e2e::Sandbox& sandbox, const std::string& script, const std::string& devices,
             std::vector<std::string> args = {}) {
    e2e::Options options;
    options.script = script;
    options.midiDevices = devices;
    options.args = std::move(args);
    options.env["MIDIECHO_LOG"] = sandbox.path("echo.log");
    Echo echo;
    echo.run = e2e::run(sandbox, "midiecho", options);
    echo.log = logLines(e2e::readFile(sandbox.path("echo.log")));
    std::string capture = e2e::readFile(sandbox.path("synth.bin"));
    echo.capture.assign(capture.begin(), capture.end());
    return echo;
}

std::string devices(const e2e::Sandbox& sandbox, bool withInput = true) {
    std::string text = "out 2 201 \"Synth\" capture=" + sandbox.path("synth.bin") + "\n";
    if (withInput) text += "in 2 202 \"Keys\"\n";
    return text;
}

TEST(MidiEndToEnd, midiin_arrives_as_mim_data_through_the_queue_and_goes_out_again) {
    e2e::Sandbox sandbox;
    Echo echo = runEcho(sandbox, "midiin 90 3C 64\nmidiin c0 05\nmidiin F8\nwait 50\n", devices(sandbox));
    EXPECT_EQ(echo.run.exitCode, 0) << echo.run.standardError;
    // The open notifications were posted during WinMain and arrive once the loop runs.
    std::vector<std::string> expected = {"open in 0 out 0", "opened in",      "opened out",
                                         "data in 643c90",  "data in 0005c0", "data in 0000f8"};
    EXPECT_EQ(echo.log, expected);
    EXPECT_EQ(echo.capture, (Bytes{0x90, 0x3C, 0x64, 0xC0, 0x05, 0xF8}));
    EXPECT_TRUE(echo.run.linesOf("script").empty());
}

TEST(MidiEndToEnd, a_malformed_midiin_or_one_without_an_open_input_is_a_script_line) {
    e2e::Sandbox sandbox;
    Echo echo = runEcho(sandbox, "midiin 90 3C\nmidiin 90 3C 80\nmidiin zz\nmidiin F0 01 F7\nmidiin F7\n",
                        devices(sandbox));
    EXPECT_EQ(echo.run.linesOf("script").size(), 5u);
    EXPECT_TRUE(echo.capture.empty());

    e2e::Sandbox without;
    echo = runEcho(without, "midiin 90 3C 64\n", devices(without, false));
    std::vector<std::string> problems = echo.run.linesOf("script");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("no MIDI input device is open"), std::string::npos) << problems[0];
}

// A program still running 10 s after its script is used up ends with 3, but only once the message on
// the wire has ended: the synthesiser never keeps a record cut short.
TEST(MidiEndToEnd, the_scripts_watchdog_lets_the_message_on_the_wire_end_first) {
    e2e::Sandbox sandbox;
    std::string slow = "out 2 201 \"Synth\" capture=" + sandbox.path("synth.bin") + " rate=31250\n";
    Echo echo = runEcho(sandbox, "command 3\n", slow);  // sends on and on, and stays open at the close
    EXPECT_EQ(echo.run.exitCode, 3);
    EXPECT_EQ(echo.run.linesOf("exit"), std::vector<std::string>{"exit\t3"});
    ASSERT_GT(echo.capture.size(), 265u * 10);
    EXPECT_EQ(echo.capture.size() % 265, 0u);
    EXPECT_EQ(echo.capture.back(), 0xF7);
}

TEST(MidiEndToEnd, a_long_message_comes_back_done_to_the_callback_window) {
    e2e::Sandbox sandbox;
    Echo echo = runEcho(sandbox, "command 1\nwait 200\n", devices(sandbox));
    EXPECT_EQ(echo.run.exitCode, 0);
    ASSERT_GE(echo.log.size(), 5u);
    EXPECT_EQ(echo.log[3], "long 0");
    EXPECT_EQ(echo.log[4], "done out header");
    ASSERT_EQ(echo.capture.size(), 265u);
    EXPECT_EQ(echo.capture.front(), 0xF0);
    EXPECT_EQ(echo.capture.back(), 0xF7);
}

TEST(MidiEndToEnd, a_midi_file_plays_on_the_lent_output_and_its_end_reaches_the_window) {
    e2e::Sandbox sandbox;
    Bytes song = smfwriter::twoTrackSong(50000);  // 200 ms
    e2e::writeFile(sandbox.path("song.mid"), std::string(song.begin(), song.end()));
    Echo echo = runEcho(sandbox, "command 2\nwait 600\n", devices(sandbox), {sandbox.path("song.mid")});
    EXPECT_EQ(echo.run.exitCode, 0);
    std::vector<std::string> expected = {"open in 0 out 0", "opened in",      "opened out", "mci open 0", "mci play 0",
                                         "closed out",      "mci notify 1 1", "opened out"};
    EXPECT_EQ(echo.log, expected);
    Bytes played = {0xC1, 0x05, 0x91, 60, 100, 0x81, 60, 0, 0x91, 64, 90, 0x91, 64, 0, 0xB1, 7, 100, 0xE1, 0x00, 0x40};
    EXPECT_EQ(echo.capture, played);
}

}  // namespace
