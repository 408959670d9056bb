// Dorvex through a real JACK server (the dummy driver) to a client of the test's: each upload arrives
// whole, record by record in its order, and a second run right after the first finds the server as the
// first left it, with no client of Dorvex's behind.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../platform/midi/jack_support.h"
#include "e2e.h"

namespace {

using namespace std::chrono_literals;

// The product identifier the layer gives a port name (FNV-1a, 1 to 32767), as korvan.ini stores it.
unsigned productIdentifier(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return 1 + hash % 32767;
}

// The ports of the server's clients whose names begin with prefix.
std::vector<std::string> portsOf(const std::string& prefix) {
    std::vector<std::string> names;
    jack_status_t status{};
    jack_client_t* look = jack_client_open("look", JackNoStartServer, &status);
    if (!look) return {"(no server)"};
    if (const char** found = jack_get_ports(look, ("^" + prefix).c_str(), nullptr, 0)) {
        for (const char** name = found; *name; ++name) names.emplace_back(*name);
        jack_free(found);
    }
    jack_client_close(look);
    return names;
}

TEST(DorvexJack, two_uploads_in_a_row_arrive_whole_and_leave_no_client_behind) {
    jacktest::Server server(128);
    ASSERT_TRUE(server.running()) << "jackd did not start";
    jacktest::Client synth("synth", {"in"}, false);
    ASSERT_TRUE(synth.ok());
    e2e::Sandbox box;
    e2e::writeFile(box.windir + "/korvan.ini",
                   "[configuration]\nmidiout=" + std::to_string(productIdentifier("synth:in")) + "\n");
    // Eight records take 0.68 s on the wire: the progress window shows on the way.
    std::string bank = box.path("bank.cbk");
    e2e::makeBank(bank, {"--demo", "--count", "8"});
    std::string file = e2e::readFile(bank);
    std::vector<std::string> records;
    for (size_t at = 0; at < file.size(); at += 265) records.push_back(file.substr(at, 265));
    ASSERT_EQ(records.size(), 8u);

    for (int run = 1; run <= 2; ++run) {
        e2e::Options options;
        options.args = {bank};
        options.withScript = false;
        e2e::Run ran = e2e::run(box, "dorvex", options);
        EXPECT_EQ(ran.exitCode, 0) << "run " << run << ": " << ran.standardError;
        std::vector<std::string> arrived;
        for (const jacktest::Arrival& a : synth.collect(file.size(), 10s))
            arrived.emplace_back(a.bytes.begin(), a.bytes.end());
        EXPECT_EQ(arrived, records) << "run " << run << "; late cycles so far: " << synth.xruns();
        // The server closes the client of a process that has ended: its port goes with it.
        std::vector<std::string> left = portsOf("zantra-dorvex");
        for (int i = 0; i < 100 && !left.empty(); ++i) {
            std::this_thread::sleep_for(20ms);
            left = portsOf("zantra-dorvex");
        }
        EXPECT_TRUE(left.empty()) << "run " << run << ": " << ::testing::PrintToString(left);
    }
}

}  // namespace
