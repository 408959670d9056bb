// Standard MIDI File reader (formats 0 and 1) and the merged, timed list of events a player sends.
// Self-contained (standard library only), so it can be fuzzed on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace smf {

enum class EventKind : uint8_t {
    Channel,          // status and data bytes in status, data1, data2 (size 2 or 3)
    SystemExclusive,  // F0 and the event's bytes, from Song::bytes
    Escape,           // an F7 event: its bytes sent as they stand, from Song::bytes
    Tempo,            // FF 51: tempo microseconds per quarter note
    EndOfTrack,       // FF 2F
};

struct Event {
    uint64_t tick = 0;  // absolute, in the file's division
    EventKind kind = EventKind::Channel;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    uint8_t size = 0;       // Channel: bytes of the message (2 or 3)
    uint32_t tempo = 0;     // Tempo
    uint32_t offset = 0;    // SystemExclusive, Escape: first byte in Song::bytes
    uint32_t length = 0;    // SystemExclusive, Escape: number of bytes
};

struct Song {
    uint16_t format = 0;
    uint16_t division = 0;  // the header's word: ticks per quarter note, or SMPTE when the top bit is set
    std::vector<std::vector<Event>> tracks;
    std::vector<uint8_t> bytes;  // the system-exclusive data of all tracks
};

enum class Result {
    Ok,
    NotMidi,      // no MThd header at the start
    Truncated,    // a chunk, an event or a number runs past the data
    Malformed,    // a byte where none of its kind may stand, a bad header value
    Unsupported,  // format 2, or an SMPTE rate other than 24, 25, 29.97 and 30 frames
};

// Reads a whole file held in memory. Unknown chunks are skipped; meta events other than tempo and end of
// track are dropped. Any result but Ok leaves song unusable.
Result read(const uint8_t* data, size_t size, Song& song);
const char* describe(Result result);

// One event to send, at its time from the start of the song.
struct Cue {
    uint64_t microseconds = 0;
    const Event* event = nullptr;  // points into the Song, which must outlive the timeline
};
struct Timeline {
    std::vector<Cue> cues;       // channel and system-exclusive events of every track, in time order
    uint64_t endMicroseconds = 0;  // the time of the last event or end of track of any track
};
// Merges the tracks in time order (events at the same tick keep the order of their tracks) and converts
// ticks to time, honouring every tempo change of any track.
Timeline schedule(const Song& song);

}  // namespace smf
