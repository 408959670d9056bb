// Writes the seed corpus of the MIDI file reader's fuzz target into the directory given.
#include <cstdio>
#include <string>
#include <vector>

#include "smf_writer.h"

namespace {

void write(const std::string& directory, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = directory + "/" + name + ".mid";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::string dir = argv[1];
    using smfwriter::Track;
    write(dir, "two-tracks", smfwriter::twoTrackSong());

    // The delta times sit at the edges of the variable-length form: 0x7F is the last to fit one
    // byte, 0x80 and 0x3FFF the first and last of two, 0x4000 the first of three, 0x0FFFFFFF the
    // largest in four. The pair 13, 14 has no status byte, so it must stay right behind the 0xE0
    // event whose running status it takes.
    Track everything;
    everything.meta(0, 0x03, "all kinds")
        .event(0, {0x80, 1, 2})
        .event(1, {0x90, 3, 4})
        .event(0x7F, {0xA0, 5, 6})
        .event(0x80, {0xB0, 7, 8})
        .event(0x3FFF, {0xC0, 9})
        .event(0x4000, {0xD0, 10})
        .event(0x0FFFFFFF, {0xE0, 11, 12})
        .event(0, {13, 14})
        .sysex(0, {0x41, 0x10, 0xF7})
        .event(0, {0xF7, 0x01, 0xF8})
        .tempo(0, 1)
        .tempo(0, 0xFFFFFF)
        .end();
    write(dir, "all-kinds", smfwriter::file(0, 480, {everything}));

    Track smpte;
    smpte.event(10, {0x90, 60, 100}).event(10, {0x80, 60, 0}).end();
    // As a byte, 0x100 - 29 is -29, which makes the division 0xE350: its set top bit selects SMPTE
    // time, with 80 ticks per frame.
    write(dir, "smpte", smfwriter::file(0, static_cast<uint16_t>((0x100 - 29) << 8 | 80), {smpte}));

    std::vector<uint8_t> unknownChunk;
    smfwriter::chunk(unknownChunk, "MThd", {0, 1, 0, 1, 0, 96});
    smfwriter::chunk(unknownChunk, "XYZW", {1, 2, 3, 4});
    smfwriter::chunk(unknownChunk, "MTrk", Track().event(0, {0x90, 1, 1}).end().data);
    write(dir, "unknown-chunk", unknownChunk);

    std::vector<uint8_t> bank(265, 0x10);
    bank.front() = 0xF0;
    bank.back() = 0xF7;
    Track patch;
    // The leading 0xF0 is left out, as in the sysex call above; the 264 bytes that remain need a
    // two-byte length, 0x82 0x08.
    patch.sysex(0, std::vector<uint8_t>(bank.begin() + 1, bank.end())).end();
    write(dir, "patch", smfwriter::file(0, 96, {patch}));
    return 0;
}
