// The scroll-bar rows: line and page steps at and near the ends, thumb drags, and stored values outside the range.
#include <gtest/gtest.h>

#include "panels_e2e.h"

using korvan::Editor;

namespace {

// Runs one table of scroll-bar cases through the editor, each in its own editor and bank. A case
// stores a starting value, opens the panel, plays its scroll steps, and then compares the patches
// sent with the expected writes, and the label and thumb with their final state. Label and thumb
// are kept as separate expectations because they part when a stored value lies outside the bar's
// range.
struct Case {
    const char* what;
    const char* title;
    const char* key;
    std::vector<std::string> bankArgs;
    std::vector<std::string> steps;  // scroll steps without the window: "linedown", "track 50"
    // The first two are control identifiers, of the scroll bar and of the text that shows its
    // value; the last is the value's byte offset in the patch.
    int bar, label, offset;
    std::vector<int> writes;  // the value at offset in each patch sent, in order
    std::string labelText;    // afterwards
    int thumb;
};

// Line and page steps differ at the ends: a line step that cannot move sends nothing, while a page
// step is clamped and sent even when unchanged. Transpose from 30 pages to 38, is held at 36, and
// the second page sends 36 again. From a stored value outside the range the step counts from the
// thumb: -20 on Pan puts the thumb at -7, so one line down gives -6.
TEST(ScrollRow, steps_stop_at_the_ends_drags_send_on_release_and_outside_values_move_from_the_thumb) {
    const char* const ss = "Sampled Sources";
    const Case cases[] = {
        {"a line step at the maximum sends nothing",
         ss, "F6", {"--param", "0:61=127"}, {"linedown"}, 108, 303, 61, {}, "127", 127},
        {"a line step at the minimum sends nothing",
         ss, "F6", {"--param", "0:55=0"}, {"lineup"}, 105, 300, 55, {}, "0", 0},
        {"a line step moves by one",
         ss, "F6", {"--param", "0:61=100"}, {"linedown", "lineup", "lineup"}, 108, 303, 61, {101, 100, 99}, "99", 99},
        {"Transpose pages by 8 and stops at 36, then writes 36 again",
         ss, "F6", {"--param", "0:57=30"}, {"pagedown", "pagedown"}, 106, 301, 57, {36, 36}, "36", 36},
        {"Transpose pages from 0 to 8",
         ss, "F6", {"--param", "0:57=0"}, {"pagedown"}, 106, 301, 57, {8}, "8", 8},
        {"Transpose pages up from -30 to -36",
         ss, "F6", {"--param", "0:57=-30"}, {"pageup"}, 106, 301, 57, {-36}, "-36", -36},
        {"Pan pages by 7 from -7 to 0 to 7",
         ss, "F6", {"--param", "0:63=-7"}, {"pagedown", "pagedown", "pagedown"}, 109, 304, 63, {0, 7, 7}, "7", 7},
        {"a page-up at the minimum writes the minimum again",
         ss, "F6", {"--param", "0:55=0"}, {"pageup"}, 105, 300, 55, {0}, "0", 0},
        {"a drag moves the label and sends nothing",
         ss, "F6", {"--param", "0:61=10"}, {"track 50", "track 60"}, 108, 303, 61, {}, "60", 60},
        {"letting go of the thumb sends once",
         ss, "F6", {"--param", "0:61=10"}, {"track 50", "track 60", "thumb 70"}, 108, 303, 61, {70}, "70", 70},
        {"a stored value above the range shows as stored, the thumb at the end",
         ss, "F6", {"--param", "0:61=200"}, {}, 108, 303, 61, {}, "200", 127},
        {"a line step from a value above the range starts from the thumb",
         ss, "F6", {"--param", "0:61=200"}, {"lineup"}, 108, 303, 61, {126}, "126", 126},
        {"a line step from a value below the range starts from the thumb",
         ss, "F6", {"--param", "0:63=-20"}, {"linedown"}, 109, 304, 63, {-6}, "-6", -6},
        {"Attack level pages from 120 to 127",
         "Modulation Sources", "F7", {"--param", "0:167=120"}, {"pagedown"}, 117, 217, 167, {127}, "127", 127},
        {"Attack level pages from -120 to -127",
         "Modulation Sources", "F7", {"--param", "0:167=-120"}, {"pageup"}, 117, 217, 167, {-127}, "-127", -127},
        {"a depth pages from -120 to -127",
         "Primary Modulations", "F8", {"--param", "0:193=-120"}, {"pageup"}, 113, 119, 193, {-127}, "-127", -127},
        {"an intensity pages from -115 to -127",
         "General settings", "F10", {"--param", "0:243=-115"}, {"pageup"}, 102, 202, 243, {-127}, "-127", -127},
    };
    for (const Case& c : cases) {
        Editor editor;
        std::vector<std::string> args = {"--count", "2"};
        args.insert(args.end(), c.bankArgs.begin(), c.bankArgs.end());
        std::string bank = editor.bank("rows.cbk", args);
        std::string window = std::string("\"") + c.title + "\"";
        std::string script = "key " + std::string(c.key) + "\n";
        for (const std::string& step : c.steps)
            script += "scroll " + window + " " + std::to_string(c.bar) + " " + step + "\n";
        // The state is taken after the last step, so the label and thumb checks see where the
        // whole series ended.
        script += "state " + window + "\nno\n";
        e2e::Run run = editor.run(panels::afterLoading(0, script), {bank});
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        EXPECT_TRUE(run.linesOf("script").empty()) << c.what;

        std::vector<std::string> patches = panels::patchesOf(editor);
        // The two extra patches are the load at the front and the one sent at exit. This stops the
        // test on a wrong count, because the loop below indexes by the expected writes.
        ASSERT_EQ(patches.size(), c.writes.size() + 2) << c.what;
        // Both sides are compared as the two stored 7-bit bytes, which also covers negative
        // values: -36 masked to 14 bits is 3FDC in hex, stored as 5C 7F.
        for (size_t i = 0; i < c.writes.size(); ++i)
            EXPECT_EQ(korvan::hex(patches[i + 1].substr(c.offset, 2)), korvan::hex(panels::valueBytes(c.writes[i])))
                << c.what;
        std::map<int, panels::Control> controls = panels::controlsOf(run, c.title);
        EXPECT_EQ(controls[c.label].text, c.labelText) << c.what;
        // For a stored 200 the label above reads 200, while the thumb can only stand at its
        // maximum of 127.
        EXPECT_EQ(controls[c.bar].value, std::to_string(c.thumb)) << c.what;
    }
}

}  // namespace
