// The texts of the fixed name tables; rows in brackets are values the synthesiser has no name for.
#include "patch/nametables.h"

// formatNoteName picks the row by note % 12 and appends note / 12: note 70 gives row 10 and octave
// 5, "A# 5".
const char* const NoteNameTable[NOTE_NAME_COUNT] = {
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B",
};

// Row order is part of the patch format: choosing "sawtooth" in a list stores 3, so moving a row
// changes what stored patches show.
const char* const LfoWaveformTable[LFO_WAVEFORM_COUNT] = {
    "random", "triangle", "sinus", "sawtooth", "square",
};

const char* const NoteOnSourceTable[NOTE_ON_SOURCE_COUNT] = {
    "Note number", "Key velocity",
};

// The bracketed rows hold their places; without rows 3 and 4, "Channel aftertouch" would slip from
// 5 to 3.
const char* const RealtimeSourceTable[REALTIME_SOURCE_COUNT] = {
    "Pitch Bend left/right",
    "Mod Wheel up",
    "Mod Wheel down",
    " [ 3 ]",
    " [ 4 ]",
    "Channel aftertouch",
    " [ 6 ]",
    "LFO 1",
    "LFO 2",
    "Auxiliary envelope",
};

// Sampled-source effects come in threes, both sources, then Source 1, then Source 2: Volume is 4,
// 5 and 6. A row left out would leave a null pointer at the end, as the array size is fixed by the
// count.
const char* const ModDestinationTable[MOD_DESTINATION_COUNT] = {
    " [ none ]",
    "Frequency - Sampled Sources 1 and 2",
    "Frequency - Sampled Source 1",
    "Frequency - Sampled Source 2",
    "Volume - Sampled Sources 1 and 2",
    "Volume - Sampled Source 1",
    "Volume - Sampled Source 2",
    "Attack time - Sampled Sources 1 and 2",
    "Attack time - Sampled Source 1",
    "Attack time - Sampled Source 2",
    "Decay time - Sampled Sources 1 and 2",
    "Decay time - Sampled Source 1",
    "Decay time - Sampled Source 2",
    "Release time - Sampled Sources 1 and 2",
    "Release time - Sampled Source 1",
    "Release time - Sampled Source 2",
    " [ 16 ]",
    "Amplitude - LFO 1",
    "Frequency - LFO 1",
    "Amplitude - LFO 2",
    "Frequency - LFO 2",
    "Attack level - Auxiliary envelope",
    "Attack time - Auxiliary envelope",
    "Decay time - Auxiliary envelope",
    "Release time - Auxiliary envelope",
    "Loop start - Sampled Sources 1 and 2",
    "Loop start - Sampled Source 1",
    "Loop start - Sampled Source 2",
    "Pan - Sampled Sources 1 and 2",
    "Pan - Sampled Source 1",
    "Pan - Sampled Source 2",
    "Low pass - Sampled Sources 1 and 2",
    "Low pass - Sampled Source 1",
    "Low pass - Sampled Source 2",
};

// Rows 1 to 3 lengthen and 4 to 6 shorten, each in the order both, Source 1, Source 2.
const char* const DamperModeTable[DAMPER_MODE_COUNT] = {
    " [ none ]",
    "Lengthen Sampled Sources 1 and 2",
    "Lengthen Sampled Source 1",
    "Lengthen Sampled Source 2",
    "Shorten Sampled Sources 1 and 2",
    "Shorten Sampled Source 1",
    "Shorten Sampled Source 2",
};

// Just 0 and 3 have names; the others keep "Chromatic" at 3.
const char* const ScaleTypeTable[SCALE_TYPE_COUNT] = {
    "Standard", " [ 1 ]", " [ 2 ]", "Chromatic", " [ 4 ]", " [ 5 ]",
};

const char* const VelocityCurveTable[VELOCITY_CURVE_COUNT] = {
    " [ none ]", "type 1", "type 2", "type 3", "type 4", " [ Global ]",
};

// Rows 1 to 12 stand for half a tone per step, so 4 is "2 tone"; 13 breaks the pattern and means
// the global setting.
const char* const BendRangeTable[BEND_RANGE_COUNT] = {
    " [ none ]", "0.5 tone", "1 tone", "1.5 tone", "2 tone", "2.5 tone", "3 tone",
    "3.5 tone", "4 tone", "4.5 tone", "5 tone", "5.5 tone", "6 tone", " [ Global ]",
};
