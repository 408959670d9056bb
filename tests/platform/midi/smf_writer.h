// Builds Standard MIDI Files byte by byte for the tests, the fuzz seeds and the benchmarks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace smfwriter {

inline void quantity(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value);
    while (count > 1) out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

inline void bigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// One track's events; each call takes the delta time before the event.
struct Track {
    std::vector<uint8_t> data;
    Track& event(uint32_t delta, std::initializer_list<uint8_t> bytes) {
        quantity(data, delta);
        data.insert(data.end(), bytes);
        return *this;
    }
    Track& tempo(uint32_t delta, uint32_t microsecondsPerQuarter) {
        quantity(data, delta);
        data.insert(data.end(), {0xFF, 0x51, 0x03});
        bigEndian(data, microsecondsPerQuarter, 3);
        return *this;
    }
    // F0 <length> <bytes after F0>, the bytes ending in F7.
    Track& sysex(uint32_t delta, const std::vector<uint8_t>& afterF0) {
        quantity(data, delta);
        data.push_back(0xF0);
        quantity(data, static_cast<uint32_t>(afterF0.size()));
        data.insert(data.end(), afterF0.begin(), afterF0.end());
        return *this;
    }
    Track& meta(uint32_t delta, uint8_t type, const std::string& text) {
        quantity(data, delta);
        data.push_back(0xFF);
        data.push_back(type);
        quantity(data, static_cast<uint32_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    Track& end(uint32_t delta = 0) {
        quantity(data, delta);
        data.insert(data.end(), {0xFF, 0x2F, 0x00});
        return *this;
    }
};

inline void chunk(std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& body) {
    out.insert(out.end(), tag, tag + 4);
    bigEndian(out, static_cast<uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
}

inline std::vector<uint8_t> file(uint16_t format, uint16_t division, const std::vector<Track>& tracks) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> header;
    bigEndian(header, format, 2);
    bigEndian(header, static_cast<uint32_t>(tracks.size()), 2);
    bigEndian(header, division, 2);
    chunk(out, "MThd", header);
    for (const auto& track : tracks) chunk(out, "MTrk", track.data);
    return out;
}

// Two tracks at 96 ticks a quarter: track 0 holds the tempo map (quarter notes of `quarter` microseconds,
// twice as long from tick 192), track 1 the notes. With the default 120 quarters a minute: tick 0 at 0 ms,
// 96 at 500 ms, 192 at 1000 ms, 288 (the end) at 2000 ms.
inline std::vector<uint8_t> twoTrackSong(uint32_t quarter = 500000) {
    Track tempoMap;
    tempoMap.meta(0, 0x03, "tempo map").tempo(0, quarter).tempo(192, 2 * quarter).end(96);
    Track notes;
    notes.event(0, {0xC1, 0x05})
        .event(0, {0x91, 60, 100})
        .event(96, {0x81, 60, 0})
        .event(0, {0x91, 64, 90})
        .event(96, {64, 0})  // running status: note on with velocity 0
        .event(0, {0xB1, 7, 100})
        .event(96, {0xE1, 0x00, 0x40})
        .end(0);
    return file(1, 96, {tempoMap, notes});
}

}  // namespace smfwriter
