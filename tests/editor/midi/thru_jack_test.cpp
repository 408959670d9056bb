// Korvan on a real JACK server: what a JACK client sends into Korvan's input port comes out of Korvan's
// output port on the destination channel, whole messages only; edits in a row reach the client as whole
// patches, in order.
#include <gtest/gtest.h>

#include "jack_support.h"
#include "korvan_e2e.h"
#include "thru_cases.h"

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

// The table of input streams, one JACK event a piece, every case followed by a fence (a Song Select: a
// whole message that passes as it is and ends running status) that splits what comes out into the cases'
// parts, all in one run of the editor.
TEST(MidiThruJack, only_whole_messages_pass_system_exclusive_ends_at_a_status_and_real_time_bytes_pass_alone) {
    const jacktest::Bytes fence = {0xF3, 0x7F};
    const std::string fenceOut = "F3 7F";
    jacktest::Server server;
    ASSERT_TRUE(server.running());
    jacktest::Client keys{"keys", {"in"}, true};
    ASSERT_TRUE(keys.ok());
    korvan::Editor editor;
    editor.devices.clear();
    std::string bank = editor.bank("one.cbk", {"--count", "1", "--preset", "0=5"});
    std::vector<std::string> expected;
    size_t expectedBytes = 0;
    for (const thru::Case& c : thru::streamCases) {
        expected.push_back(c.sent);
        expectedBytes += korvan::bytes(c.sent).size() + fence.size();
    }
    std::vector<jacktest::Arrival> thru;
    e2e::Run run = editor.runWith(
        std::string("dialog Midi In Configuration: push 1\n") + korvan::chooseOutput + "\nwait 4000\n", {bank},
        "title\tZantraKorvan\tZantra Korvan - ", [&] {
            keys.collect(5 + 265, 5s);
            for (const thru::Case& c : thru::streamCases) {
                std::string pieces = c.received;
                for (size_t start = 0; start < pieces.size();) {
                    size_t end = std::min(pieces.find(',', start), pieces.size());
                    std::string piece = korvan::bytes(pieces.substr(start, end - start));
                    keys.send(jacktest::Bytes(piece.begin(), piece.end()));
                    start = end + 1;
                }
                keys.send(fence);
            }
            thru = keys.collect(expectedBytes, 5s);
        });
    EXPECT_EQ(run.exitCode, 0);
    std::string out;
    for (const auto& a : thru) out += std::string(a.bytes.begin(), a.bytes.end());
    std::vector<std::string> parts;
    std::string text = korvan::hex(out);
    for (size_t start = 0; start <= text.size();) {
        size_t at = text.find(fenceOut, start);
        if (at == std::string::npos) {
            if (start < text.size()) parts.push_back(text.substr(start) + " (no fence)");
            break;
        }
        std::string part = text.substr(start, at - start);
        while (!part.empty() && part.back() == ' ') part.pop_back();
        parts.push_back(part);
        start = at + fenceOut.size() + 1;
    }
    EXPECT_EQ(parts, expected);
}

// Each edit waits for the patch before it to be out and then hands its own over: the client sees the
// program change, the volume, the loaded patch and one whole patch for each step of the Volume bar, in
// the order of the steps, with nothing between them.
TEST(MidiOutputJack, edits_in_a_row_arrive_as_whole_patches_in_their_order) {
    jacktest::Server server;
    ASSERT_TRUE(server.running());
    jacktest::Client synth{"synth", {"in"}, false};
    ASSERT_TRUE(synth.ok());
    korvan::Editor editor;
    editor.devices.clear();
    std::string bank = editor.bank("one.cbk", {"--count", "1", "--preset", "0=5", "--param", "0:61=90"});
    const std::vector<int> volumes = {91, 92, 93, 92, 91, 90, 91};
    std::string steps = std::string(korvan::chooseOutput) + "\ncommand 110\n";
    for (size_t i = 0; i < volumes.size(); ++i)
        steps += std::string("scroll \"Sampled Sources\" 108 ") +
                 (i == 0 || volumes[i] > volumes[i - 1] ? "linedown" : "lineup") + "\n";
    steps += "wait 500\nno\n";
    std::vector<jacktest::Arrival> arrived;
    const size_t total = 2 + 3 + (1 + volumes.size()) * 265;
    e2e::Run run = editor.runWith(steps, {bank}, "title\tZantraKorvan\tZantra Korvan - ",
                                  [&] { arrived = synth.collect(total, 10s); });
    EXPECT_EQ(run.exitCode, 0);
    for (const std::string& line : run.linesOf("script")) ADD_FAILURE() << line;

    std::string record = korvan::record(bank, 0);
    jacktest::Bytes loaded(record.begin(), record.end());
    auto text = [](const jacktest::Bytes& bytes) { return korvan::hex(std::string(bytes.begin(), bytes.end())); };
    std::vector<std::string> expected = {"C1 05", "B1 07 7F", text(loaded)};
    for (int volume : volumes) {
        jacktest::Bytes patch = loaded;
        patch[61] = volume & 0x7F;
        patch[62] = (volume >> 7) & 0x7F;
        expected.push_back(text(patch));
    }
    std::vector<std::string> messages;
    for (const auto& a : arrived) messages.push_back(text(a.bytes));
    EXPECT_EQ(messages, expected);
}

}  // namespace
