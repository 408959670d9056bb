// Controllers mapped to parameters end to end through midiin steps: Learn, the values scaled per kind of
// parameter, everything unmapped passed thru unchanged, the mappings kept across a restart and removed in
// their window, a fast turn coalesced on the wire and taken back by one undo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korvan_e2e.h"

using korvan::Editor;

namespace {

const char* const chooseInput = "dialog Midi In Configuration: push 1";
const char* const ss = "\"Sampled Sources\"";
const char* const volumeDown = "scroll \"Sampled Sources\" 108 linedown\n";
const int volume = 61;  // Source 1 Volume

// The patches in a capture, in order (each 265-byte preset-data message).
std::vector<std::string> patchesIn(const std::string& capture) {
    std::vector<std::string> patches;
    for (size_t i = 0; i + 265 <= capture.size(); ++i) {
        if (capture.compare(i, 5, korvan::bytes("F0 18 04 00 01")) != 0 || (unsigned char)capture[i + 264] != 0xF7)
            continue;
        patches.push_back(capture.substr(i, 265));
        i += 264;
    }
    return patches;
}

std::string valueAt(const std::string& patch, int offset) { return korvan::hex(patch.substr(offset, 2)); }

struct Keys {
    Editor editor;
    std::string bank;
    explicit Keys(const std::string& options = "") {
        editor.devices = korvan::outputDevice("Virtual Wave Blaster", editor.capture, 2, 201, options) +
                         "in 2 202 \"Virtual Keys\"\n";
        bank = editor.bank("one.cbk", {"--count", "1", "--preset", "0=5", "--param", "0:61=100"});
    }
    e2e::Run run(const std::string& steps) {
        return editor.run(std::string(chooseInput) + "\n" + korvan::chooseOutput + "\n" + steps + "no\n", {bank});
    }
};

TEST(Controllers, a_learned_controller_sets_its_parameter_scaled_over_its_range) {
    struct Case {
        std::string touch;     // the panel control used last
        int offset;
        const char* values;    // the controller's values, each one changing the parameter
        const char* expected;  // the parameter's two bytes after each
    } cases[] = {
        {volumeDown, volume, "00 40 7F", "00 00,40 00,7F 00"},                             // a number, 0 to 127
        {std::string("scroll ") + ss + " 109 linedown\n", 63, "00 40 7F", "79 7F,00 00,07 00"},  // pan, -7 to 7
        {std::string("check ") + ss + " 103\n", 87, "00 7F 00", "00 00,01 00,00 00"},         // a check box
        {std::string("select ") + ss + " 104 5\n", 53, "00 40 7F", "00 0A,01 0B,7F 0B"},      // the sample list
    };
    for (const Case& c : cases) {
        Keys setup;
        std::string steps = "key F6\n" + c.touch + "key Ctrl+R\nmidiin B0 4A 00\n";
        std::string values = c.values;
        // Each value given the time to reach the wire: a value that comes while the one before is still on
        // its way waits, and a newer one would take its place.
        for (size_t at = 0; at < values.size(); at += 3) steps += "midiin B0 4A " + values.substr(at, 2) + "\nwait 200\n";
        setup.run(steps);
        std::vector<std::string> patches = patchesIn(e2e::readFile(setup.editor.capture));
        // The load, the panel's edit, one patch a value, the bank's patch at exit.
        ASSERT_EQ(patches.size(), 6u) << c.touch;
        std::string got;
        for (size_t i = 2; i < 5; ++i) got += (got.empty() ? "" : ",") + valueAt(patches[i], c.offset);
        EXPECT_EQ(got, c.expected) << c.touch;
    }
}

TEST(Controllers, unmapped_messages_pass_thru_unchanged_and_mappings_are_kept_across_a_restart) {
    Keys setup;
    std::string record = korvan::record(setup.bank, 0);
    e2e::Run first = setup.run(std::string("key F6\n") + volumeDown +
                               "key Ctrl+R\nstate main\nmidiin B0 4A 20\nmidiin B0 07 64\nmidiin B1 4A 10\n"
                               "midiin 90 3C 64\nmidiin B0 4A 7F\nwait 200\nstate main\n");
    std::string capture = e2e::readFile(setup.editor.capture);
    std::vector<std::string> patches = patchesIn(capture);
    ASSERT_EQ(patches.size(), 4u);  // the load, the panel's edit, the controller's value, the bank's at exit
    EXPECT_EQ(valueAt(patches[2], volume), "7F 00");
    // The learned controller went nowhere; another controller, another channel and a note passed through.
    std::string between = capture.substr(5 + 265 + 265, capture.size() - (5 + 4 * 265));
    EXPECT_EQ(korvan::hex(between), "B1 07 64 B1 4A 10 91 3C 64");
    std::vector<std::string> learnChecks;
    for (const auto& line : first.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 6 && f[1] == "main" && f[2] == "menu" && f[3] == "220") learnChecks.push_back(f[5]);
    }
    EXPECT_EQ(learnChecks, (std::vector<std::string>{"checked", "unchecked"}));
    auto settings = korvan::readSettings(setup.editor.sandbox.windir + "/korvan.ini");
    EXPECT_EQ(settings["controllers/mappings"], "1");
    EXPECT_EQ(settings["controllers/mapping1"], "1 74 61");

    // Started again: the mapping works at once; Remove in its window takes it away, and then the
    // controller passes thru.
    size_t before = capture.size();
    // The devices are the settings file's now: no choice dialog.
    e2e::Run again = setup.editor.run("midiin B0 4A 00\nwait 200\ncommand 221\n"
                                      "dialog Controller Mappings: select 101 0; push 102; push 1\n"
                                      "midiin B0 4A 10\nno\n",
                                      {setup.bank});
    std::string added = e2e::readFile(setup.editor.capture).substr(before);
    std::vector<std::string> later = patchesIn(added);
    ASSERT_EQ(later.size(), 3u);
    EXPECT_EQ(valueAt(later[1], volume), "00 00");
    EXPECT_EQ(korvan::hex(added.substr(5 + 2 * 265, 3)), "B1 4A 10");
    EXPECT_EQ(again.exitCode, 0);
    settings = korvan::readSettings(setup.editor.sandbox.windir + "/korvan.ini");
    EXPECT_EQ(settings["controllers/mappings"], "0");
}

TEST(Controllers, a_fast_turn_is_coalesced_on_the_wire_ends_on_its_last_value_and_is_one_undo_step) {
    Keys setup("rate=31250");
    // A hundred changes handed over at once, as a port's driver does with a burst.
    std::string turn = "midibytes";
    for (int value = 0; value < 100; ++value) {
        char message[16];
        snprintf(message, sizeof message, " B0 4A %02X", value);
        turn += message;
    }
    turn += "\n";
    e2e::Run run = setup.run(std::string("key F6\n") + volumeDown + "key Ctrl+R\nmidiin B0 4A 00\n" + turn +
                             "wait 300\nkey Ctrl+Z\n");
    std::vector<std::string> patches = patchesIn(e2e::readFile(setup.editor.capture));
    // The load, the panel's edit, the turn, the undo, the bank's patch at exit.
    ASSERT_GE(patches.size(), 5u);
    size_t turnPatches = patches.size() - 4;
    EXPECT_LE(turnPatches, 3u);
    EXPECT_EQ(valueAt(patches[patches.size() - 3], volume), "63 00");
    EXPECT_EQ(patches[patches.size() - 2], patches[1]);
    EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
