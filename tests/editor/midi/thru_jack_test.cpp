// The thru on a real JACK server: a note that a JACK client sends into Korvan's input port comes out of
// Korvan's output port on the destination channel.
#include <gtest/gtest.h>

#include "jack_support.h"
#include "korvan_e2e.h"

namespace {

using namespace std::chrono_literals;

TEST(MidiThruJack, a_note_from_a_jack_client_comes_back_on_the_destination_channel) {
    jacktest::Server server;
    ASSERT_TRUE(server.running());
    jacktest::Client keys{"keys", {"in"}, true};
    ASSERT_TRUE(keys.ok());
    korvan::Editor editor;
    editor.devices.clear();  // the system's devices: the client's ports
    std::string bank = editor.bank("one.cbk", {"--count", "1", "--preset", "0=5"});
    std::vector<jacktest::Arrival> patch, note;
    e2e::Run run = editor.runWith(
        std::string("dialog Midi In Configuration: push 1\n") + korvan::chooseOutput + "\nwait 4000\n", {bank},
        "title\tZantraKorvan\tZantra Korvan - ", [&] {
            patch = keys.collect(5 + 265, 5s);  // program change, volume, the patch
            keys.send({0x90, 0x3C, 0x64});
            note = keys.collect(3, 5s);
        });
    EXPECT_EQ(run.exitCode, 0);
    size_t patchBytes = 0;
    for (const auto& a : patch) patchBytes += a.bytes.size();
    EXPECT_EQ(patchBytes, 5 + 265u);
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0].bytes, (jacktest::Bytes{0x91, 0x3C, 0x64}));
}

}  // namespace
