// A MIDI output on a real JACK server whose client goes and comes back: Korvan says so once, runs on, and
// sends the program and the working patch to the returning client's port.
#include <gtest/gtest.h>

#include <memory>

#include "jack_support.h"
#include "korvan_e2e.h"

namespace {

using namespace std::chrono_literals;

// Arrivals are summed and not counted, because the test does not depend on how the server splits
// the bytes.
size_t bytesOf(const std::vector<jacktest::Arrival>& arrivals) {
    size_t total = 0;
    for (const auto& a : arrivals) total += a.bytes.size();
    return total;
}

jacktest::Bytes joined(const std::vector<jacktest::Arrival>& arrivals) {
    jacktest::Bytes all;
    for (const auto& a : arrivals) all.insert(all.end(), a.bytes.begin(), a.bytes.end());
    return all;
}

TEST(MidiPortsJack, a_jack_client_that_goes_and_comes_back_gets_the_working_patch_again) {
    jacktest::Server server;
    ASSERT_TRUE(server.running());
    // The client is there before the editor starts, so that its port can be found among the
    // system's devices. The pointer lets the test end the client and create it anew during the
    // run.
    auto synth = std::make_unique<jacktest::Client>("synth", std::vector<std::string>{"in"}, false);
    ASSERT_TRUE(synth->ok());
    korvan::Editor editor;
    editor.devices.clear();  // the system's devices: the client's port
    std::string bank = editor.bank("one.cbk", {"--count", "1", "--preset", "0=5"});
    std::vector<jacktest::Arrival> atLoad, onReturn;
    bool sawGone = false;
    // The script only waits, which keeps the editor alive while the function passed along acts on
    // the client once the main window has its title. The results are stored and checked after the
    // run.
    e2e::Run run = editor.runWith(std::string(korvan::chooseOutput) + "\nwait 5000\n", {bank},
                                  "title\tZantraKorvan\tZantra Korvan - ", [&] {
                                      atLoad = synth->collect(5 + 265, 5s);
                                      synth.reset();
                                      // The new client is created only after the message, so the
                                      // loss has been noticed before the port is back. Its client
                                      // and port names are the same as before.
                                      sawGone = editor.waitForLine("msgbox\tZantra Korvan\tMIDI output device is gone!");
                                      synth = std::make_unique<jacktest::Client>("synth", std::vector<std::string>{"in"}, false);
                                      if (synth->ok()) onReturn = synth->collect(5 + 265, 5s);
                                  });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(sawGone);
    EXPECT_EQ(korvan::messages(run).size(), 1u);
    EXPECT_EQ(bytesOf(atLoad), 5 + 265u);
    // The returning client gets the five bytes of program and volume too, not just the patch. If
    // it could not be created, onReturn is empty and the test stops here.
    ASSERT_EQ(bytesOf(onReturn), 5 + 265u);
    std::string expected = korvan::bytes("C1 05 B1 07 7F") + korvan::record(bank, 0);
    EXPECT_EQ(joined(onReturn), jacktest::Bytes(expected.begin(), expected.end()));
}

}  // namespace
