// The names of the synthesiser's samples, slot i being list position i + 1 (sample value 1280 + i + 1).
#include "common/samplenames.h"

// Names repeat ("Triangle" at 101 and 192), 213 is a placeholder and 161 ends in a blank, as the
// synthesiser lists them. The comment on each line is the list position of its first name.
const char* const SampleNameTable[SAMPLE_NAME_COUNT] = {
    "Piano", "Piano Pad", "Slack Piano", "Tight Piano", "Up Tite Piano",                 // 1
    "El Piano", "Vibraphone", "Marimba", "Xylophone", "Tubular Bell",                    // 6
    "Dulcimer", "Dk Dulcimer", "Percussive Organ", "Accordian", "Dk Accord",             // 11
    "Harmonica", "Dk Harmonica", "Nylon Guitar", "Jazzy Bass", "Ac Guitar",              // 16
    "Brite Guitar", "El Guitar", "Jazz Guitar", "Fuzz Guitar", "Dk Fuzz Guitar",         // 21
    "Guitar Mute", "Harmonics", "Fretless Bass", "Pizz Bass", "Rock Bass 1",             // 26
    "Rock Bass 2", "Funk Slap", "Bass Synth 1", "Bass Synth 2", "Violin",                // 31
    "Viola", "Cello", "Contrabass", "Strings", "Slow Strings",                           // 36
    "Long Strings", "Dark Strings", "Quartet 1", "Quartet 2", "Quartet 3",               // 41
    "Quartet 4", "Pizz Violins", "Choir", "Dark Voices", "Pop Oohs",                     // 46
    "Dark Oohs", "Soft Trumpet", "Hard Trumpet", "Muted Trumpet", "Trambone",            // 51
    "French Horn", "Tuba", "Brass 1", "Brass 2", "Brass 3",                              // 56
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe",                      // 61
    "Eng. Horn", "Bassoon", "Clarinet", "Synth Flute", "Recorder",                       // 66
    "Bottle Chiff", "Shakuhachi", "Ocarina", "Synth Pad", "Dark Synth",                  // 71
    "Sitar", "Banjo", "Bag Pipes", "Koto", "Kalimba",                                    // 76
    "Chanter", "Drone Pad", "Applause", "Dk Applouse", "All Drums 1",                    // 81
    "All Drums 2", "Brush", "Bass Drum 1", "Bass Drum 2", "Snare",                       // 86
    "Side Stick", "Claps", "Tom Tom", "Crash", "China Crash",                            // 91
    "Ride Ping", "Ride Bell", "Splash", "Cowbell", "Tanborine",                          // 96
    "Triangle", "Trngle Mute", "Cabasa", "Wood Block", "Clave",                          // 101
    "Guiro 1", "Guiro 2", "Timbale", "Bongo 1", "Bongo 2",                               // 106
    "Conga 1", "Conga 2", "Conga 3", "Agogo", "Hi Hat 1",                                // 111
    "Hi Hat 2", "El Snare", "Maracas", "Quica 1", "Quica 2",                             // 116
    "Vibra-Slap", "Whistle", "Steel Drum", "Timpani", "BrushSnareA",                     // 121
    "BrushSnareB", "Nin Pluck 1", "Nin Pluck 2", "Nin Pluck 3", "SynthString1",          // 126
    "SynthString2", "SynthString3", "Ac Pluck 1", "Ac Pluck 2", "El Pluck",              // 131
    "Fuzz Wave 1", "Fuzz Wave 2", "Fuzz Wave 3", "Mute 1", "Mute 2",                     // 136
    "StrayVoice1", "StrayVoice2", "StrayVoice3", "StrayVoice4", "Noise",                 // 141
    "Breath", "Fret Noise", "WoodBlkLoop", "Oct 1 Sine", "Oct 2 All",                    // 146
    "Oct 3 All", "Oct 4 All", "Oct 5 All", "Oct 6 All", "Oct 7 All",                     // 151
    "Oct 2 Odd", "Oct 3 Odd", "Oct 4 Odd", "Oct 5 Odd", "Oct 6 Odd",                     // 156
    "Oct 7 Odd ", "Oct 2 Even", "Oct 3 Even", "Oct 4 Even", "Oct 5 Even",                // 161
    "Oct 6 Even", "Oct 7 Even", "Low Odds", "Low Evens", "Four Octaves",                 // 166
    "Synth Cyc 1", "Synth Cyc 2", "Synth Cyc 3", "Synth Cyc 4", "Fund Gone 1",           // 171
    "Fund Gone 2", "Bite Cyc", "Buzzy Cyc 1", "Meltphone 1", "Meltphone 2",              // 176
    "Meltphone 3", "Meltphone 4", "Duck Cyc 1", "Duck Cyc 2", "Duck Cyc 3",              // 181
    "Wind Cyc 1", "Wind Cyc 2", "Wind Cyc 3", "Wind Cyc 4", "Organ Cyc 1",               // 186
    "Organ Cyc 2", "Triangle", "Square", "Sawtooth", "SawOddGone",                       // 191
    "Ramp", "RampEvenOnly", "VioEssence", "Buzzoon", "Brassy Wave",                      // 196
    "Reedy Buzz", "Growl Wave", "Harpsiwave", "Fuzzy Gruzz", "Power 5ths",               // 201
    "Filt Saw", "Ice Bell", "Bronze Age", "Iron Plate", "Aluminum",                      // 206
    "Lead Beam", "WinterGlass", "[213]", "XyloLoop", "Snare Drums",                      // 211
    "Toms", "All Drums 3", "Hi Hats", "Standard Kit 1", "Standard Kit 2",                // 216
    "Standard Kit 3", "Room Set 1", "Room Set 2", "Room Set 3", "Power Set 1",           // 221
    "Power Set 2", "Power Set 3", "Power Set 4", "Power Set 5", "Power Set 6",           // 226
    "Electric 1", "Electric 2", "Electric 3", "Electric 4", "Electric 5",                // 231
    "Electric 6", "TR-808 1", "TR-808 2", "TR-808 3", "TR-808 4",                        // 236
    "Orch Set 1", "Orch Set 2", "Orch Set 3", "CM-64/32L 1", "CM-64/32L 2",              // 241
    "CM-64/32L 3", "Cymbals", "Percussion", "Cyms & Perc", "Boom Chick",                 // 246
    "TM, BD, SD, HH", "Rock Drums", "No BD or SD", "Boomer Pri", "Boomer Sec",           // 251
};
