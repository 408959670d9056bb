// The transmission of the patch in-process, on a virtual output: after every reopening of the output, and
// never cut into by a channel message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e.h"
#include "midi/midiout.h"
#include "patch/patch.h"
#include "shell/editmenu.h"

namespace {

// The layer reads the device file once per process, so all tests share one sandbox and one capture.
struct VirtualOutput : ::testing::Test {
    static e2e::Sandbox* sandbox;
    static std::string capture;
    unsigned char patch[PATCH_SIZE] = {0xF0, 0x18, 0x04, 0x00, 0x01, 0x05, 0x00};

    static void SetUpTestSuite() {
        sandbox = new e2e::Sandbox;
        capture = sandbox->path("capture.mid");
        std::ofstream(sandbox->path("devices.txt"))
            << "out 2 201 \"Virtual Wave Blaster\" capture=" << capture << " rate=31250\n";
        setenv("ZANTRA_MIDI", sandbox->path("devices.txt").c_str(), 1);
        setenv("ZANTRA_RUNTIME", sandbox->runtime.c_str(), 1);
    }
    static void TearDownTestSuite() { delete sandbox; }

    void SetUp() override {
        e2e::writeFile(capture, "");
        patch[PATCH_SIZE - 1] = 0xF7;
        workingPatch = patch;
        // The shell's listener, as the main window sets it: an edit is sent.
        setEditListener(noteEdit);
        ASSERT_EQ(allocateTransmissionBuffer(), 0);
        midiout = 201;
    }
    void TearDown() override {
        freeTransmissionBuffer();
        closeMidiOutput();
        setEditListener(nullptr);
        workingPatch = nullptr;
    }
    std::string patchBytes() const { return std::string((const char*)patch, PATCH_SIZE); }
};

TEST_F(VirtualOutput, the_patch_goes_out_after_every_reopening_of_the_output) {
    std::string expected;
    for (int opening = 0; opening < 3; ++opening) {
        ASSERT_EQ(openMidiOutput(nullptr), 0);
        setParam(PARAM_OFFSET(10), (short)opening);
        expected += patchBytes();
        closeMidiOutput();
    }
    EXPECT_EQ(e2e::readFile(capture), expected);
}

TEST_F(VirtualOutput, a_channel_message_waits_until_the_patch_is_out) {
    ASSERT_EQ(openMidiOutput(nullptr), 0);
    sendPatch();
    sendProgram();
    noteOn(60);
    noteOff(60);
    closeMidiOutput();
    std::string expected = patchBytes() + std::string("\xC1\x05\xB1\x07\x7F\x91\x3C\x7F\x81\x3C\x00", 11);
    EXPECT_EQ(e2e::readFile(capture), expected);
}

e2e::Sandbox* VirtualOutput::sandbox;
std::string VirtualOutput::capture;

}  // namespace
