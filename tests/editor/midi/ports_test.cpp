// MIDI ports that go away while the editor runs and come back: one message a loss, nothing sent or passed
// while the port is gone, the same port used again on its return with the working patch sent to it; the
// editor runs on throughout. Virtual devices unplugged through their presence file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "korvan_e2e.h"
#include "panels_e2e.h"

using korvan::Editor;

namespace {

const char* const chooseInput = "dialog Midi In Configuration: push 1";
const char* const loaded = "title\tZantraKorvan\tZantra Korvan - ";
const char* const outputGone =
    "MIDI output device is gone! Korvan goes on without it and uses it again when it is back.";
const char* const inputGone = "MIDI input device is gone! Korvan goes on without it and uses it again when it is back.";

std::string goneLine(const char* text) { return std::string("msgbox\tZantra Korvan\t") + text; }

// Until the load's program change, volume and patch are in the capture, so that unplugging comes after them.
void waitForLoad(const std::string& capture) {
    for (int i = 0; i < 2000 && e2e::readFile(capture).size() < 5 + 265u; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST(MidiPorts, an_output_unplugged_and_plugged_back_gets_the_patch_edited_meanwhile) {
    Editor editor;
    std::string plug = editor.sandbox.path("synth-plugged");
    e2e::writeFile(plug, "");
    editor.devices = korvan::outputDevice("Virtual Wave Blaster", editor.capture, 2, 201, "present=" + plug);
    std::string bank = editor.bank("one.cbk", {"--count", "1", "--preset", "0=5", "--param", "0:61=100"});
    bool sawGone = false, sawEdit = false;
    // The edit comes while the output is gone; the state step after it says when to plug the output back.
    e2e::Run run = editor.runWith(std::string(korvan::chooseOutput) +
                                      "\nkey F6\nwait 1500\nscroll \"Sampled Sources\" 108 linedown\n"
                                      "state korvanTest\nwait 1500\nno\n",
                                  {bank}, loaded, [&] {
                                      waitForLoad(editor.capture);
                                      std::remove(plug.c_str());
                                      sawGone = editor.waitForLine(goneLine(outputGone));
                                      sawEdit = editor.waitForLine("state\tkorvanTest");
                                      e2e::writeFile(plug, "");
                                  });
    EXPECT_TRUE(sawGone);
    EXPECT_TRUE(sawEdit);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(korvan::messages(run),
              (std::vector<std::string>{outputGone, "Patch has changed. Do you want to save the changes?"}));
    std::string record = korvan::record(bank, 0);
    std::string program = korvan::bytes("C1 05 B1 07 7F");
    std::string capture = e2e::readFile(editor.capture);
    // The load, nothing while gone, the program and the edited patch on return, the bank's patch at the end.
    ASSERT_EQ(capture.size(), 2 * (5 + 265u) + 265u) << korvan::hex(capture);
    EXPECT_EQ(korvan::hex(capture.substr(0, 270)), korvan::hex(program + record));
    EXPECT_EQ(korvan::hex(capture.substr(270, 5)), korvan::hex(program));
    EXPECT_EQ(panels::changedOffsets(record, capture.substr(275, 265)), (std::vector<int>{61}));
    EXPECT_EQ(capture[275 + 61], 101);
    EXPECT_EQ(korvan::hex(capture.substr(540)), korvan::hex(record));
}

TEST(MidiPorts, an_input_unplugged_passes_nothing_and_plugged_back_passes_thru_again) {
    Editor editor;
    std::string plug = editor.sandbox.path("keys-plugged");
    e2e::writeFile(plug, "");
    editor.devices += "in 2 202 \"Virtual Keys\" present=" + plug + "\n";
    std::string bank = editor.bank("one.cbk", {"--count", "1", "--preset", "0=5"});
    bool sawGone = false, sawStep = false;
    e2e::Run run = editor.runWith(std::string(chooseInput) + "\n" + korvan::chooseOutput +
                                      "\nwait 1500\nmidiin 90 3E 64\nstate korvanTest\nwait 1500\nmidiin 90 40 64\n",
                                  {bank}, loaded, [&] {
                                      waitForLoad(editor.capture);
                                      std::remove(plug.c_str());
                                      sawGone = editor.waitForLine(goneLine(inputGone));
                                      sawStep = editor.waitForLine("state\tkorvanTest");
                                      e2e::writeFile(plug, "");
                                  });
    EXPECT_TRUE(sawGone);
    EXPECT_TRUE(sawStep);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(korvan::messages(run), (std::vector<std::string>{inputGone}));
    for (const auto& line : run.linesOf("script"))
        if (line.find("no answer for the message box") == std::string::npos) ADD_FAILURE() << line;
    std::string record = korvan::record(bank, 0);
    // The input's return sends nothing of its own: the patch is where it was.
    EXPECT_EQ(korvan::hex(e2e::readFile(editor.capture)),
              korvan::hex(korvan::bytes("C1 05 B1 07 7F") + record + korvan::bytes("91 40 64") + record));
}

}  // namespace
