// The thru's table of input streams and what they make the editor send on channel 1 (a patch of preset
// number 5, test channel 1): through the device file (thru_test.cpp) and a JACK client (thru_jack_test.cpp).
#pragma once

namespace thru {

struct Case {
    const char* received;  // the device's pieces, comma-separated (one JACK event each)
    const char* sent;      // spaced hexadecimal
};

inline const Case streamCases[] = {
    // A system-exclusive message without its F7 ends at the next status byte.
    {"F0 01 02,90 3C 64,80 3C 00", "91 3C 64 81 3C 00"},
    {"F0 01 02 90 3C 64", "91 3C 64"},
    {"F0 01 F2 10 20", "F2 10 20"},
    {"F0 01 02 F7,90 3C 64", "91 3C 64"},
    // Short messages are dropped; pieces that make a whole message together pass.
    {"90", ""},
    {"90 3C", ""},
    {"C0,D0,E0 12,F2 10,F1,F3", ""},
    {"90 3C,80 3C 00", "81 3C 00"},
    {"90,3C,64", "91 3C 64"},
    // Running status: data bytes after a whole channel message repeat its status; a broken one is dropped.
    {"90 3C 64 3E 50 40", "91 3C 64 91 3E 50"},
    {"F1 10 3C 64,D0 20 30", "F1 10 D1 20 D1 30"},
    {"3C 64", ""},
    // Data bytes of 80 and over: a System Reset inside a message breaks it and is not passed on, any
    // other status starts a message of its own.
    {"90 FF FF", ""},
    {"90 3C FF,B0 FF 40", ""},
    {"90 3C 80 3C 00", "81 3C 00"},
    {"90 3C F4 64,F5,F7", ""},
    // Real-time bytes inside a message or a system-exclusive message pass on their own.
    {"90 F8 3C FE 64", "F8 FE 91 3C 64"},
    {"F0 01 F8 02 F7 90 3C FA 64", "F8 FA 91 3C 64"},
    {"90 3C,FC,64", "FC 91 3C 64"},
    {"FF,F6,F8", "FF F6 F8"},
    // Program changes stay behind, also in running status.
    {"C0 05 06 90 3C 64", "91 3C 64"},
};

}  // namespace thru
