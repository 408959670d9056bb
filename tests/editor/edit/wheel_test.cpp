// The mouse wheel on a panel's scroll bar and on its drop-down lists, end to end: a notch is one edit, one
// patch sent and one step of the history, and undo takes each back.
#include <gtest/gtest.h>

#include "edit_e2e.h"

using korvan::Editor;

namespace {

struct Case {
    const char* what;
    const char* title;  // the panel
    const char* key;    // that opens it
    std::vector<std::string> bankArgs;
    int x, y;  // the control's middle in the panel's client area (a dialog unit is 1.5 pixels)
    int notches;
    int control;
    int shift;  // how far the control's value moves
    const char* step;  // what Undo calls the edit
    int offset;  // where the value is stored, -1: not a plain value
};

int valueOf(const e2e::Run& run, const std::string& window, int control, int nth) {
    int seen = 0;
    for (const std::string& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 7 && f[1] == window && f[2] == "control" && f[3] == std::to_string(control) && seen++ == nth)
            return std::stoi(f[6]);
    }
    return -1000;
}

TEST(PanelWheel, each_notch_on_a_panel_is_one_patch_sent_and_one_step_that_undo_takes_back) {
    const char* const ss = "Sampled Sources";
    const char* const ms = "Modulation Sources";
    const Case cases[] = {
        {"a notch down on Volume", ss, "F6", {"--param", "0:61=100"}, 133, 120, 1, 108, 1, "Source 1 Volume", 61},
        {"three notches up on Volume", ss, "F6", {"--param", "0:61=100"}, 133, 120, -3, 108, -3, "Source 1 Volume", 61},
        {"a notch down at Volume's maximum", ss, "F6", {"--param", "0:61=127"}, 133, 120, 1, 108, 0, "", 61},
        {"a notch down on the sample list", ss, "F6", {}, 84, 30, 1, 104, 1, "Source 1 Sample", -1},
        {"two notches down on LFO 2's waveform", ms, "F7", {"--param", "0:145=0"}, 273, 48, 2, 101, 2,
         "LFO 2 waveform", 145},
        {"a notch up on LFO 2's first waveform", ms, "F7", {"--param", "0:145=0"}, 273, 48, -1, 101, 0, "", 145},
    };
    for (const Case& c : cases) {
        Editor editor;
        std::vector<std::string> args = {"--count", "2"};
        args.insert(args.end(), c.bankArgs.begin(), c.bankArgs.end());
        std::string bank = editor.bank("wheel.cbk", args);
        std::string panel = std::string("\"") + c.title + "\"";
        std::string snapshot = "state " + panel + "\nstate main\n";
        std::string script = std::string("key ") + c.key + "\n" + snapshot;
        script += "wheel " + panel + " " + std::to_string(c.x) + " " + std::to_string(c.y) + " " +
                  std::to_string(c.notches) + "\n" + snapshot;
        int steps = std::abs(c.shift);
        for (int i = 0; i < steps; ++i) script += "key Ctrl+Z\n";
        script += snapshot + "no\n";
        e2e::Run run = editor.run(panels::afterLoading(0, script), {bank});
        ASSERT_EQ(run.exitCode, 0) << c.what << run.standardError;
        EXPECT_TRUE(run.linesOf("script").empty()) << c.what;

        int before = valueOf(run, c.title, c.control, 0);
        EXPECT_EQ(valueOf(run, c.title, c.control, 1), before + c.shift) << c.what;
        EXPECT_EQ(valueOf(run, c.title, c.control, 2), before) << c.what;
        std::vector<edit::Snapshot> shots = edit::snapshots(run);
        ASSERT_EQ(shots.size(), 3u) << c.what;
        if (steps > 0) {
            EXPECT_EQ(shots[1].undo, std::string("&Undo ") + c.step + "\\x08Ctrl+Z enabled unchecked") << c.what;
        }
        // Exactly one step a notch: the undos leave nothing more to take back.
        EXPECT_EQ(shots[2].undo, "&Undo\\x08Ctrl+Z grayed unchecked") << c.what;

        // The load, a patch a notch, a patch an undo, the reference patch put back at the end.
        std::vector<std::string> patches = panels::patchesOf(editor);
        ASSERT_EQ(patches.size(), (size_t)(2 * steps + 2)) << c.what;
        int direction = c.shift < 0 ? -1 : 1;
        for (int i = 1; i <= steps; ++i) {
            EXPECT_NE(patches[i], patches[i - 1]) << c.what << " notch " << i;
            if (c.offset >= 0) {
                EXPECT_EQ(korvan::hex(patches[i].substr(c.offset, 2)),
                          korvan::hex(panels::valueBytes(before + direction * i)))
                    << c.what << " notch " << i;
            }
            // Undo i returns to the patch before notch steps - i + 1.
            EXPECT_EQ(korvan::hex(patches[steps + i]), korvan::hex(patches[steps - i])) << c.what << " undo " << i;
        }
        EXPECT_EQ(korvan::hex(patches[2 * steps]), korvan::hex(patches[0])) << c.what;
    }
}

}  // namespace
