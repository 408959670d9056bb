// The parameter catalogue: every parameter described once, lists consistent with their tables, the offsets by meaning.
#include <gtest/gtest.h>

#include "patch/catalogue.h"

// Walks ParameterCatalogue and looks offsets up with findParameter, checking that the entries and
// the offset macros agree. Parameter p has its low byte at offset 7 + 2p, so parameter 127 is at
// 261. The first test shows that entries start on low bytes, ascend and do not overlap, and that
// each of the 128 parameters is found. The later tests rely on this when they use a looked-up
// entry without a null check. They go on to the table rows, the shared source entries, the value
// ranges and the route arithmetic.
TEST(Catalogue, describes_every_parameter_once_in_offset_order) {
    for (int i = 0; i < ParameterCatalogueCount; ++i) {
        const ParameterEntry& entry = ParameterCatalogue[i];
        // An entry may cover a run of offsets; both ends belong to it, and they are equal for a
        // single parameter.
        EXPECT_LE(entry.firstOffset, entry.lastOffset) << entry.meaning;
        EXPECT_EQ((entry.firstOffset - 7) % 2, 0) << entry.meaning;
        if (i > 0) {
            // Strictly greater, so no offset can fall into two entries.
            EXPECT_GT(entry.firstOffset, ParameterCatalogue[i - 1].lastOffset) << entry.meaning;
        }
    }
    for (int p = 0; p < 128; ++p) EXPECT_NE(findParameter(PARAM_OFFSET(p)), nullptr) << "parameter " << p;
    // The preset number, the high bytes, byte 263 and the framing are no parameter's offset.
    for (int offset : {0, 5, 6, 8, 54, 262, 263, 264, 300}) EXPECT_EQ(findParameter(offset), nullptr) << offset;
}

TEST(Catalogue, list_parameters_range_over_the_rows_of_their_table) {
    for (int i = 0; i < ParameterCatalogueCount; ++i) {
        const ParameterEntry& entry = ParameterCatalogue[i];
        if (entry.shownAs != SHOWN_AS_TABLE_ROW) continue;
        // Stops the test at an entry without a table.
        ASSERT_NE(entry.rows, nullptr) << entry.meaning;
        EXPECT_EQ(entry.minimum, 0) << entry.meaning;
        // The stored value is the row index itself: a table of 34 rows needs the range 0 to 33.
        EXPECT_EQ(entry.maximum, entry.rowCount - 1) << entry.meaning;
    }
}

TEST(Catalogue, source_2_parameters_are_the_source_1_entries_36_further_on) {
    // Compares pointers, so both sources must resolve to the very same entry and not to an equal
    // copy. With the step of 36, offset 87 and offset 123 both give the Reverse entry.
    for (int offset = SOURCE_SAMPLE_OFFSET; offset <= SOURCE_REVERSE_OFFSET; offset += 2)
        EXPECT_EQ(findParameter(offset + SOURCE_2), findParameter(offset)) << offset;
    // Literal offsets pin what the loop cannot: it compares two lookups with each other and would
    // also pass if both gave the wrong entry.
    EXPECT_EQ(findParameter(89)->shownAs, SHOWN_AS_SAMPLE);
    EXPECT_STREQ(findParameter(123)->meaning, "Reverse");
    EXPECT_EQ(findParameter(123)->shownAs, SHOWN_AS_TICKED_AT_1);
    EXPECT_EQ(findParameter(81)->shownAs, SHOWN_AS_TICKED_AT_0);
    EXPECT_EQ(findParameter(83)->shownAs, SHOWN_AS_TICKED_AT_0);
}

TEST(Catalogue, only_the_unedited_parameters_are_marked_not_edited) {
    // These are parameter numbers, not offsets: 59 stands for offset 7 + 2 * 59 = 125.
    static const int unedited[] = {59, 60, 61, 62, 63, 116, 117, 120, 121, 125, 126};
    int marked = 0;
    for (int p = 0; p < 128; ++p)
        if (findParameter(PARAM_OFFSET(p))->shownAs == NOT_EDITED) ++marked;
    // The equal count together with the membership check below proves that no parameter outside
    // the list is marked.
    EXPECT_EQ(marked, (int)(sizeof unedited / sizeof unedited[0]));
    for (int p : unedited) EXPECT_EQ(findParameter(PARAM_OFFSET(p))->shownAs, NOT_EDITED) << "parameter " << p;
}

// The expected entry for one offset, with both limits inclusive. The sample range 1280 to 1535 is
// 10 * 128 plus a list position from 0 to 255.
struct Range {
    int offset;
    int minimum;
    int maximum;
    int shownAs;
};

// Ranges that differ from 0 to 127, and the displays a panel relies on.
static const Range ranges[] = {
    {LINK_OFFSET(1), -1, 8191, SHOWN_AS_LINK},        {LINK_OFFSET(3), -1, 8191, SHOWN_AS_LINK},
    {KEY_RANGE_FIRST_NOTE_OFFSET, 0, 127, SHOWN_AS_NOTE_NAME}, {LINK_LAST_NOTE_OFFSET(3), 0, 127, SHOWN_AS_NOTE_NAME},
    {SOURCE_SAMPLE_OFFSET, 1280, 1535, SHOWN_AS_SAMPLE}, {SOURCE_TRANSPOSE_OFFSET, -36, 36, SHOWN_AS_NUMBER},
    {SOURCE_DETUNE_OFFSET, -127, 127, SHOWN_AS_NUMBER},  {SOURCE_PAN_OFFSET + SOURCE_2, -7, 7, SHOWN_AS_NUMBER},
    {SOURCE_LAST_NOTE_OFFSET, 0, 127, SHOWN_AS_NOTE_NAME}, {LFO_2_AMPLITUDE_OFFSET, -127, 127, SHOWN_AS_NUMBER},
    {AUX_ATTACK_LEVEL_OFFSET, -127, 127, SHOWN_AS_NUMBER}, {PRIMARY_DEPTH_OFFSET(6), -127, 127, SHOWN_AS_NUMBER},
    {PRIMARY_SOURCE_OFFSET(3), 0, 1, SHOWN_AS_TABLE_ROW}, {SECONDARY_SOURCE_OFFSET(8), 0, 9, SHOWN_AS_TABLE_ROW},
    {SECONDARY_EFFECT_OFFSET(1), 0, 33, SHOWN_AS_TABLE_ROW}, {MOD_WHEEL_DOWN_OFFSET, -127, 127, SHOWN_AS_NUMBER},
    {PITCH_BEND_RANGE_OFFSET, 0, 13, SHOWN_AS_TABLE_ROW}, {SCALE_TYPE_OFFSET, 0, 5, SHOWN_AS_TABLE_ROW},
};

TEST(Catalogue, parameters_have_the_ranges_the_panels_write) {
    for (const Range& range : ranges) {
        const ParameterEntry* entry = findParameter(range.offset);
        ASSERT_NE(entry, nullptr) << range.offset;
        EXPECT_EQ(entry->minimum, range.minimum) << range.offset;
        EXPECT_EQ(entry->maximum, range.maximum) << range.offset;
        EXPECT_EQ(entry->shownAs, range.shownAs) << range.offset;
    }
}

// Routes count from 1 and lie two bytes apart: primary source 6 is at 169 + 2 * (6 - 1) = 179.
TEST(Catalogue, route_offsets_follow_the_route_number) {
    static const int expected[][2] = {
        {PRIMARY_SOURCE_OFFSET(1), 169}, {PRIMARY_SOURCE_OFFSET(6), 179}, {PRIMARY_EFFECT_OFFSET(4), 187},
        {PRIMARY_EFFECT_OFFSET(5), 189}, {PRIMARY_DEPTH_OFFSET(1), 193},  {PRIMARY_DEPTH_OFFSET(6), 203},
        {SECONDARY_SOURCE_OFFSET(1), 205}, {SECONDARY_SOURCE_OFFSET(8), 219}, {SECONDARY_EFFECT_OFFSET(5), 229},
        {SECONDARY_EFFECT_OFFSET(8), 235}, {LINK_OFFSET(2), 33}, {LINK_FIRST_NOTE_OFFSET(3), 43},
        {LINK_LAST_NOTE_OFFSET(1), 47}, {SOURCE_REVERSE_OFFSET + SOURCE_2, 123}, {PARAM_OFFSET(127), 261},
    };
    for (const auto& pair : expected) EXPECT_EQ(pair[0], pair[1]);
    // Compares table addresses, so a table with the same texts would not do.
    EXPECT_EQ(findParameter(PRIMARY_EFFECT_OFFSET(4))->rows, ModDestinationTable);
    EXPECT_EQ(findParameter(SECONDARY_SOURCE_OFFSET(2))->rows, RealtimeSourceTable);
    EXPECT_EQ(findParameter(DAMPER_PEDAL_OFFSET)->rows, DamperModeTable);
    EXPECT_EQ(findParameter(VELOCITY_CURVE_OFFSET)->rows, VelocityCurveTable);
    EXPECT_EQ(findParameter(LFO_1_WAVEFORM_OFFSET)->rows, LfoWaveformTable);
}
