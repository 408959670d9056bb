// Every control of every panel writes its own parameter: one whole patch sent per change, two bytes changed.
#include <gtest/gtest.h>

#include "panels_e2e.h"

using korvan::Editor;

namespace {

// One user action in a panel and what it must write and show.
struct Write {
    // The window's title is put in after the first word, so "scroll 108 thumb 77" runs as: scroll
    // "Sampled Sources" 108 thumb 77.
    const char* step;  // a script step without its window: "select 104 5", "scroll 108 thumb 77", "check 101"
    // Counted in bytes from the start of the 265-byte patch; the value takes this byte and the
    // next.
    int offset;        // the parameter offset written
    // Stored as two 7-bit bytes, low one first, negatives in two's complement: -20 is 16384 - 20 =
    // 16364, or 127 * 128 + 108, stored as 6C 7F.
    int value;         // the 14-bit value written there
    int control;       // the control whose state shows the value afterwards
    // Differs from value where the control shows a row or a tick: a link list shows row 2 for the
    // stored 40, and Hold shows 1 for the stored 0.
    int shown;         // its value in the state
    // Compared with value and not with shown, as signed decimal text such as "-20".
    int label;         // the scroll bar's value label, which shows value; 0 for none
};

struct Panel {
    // Used twice: in quotes in the script's steps, and bare to find the panel's controls in the
    // output.
    const char* title;
    // The key that opens the panel; it is the first step of the script.
    const char* key;
    // Needed where a write stores something the bank would otherwise hold already, such as a 0 for
    // a switch. Such a write would fail the check for a real change. The star applies the setting
    // to all patches of the bank.
    std::vector<std::string> bankArgs;  // sets every written parameter away from its written value
    // Run in this order within one editor, so each write builds on the patch left by those before
    // it. A control should appear once, because the state is read only after the last write.
    std::vector<Write> writes;
};

// Runs the writes one after the other and checks each patch sent against the one before it.
void checkWrites(const Panel& panel, const std::string& before = "", int offsetAdded = 0) {
    // before holds extra script steps, each ended by a newline, and offsetAdded moves all offsets
    // of the table, so one table can serve both sources.
    Editor editor;
    // Three patches, so that the links table can name the bank's patches 1 and 2; the writes go to
    // patch 0.
    std::vector<std::string> args = {"--count", "3"};
    args.insert(args.end(), panel.bankArgs.begin(), panel.bankArgs.end());
    std::string bank = editor.bank("panel.cbk", args);
    std::string window = std::string("\"") + panel.title + "\"";
    // The key comes first, because the steps in before act on the open panel.
    std::string script = "key " + std::string(panel.key) + "\n" + before;
    for (const Write& write : panel.writes) {
        std::string step = write.step;
        // Splits at the first space only; the rest, with its own spaces, follows the title
        // unchanged.
        size_t space = step.find(' ');
        script += step.substr(0, space) + " " + window + step.substr(space) + "\n";
    }
    // One state step after the last write: a control that a later write disturbed shows up as a
    // wrong value. The no answers the question about saving the changed patch.
    script += "state " + window + "\nno\n";
    e2e::Run run = editor.run(panels::afterLoading(0, script), {bank});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    // The first script line is read only when the check fails, so an empty list is never indexed.
    EXPECT_TRUE(run.linesOf("script").empty()) << panel.title << ": " << run.linesOf("script")[0];

    // The load, one patch for each write, and the loaded patch again at exit.
    std::vector<std::string> patches = panels::patchesOf(editor);
    // ASSERT, because the loop indexes patches up to the number of writes. The count also catches
    // a control that sends nothing or sends twice: the 18 writes of Sampled Sources must give 20
    // patches.
    ASSERT_EQ(patches.size(), panel.writes.size() + 2) << panel.title;
    // Not const, since operator[] is used below; it makes a default entry for a control that the
    // state did not report.
    std::map<int, panels::Control> controls = panels::controlsOf(run, panel.title);
    // patches[0] is the load, so write i turns patches[i] into patches[i + 1].
    for (size_t i = 0; i < panel.writes.size(); ++i) {
        const Write& write = panel.writes[i];
        // For Source 2 the volume's 61 becomes 61 + 36 = 97.
        int offset = write.offset + offsetAdded;
        // Nothing but the parameter's two bytes changes, and the parameter does change.
        for (int changed : panels::changedOffsets(patches[i], patches[i + 1]))
            EXPECT_TRUE(changed == offset || changed == offset + 1)
                << panel.title << ": " << write.step << " changed " << changed;
        // Compares both bytes even if only one changed: going from 0 to 77 leaves the high byte at
        // 0, and it must still be right.
        EXPECT_EQ(korvan::hex(patches[i + 1].substr(offset, 2)), korvan::hex(panels::valueBytes(write.value)))
            << panel.title << ": " << write.step;
        // Without this a control that does nothing would pass whenever the bank already held the
        // value.
        EXPECT_NE(korvan::hex(patches[i].substr(offset, 2)), korvan::hex(panels::valueBytes(write.value)))
            << panel.title << ": " << write.step << " wrote what was stored";
        EXPECT_EQ(controls[write.control].value, std::to_string(write.shown)) << panel.title << ": " << write.step;
        // Lists and check boxes have no number label beside them.
        if (write.label) {
            EXPECT_EQ(controls[write.label].text, std::to_string(write.value)) << panel.title << ": " << write.step;
        }
    }
}

// The sampled-source rows, written at their Source 1 offsets plus the source offset.
const Panel sampledSources = {"Sampled Sources",
                              "F6",
                              {"--param", "*:81=1", "--param", "*:83=1", "--param", "*:87=0", "--param", "*:117=1",
                               "--param", "*:119=1", "--param", "*:123=0"},
                              {
                                  {"select 104 5", 53, 10 * 128 + 5, 104, 5, 0},
                                  {"select 116 10", 67, 10, 116, 10, 0},
                                  {"select 117 100", 69, 100, 117, 100, 0},
                                  {"scroll 105 thumb 50", 55, 50, 105, 50, 300},
                                  {"scroll 106 thumb -20", 57, -20, 106, -20, 301},
                                  {"scroll 107 thumb -100", 59, -100, 107, -100, 302},
                                  {"scroll 108 thumb 77", 61, 77, 108, 77, 303},
                                  {"scroll 109 thumb -5", 63, -5, 109, -5, 304},
                                  {"scroll 110 thumb 33", 65, 33, 110, 33, 305},
                                  {"scroll 111 thumb 11", 71, 11, 111, 11, 306},
                                  {"scroll 112 thumb 12", 73, 12, 112, 12, 307},
                                  {"scroll 113 thumb 13", 75, 13, 113, 13, 308},
                                  {"scroll 114 thumb 14", 77, 14, 114, 14, 309},
                                  {"scroll 155 thumb 15", 79, 15, 155, 15, 310},
                                  {"scroll 115 thumb 16", 85, 16, 115, 16, 311},
                                  // Hold and Polyphonic are on at 0, Reverse at 1.
                                  {"check 101", 81, 0, 101, 1, 0},
                                  {"check 102", 83, 0, 102, 1, 0},
                                  {"check 103", 87, 1, 103, 1, 0},
                              }};

// The bank arguments cover both sources: 81, 83 and 87 are the switches of Source 1, and 117, 119
// and 123 are the same ones 36 further.
TEST(PanelControls, sampled_sources_writes_source_1_and_after_the_switch_source_2_at_36_further) {
    // Control 104 stores more than its row: row 5 is written as 10 * 128 + 5 = 1285, bytes 05 0A,
    // and still shows as 5.
    checkWrites(sampledSources);
    // The switch itself writes nothing and sends nothing.
    checkWrites(sampledSources, "push \"Sampled Sources\" 119\n", 36);
}

// Stored value and row differ for links: row 2 stands for the bank's patch 1, whose preset number
// is 40, so 40 is written and 2 is shown.
TEST(PanelControls, links_and_ranges_writes_the_key_ranges_and_the_links_as_preset_numbers) {
    // The presets 40 and 41 keep the stored numbers apart from the row numbers. The bank's link 3
    // is set to 41 so that choosing row 0 really changes offset 35, to -1.
    checkWrites({"Links and Ranges",
                 "F5",
                 {"--preset", "1=40", "--preset", "2=41", "--link", "*:3=41"},
                 {
                     {"select 104 10", 37, 10, 104, 10, 0},
                     {"select 105 11", 39, 11, 105, 11, 0},
                     {"select 106 12", 41, 12, 106, 12, 0},
                     {"select 111 13", 43, 13, 111, 13, 0},
                     {"select 107 100", 45, 100, 107, 100, 0},
                     {"select 108 101", 47, 101, 108, 101, 0},
                     {"select 109 102", 49, 102, 109, 102, 0},
                     {"select 112 103", 51, 103, 112, 103, 0},
                     // Row p is the preset number of the bank's patch p - 1; row 0 is no link (7F 7F).
                     {"select 102 2", 31, 40, 102, 2, 0},
                     {"select 103 3", 33, 41, 103, 3, 0},
                     {"select 110 0", 35, -1, 110, 0, 0},
                 }});
}

// The control numbers run against the offsets: 106 to 110 write 135 to 143, while the lower 101 to
// 105 write 145 to 153. Sorting the table by control would hide that crossing.
TEST(PanelControls, modulation_sources_has_lfo_1_in_the_left_column_and_lfo_2_in_the_right) {
    // No bank arguments: the values written here are all other than 0. In this panel a value label
    // has its scroll bar's number plus 100.
    checkWrites({"Modulation Sources",
                 "F7",
                 {},
                 {
                     {"select 106 3", 135, 3, 106, 3, 0},
                     {"scroll 107 thumb 21", 137, 21, 107, 21, 207},
                     {"scroll 108 thumb 22", 139, 22, 108, 22, 208},
                     {"scroll 109 thumb 23", 141, 23, 109, 23, 209},
                     {"scroll 110 thumb -24", 143, -24, 110, -24, 210},
                     {"select 101 4", 145, 4, 101, 4, 0},
                     {"scroll 102 thumb 31", 147, 31, 102, 31, 202},
                     {"scroll 103 thumb 32", 149, 32, 103, 32, 203},
                     {"scroll 104 thumb 33", 151, 33, 104, 33, 204},
                     {"scroll 105 thumb -127", 153, -127, 105, -127, 205},
                     {"scroll 111 thumb 41", 155, 41, 111, 41, 211},
                     {"scroll 112 thumb 42", 157, 42, 112, 42, 212},
                     {"scroll 113 thumb 43", 159, 43, 113, 43, 213},
                     {"scroll 114 thumb 44", 161, 44, 114, 44, 214},
                     {"scroll 115 thumb 45", 163, 45, 115, 45, 215},
                     {"scroll 116 thumb 46", 165, 46, 116, 46, 216},
                     {"scroll 117 thumb -47", 167, -47, 117, -47, 217},
                 }});
}

// Control 189 writes offset 187 and control 111 writes offset 189, so the number 189 means a list
// in one column and a place in the patch in another.
TEST(PanelControls, primary_modulations_routes_4_and_5_take_their_effects_from_lists_189_and_111) {
    // Labels here are the scroll bar's number plus 6. The -127 is 16384 - 127 = 16257, stored as
    // 01 7F.
    checkWrites({"Primary Modulations",
                 "F8",
                 {},
                 {
                     {"select 101 1", 169, 1, 101, 1, 0},
                     {"select 103 1", 173, 1, 103, 1, 0},
                     {"select 106 1", 179, 1, 106, 1, 0},
                     {"select 107 16", 181, 16, 107, 16, 0},
                     {"select 108 2", 183, 2, 108, 2, 0},
                     {"select 109 3", 185, 3, 109, 3, 0},
                     {"select 189 4", 187, 4, 189, 4, 0},
                     {"select 111 5", 189, 5, 111, 5, 0},
                     {"select 112 33", 191, 33, 112, 33, 0},
                     {"scroll 113 thumb -127", 193, -127, 113, -127, 119},
                     {"scroll 114 thumb 2", 195, 2, 114, 2, 120},
                     {"scroll 115 thumb 3", 197, 3, 115, 3, 121},
                     {"scroll 116 thumb 4", 199, 4, 116, 4, 122},
                     {"scroll 117 thumb 5", 201, 5, 117, 5, 123},
                     {"scroll 118 thumb 127", 203, 127, 118, 127, 124},
                 }});
}

// The offsets rise by two from 205 to 235 in table order, but the control numbers do not follow:
// after 111 come 113 and 150, then 114.
TEST(PanelControls, secondary_modulations_routes_4_and_5_take_their_effects_from_lists_113_and_150) {
    // Only lists, so the label is 0 throughout. No two rows chosen are the same, which makes a
    // mix-up of two lists visible in the state as well.
    checkWrites({"Secondary Modulations",
                 "F9",
                 {},
                 {
                     {"select 101 1", 205, 1, 101, 1, 0},
                     {"select 102 2", 207, 2, 102, 2, 0},
                     {"select 103 3", 209, 3, 103, 3, 0},
                     {"select 104 4", 211, 4, 104, 4, 0},
                     {"select 105 5", 213, 5, 105, 5, 0},
                     {"select 106 6", 215, 6, 106, 6, 0},
                     {"select 107 7", 217, 7, 107, 7, 0},
                     {"select 108 9", 219, 9, 108, 9, 0},
                     {"select 109 10", 221, 10, 109, 10, 0},
                     {"select 110 11", 223, 11, 110, 11, 0},
                     {"select 111 12", 225, 12, 111, 12, 0},
                     {"select 113 13", 227, 13, 113, 13, 0},
                     {"select 150 14", 229, 14, 150, 14, 0},
                     {"select 114 15", 231, 15, 114, 15, 0},
                     {"select 115 16", 233, 16, 115, 16, 0},
                     {"select 116 33", 235, 33, 116, 33, 0},
                 }});
}

// Neither the control numbers nor the order on the panel give the offsets here: 104 writes 251,
// 105 goes back to 237 and 106 jumps to 261.
TEST(PanelControls, general_settings_writes_the_intensities_and_the_four_modes) {
    // The -1 is stored as 7F 7F, the same bytes that mean no link in a link parameter; here it is
    // an ordinary intensity. Offset 261 takes bytes 261 and 262, still before the F7 that ends the
    // patch at 264.
    checkWrites({"General settings",
                 "F10",
                 {},
                 {
                     {"scroll 102 thumb -127", 243, -127, 102, -127, 202},
                     {"scroll 103 thumb 64", 245, 64, 103, 64, 203},
                     {"scroll 104 thumb -1", 251, -1, 104, -1, 204},
                     {"select 105 6", 237, 6, 105, 6, 0},
                     {"select 106 3", 261, 3, 106, 3, 0},
                     {"select 107 5", 255, 5, 107, 5, 0},
                     {"select 109 13", 253, 13, 109, 13, 0},
                 }});
}

}  // namespace
