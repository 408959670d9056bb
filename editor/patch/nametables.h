// The fixed name tables from which the panels fill their lists: row i is the text of stored value i.
#pragma once

// Rows of each table, and the bytes of one of its text slots (text and terminating zero).
#define NOTE_NAME_COUNT 12
#define NOTE_NAME_SLOT 5
#define LFO_WAVEFORM_COUNT 5
#define LFO_WAVEFORM_SLOT 10
#define NOTE_ON_SOURCE_COUNT 2
#define NOTE_ON_SOURCE_SLOT 14
#define REALTIME_SOURCE_COUNT 10
#define REALTIME_SOURCE_SLOT 22
#define MOD_DESTINATION_COUNT 34
#define MOD_DESTINATION_SLOT 39
#define DAMPER_MODE_COUNT 7
#define DAMPER_MODE_SLOT 33
#define SCALE_TYPE_COUNT 6
#define SCALE_TYPE_SLOT 10
#define VELOCITY_CURVE_COUNT 6
#define VELOCITY_CURVE_SLOT 12
#define BEND_RANGE_COUNT 14
#define BEND_RANGE_SLOT 12

extern const char* const NoteNameTable[NOTE_NAME_COUNT];              // the 12 pitch classes from C
extern const char* const LfoWaveformTable[LFO_WAVEFORM_COUNT];        // LFO 1 and 2 waveform
extern const char* const NoteOnSourceTable[NOTE_ON_SOURCE_COUNT];     // primary modulation sources
extern const char* const RealtimeSourceTable[REALTIME_SOURCE_COUNT];  // secondary modulation sources
extern const char* const ModDestinationTable[MOD_DESTINATION_COUNT];  // effects of both modulation blocks
extern const char* const DamperModeTable[DAMPER_MODE_COUNT];          // damper pedal
extern const char* const ScaleTypeTable[SCALE_TYPE_COUNT];            // scale type
extern const char* const VelocityCurveTable[VELOCITY_CURVE_COUNT];    // velocity curve
extern const char* const BendRangeTable[BEND_RANGE_COUNT];            // pitch bend range
