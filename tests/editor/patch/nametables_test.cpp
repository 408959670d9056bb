// The name tables: every row present and within its slot, and the rows whose blanks or placeholders matter.
#include <cstring>

#include <gtest/gtest.h>

#include "patch/catalogue.h"

// Checks the name tables in two passes: first the shape of each table, then the exact text of
// chosen rows. TableShape gives the shape test one loop over tables of different lengths and slot
// sizes. Since that loop trusts the count constants, the test first compares them with literal
// numbers. The Row list then fixes texts whose blanks, brackets or position carry meaning. Rows
// are addressed by index, so inserting or removing one shifts the meaning of each value after it.
struct TableShape {
    const char* name;
    const char* const* rows;
    int count;
    int slot;
};

static const TableShape tables[] = {
    {"NoteNameTable", NoteNameTable, NOTE_NAME_COUNT, NOTE_NAME_SLOT},
    {"LfoWaveformTable", LfoWaveformTable, LFO_WAVEFORM_COUNT, LFO_WAVEFORM_SLOT},
    {"NoteOnSourceTable", NoteOnSourceTable, NOTE_ON_SOURCE_COUNT, NOTE_ON_SOURCE_SLOT},
    {"RealtimeSourceTable", RealtimeSourceTable, REALTIME_SOURCE_COUNT, REALTIME_SOURCE_SLOT},
    {"ModDestinationTable", ModDestinationTable, MOD_DESTINATION_COUNT, MOD_DESTINATION_SLOT},
    {"DamperModeTable", DamperModeTable, DAMPER_MODE_COUNT, DAMPER_MODE_SLOT},
    {"ScaleTypeTable", ScaleTypeTable, SCALE_TYPE_COUNT, SCALE_TYPE_SLOT},
    {"VelocityCurveTable", VelocityCurveTable, VELOCITY_CURVE_COUNT, VELOCITY_CURVE_SLOT},
    {"BendRangeTable", BendRangeTable, BEND_RANGE_COUNT, BEND_RANGE_SLOT},
    {"SampleNameTable", SampleNameTable, SAMPLE_NAME_COUNT, SAMPLE_NAME_SIZE},
};

TEST(NameTables, every_row_is_present_and_fits_its_slot) {
    // Literal counts, because the loop below runs only to each table's own count and would not
    // notice a row dropped together with its count.
    EXPECT_EQ(NOTE_NAME_COUNT, 12);
    EXPECT_EQ(LFO_WAVEFORM_COUNT, 5);
    EXPECT_EQ(NOTE_ON_SOURCE_COUNT, 2);
    EXPECT_EQ(REALTIME_SOURCE_COUNT, 10);
    EXPECT_EQ(MOD_DESTINATION_COUNT, 34);
    EXPECT_EQ(DAMPER_MODE_COUNT, 7);
    EXPECT_EQ(SCALE_TYPE_COUNT, 6);
    EXPECT_EQ(VELOCITY_CURVE_COUNT, 6);
    EXPECT_EQ(BEND_RANGE_COUNT, 14);
    EXPECT_EQ(SAMPLE_NAME_COUNT, 255);
    for (const TableShape& table : tables)
        for (int i = 0; i < table.count; ++i) {
            // A table with fewer texts than its count leaves null rows at its end.
            ASSERT_NE(table.rows[i], nullptr) << table.name << " row " << i;
            // Strictly less, because the slot also holds the terminating zero: a slot of 10 takes
            // at most 9 characters.
            EXPECT_LT((int)strlen(table.rows[i]), table.slot) << table.name << " row " << i;
            // A row without a name still needs a text, such as a bracketed placeholder.
            EXPECT_GT(strlen(table.rows[i]), 0u) << table.name << " row " << i;
        }
}

// One expected text at a zero-based row. In BendRangeTable rows 1 to 12 step by half a tone, so
// row 12 reads 6 tone. The placeholder in sample row 212 reads [213], its list position, whereas
// RealtimeSourceTable placeholders show the row index itself.
struct Row {
    const char* const* table;
    int index;
    const char* text;
};

// Leading blanks, bracketed placeholders, the trailing blank and the repeated sample name stay as they are.
static const Row rows[] = {
    {NoteNameTable, 0, "C"}, {NoteNameTable, 1, "C#"}, {NoteNameTable, 11, "B"},
    {LfoWaveformTable, 0, "random"}, {LfoWaveformTable, 2, "sinus"}, {LfoWaveformTable, 4, "square"},
    {NoteOnSourceTable, 0, "Note number"}, {NoteOnSourceTable, 1, "Key velocity"},
    {RealtimeSourceTable, 0, "Pitch Bend left/right"}, {RealtimeSourceTable, 3, " [ 3 ]"},
    {RealtimeSourceTable, 4, " [ 4 ]"}, {RealtimeSourceTable, 6, " [ 6 ]"},
    {RealtimeSourceTable, 9, "Auxiliary envelope"},
    {ModDestinationTable, 0, " [ none ]"}, {ModDestinationTable, 13, "Release time - Sampled Sources 1 and 2"},
    {ModDestinationTable, 16, " [ 16 ]"}, {ModDestinationTable, 21, "Attack level - Auxiliary envelope"},
    {ModDestinationTable, 33, "Low pass - Sampled Source 2"},
    {DamperModeTable, 0, " [ none ]"}, {DamperModeTable, 6, "Shorten Sampled Source 2"},
    {ScaleTypeTable, 0, "Standard"}, {ScaleTypeTable, 1, " [ 1 ]"}, {ScaleTypeTable, 3, "Chromatic"},
    {ScaleTypeTable, 5, " [ 5 ]"},
    {VelocityCurveTable, 0, " [ none ]"}, {VelocityCurveTable, 1, "type 1"}, {VelocityCurveTable, 5, " [ Global ]"},
    {BendRangeTable, 0, " [ none ]"}, {BendRangeTable, 1, "0.5 tone"}, {BendRangeTable, 12, "6 tone"},
    {BendRangeTable, 13, " [ Global ]"},
    // Sample slots are list position - 1.
    {SampleNameTable, 0, "Piano"}, {SampleNameTable, 4, "Up Tite Piano"}, {SampleNameTable, 12, "Percussive Organ"},
    {SampleNameTable, 100, "Triangle"}, {SampleNameTable, 160, "Oct 7 Odd "}, {SampleNameTable, 191, "Triangle"},
    {SampleNameTable, 212, "[213]"}, {SampleNameTable, 213, "XyloLoop"}, {SampleNameTable, 214, "Snare Drums"},
    {SampleNameTable, 217, "Hi Hats"}, {SampleNameTable, 250, "TM, BD, SD, HH"}, {SampleNameTable, 254, "Boomer Sec"},
};

TEST(NameTables, rows_read_exactly_with_their_blanks_and_placeholders) {
    // EXPECT_STREQ compares characters, where EXPECT_EQ would compare pointers, so a lost leading
    // or trailing blank fails.
    for (const Row& row : rows) EXPECT_STREQ(row.table[row.index], row.text) << "row " << row.index;
}
