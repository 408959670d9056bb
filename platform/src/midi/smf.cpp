// Standard MIDI File reader: header and track chunks, events with running status, and the merged timeline.
#include "smf.h"

#include <algorithm>
#include <limits>

namespace smf {

namespace {

// Turns the bytes of a MIDI file into per-track event lists, then into one list of cues timed in
// microseconds. read() checks the header, walks the chunks and hands each track's bytes to
// readTrack(), which appends system-exclusive and escape payloads to a pool shared by all tracks
// in the Song; events refer to it by offset and length. schedule() takes a Song that read()
// accepted, merges its tracks by tick and applies tempo changes as it goes. The cues point into
// that Song's events, so it must stay alive and unmodified while the Timeline is in use.
constexpr uint32_t defaultTempo = 500000;  // 120 quarter notes a minute, until the first tempo event

// A window on the data that never reads past its end: every read says whether the bytes were there.
class Reader {
public:
    // Borrows the bytes without copying them. Copying a Reader copies only the window and its
    // position, so the copy advances independently.
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t left() const { return size_ - position_; }
    bool atEnd() const { return position_ == size_; }
    bool byte(uint8_t& value) {
        if (atEnd()) return false;
        value = data_[position_++];
        return true;
    }
    bool peek(uint8_t& value) const {
        if (atEnd()) return false;
        value = data_[position_];
        return true;
    }
    // On a shortage nothing is consumed and value stays as it was. count may be at most 4, or the
    // high bytes would be shifted out.
    bool bigEndian(unsigned count, uint32_t& value) {
        if (left() < count) return false;
        value = 0;
        for (unsigned i = 0; i < count; ++i) value = value << 8 | data_[position_++];
        return true;
    }
    // A variable-length quantity: at most four bytes, seven bits each, the top bit marking "more".
    bool quantity(uint32_t& value, bool& tooLong) {
        value = 0;
        tooLong = false;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!byte(b)) return false;
            // The bytes 81 48 give 1, then 1 * 128 + 72 = 200. Four bytes reach at most
            // 0x0FFFFFFF, so the result always fits 32 bits.
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        tooLong = true;
        return false;
    }
    const uint8_t* here() const { return data_ + position_; }
    void skip(size_t count) { position_ += count; }  // callers check left() first

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// Only looks at the next four bytes; the caller skips them. False also means that fewer than four
// are left, so callers check left() to tell the two cases apart.
bool tag(Reader& in, const char* expected) {
    if (in.left() < 4) return false;
    const uint8_t* p = in.here();
    return p[0] == expected[0] && p[1] == expected[1] && p[2] == expected[2] && p[3] == expected[3];
}

// Data bytes that a channel message of this status carries.
unsigned dataBytes(uint8_t status) {
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
        return 1;
    default:
        return 2;
    }
}

// Separates the two ways a quantity can fail: a fourth byte that still asks for more is malformed,
// data that runs out is truncated.
Result readQuantity(Reader& in, uint32_t& value) {
    bool tooLong = false;
    if (in.quantity(value, tooLong)) return Result::Ok;
    return tooLong ? Result::Malformed : Result::Truncated;
}

// One track chunk's data. Running status holds across channel events and is cancelled by system-exclusive
// and meta events, as the file format says.
Result readTrack(Reader in, Song& song, std::vector<Event>& events) {
    // Events store absolute ticks, the sum of the deltas so far. One delta can take 28 bits, so
    // the sum of a long track may pass 32 bits.
    uint64_t tick = 0;
    uint8_t running = 0;
    while (!in.atEnd()) {
        uint32_t delta = 0;
        if (Result r = readQuantity(in, delta); r != Result::Ok) return r;
        tick += delta;
        uint8_t first;
        if (!in.byte(first)) return Result::Truncated;
        Event event;
        event.tick = tick;
        if (first < 0xF0) {
            uint8_t status = first;
            // A byte below 0x80 where a status is expected is already the first data byte of a
            // message that reuses the last status. After 90 3C 40, the bytes 3E 40 are another 90
            // message with data 3E and 40.
            bool runningData = first < 0x80;
            if (runningData) {
                if (!running) return Result::Malformed;
                status = running;
            }
            running = status;
            event.kind = EventKind::Channel;
            event.status = status;
            unsigned count = dataBytes(status);
            uint8_t data[2] = {0, 0};
            for (unsigned i = 0; i < count; ++i) {
                if (i == 0 && runningData) {
                    data[0] = first;
                    continue;
                }
                if (!in.byte(data[i])) return Result::Truncated;
                if (data[i] >= 0x80) return Result::Malformed;
            }
            event.data1 = data[0];
            event.data2 = data[1];
            event.size = static_cast<uint8_t>(1 + count);
            events.push_back(event);
            continue;
        }
        // Cleared for everything from F0 up, so a data byte that follows such an event without a
        // new channel status is malformed.
        running = 0;
        if (first == 0xF0 || first == 0xF7) {
            uint32_t length = 0;
            if (Result r = readQuantity(in, length); r != Result::Ok) return r;
            if (in.left() < length) return Result::Truncated;
            event.kind = first == 0xF0 ? EventKind::SystemExclusive : EventKind::Escape;
            event.offset = static_cast<uint32_t>(song.bytes.size());
            // F0 is stored in front of its payload, since the file puts the length between them:
            // F0 03 7D 01 F7 becomes F0 7D 01 F7 with length 4. An F7 escape keeps only its
            // payload. The added byte never outgrows the file, because the event spent at least
            // that much on its own status.
            if (first == 0xF0) song.bytes.push_back(0xF0);
            song.bytes.insert(song.bytes.end(), in.here(), in.here() + length);
            event.length = static_cast<uint32_t>(song.bytes.size()) - event.offset;
            in.skip(length);
            events.push_back(event);
            continue;
        }
        if (first != 0xFF) return Result::Malformed;  // F1 to FE have no place in a file
        uint8_t type;
        if (!in.byte(type)) return Result::Truncated;
        uint32_t length = 0;
        if (Result r = readQuantity(in, length); r != Result::Ok) return r;
        if (in.left() < length) return Result::Truncated;
        const uint8_t* body = in.here();
        // Skipping before the type is examined lets unknown meta events pass without being
        // recorded; their delta still counts, as tick was already advanced.
        in.skip(length);
        if (type == 0x51) {
            if (length != 3) return Result::Malformed;
            event.kind = EventKind::Tempo;
            // Microseconds per quarter note, high byte first: 07 A1 20 is 500000.
            event.tempo = uint32_t{body[0]} << 16 | uint32_t{body[1]} << 8 | body[2];
            events.push_back(event);
        } else if (type == 0x2F) {
            event.kind = EventKind::EndOfTrack;
            events.push_back(event);
            return Result::Ok;  // what follows the end of a track is not part of it
        }
    }
    return Result::Ok;
}

}  // namespace

Result read(const uint8_t* data, size_t size, Song& song) {
    // Clears what an earlier read left behind. A failed read may still leave the tracks parsed so
    // far, so the result must be checked before song is used.
    song = Song{};
    Reader in(data, size);
    if (!tag(in, "MThd")) return in.left() < 4 ? Result::Truncated : Result::NotMidi;
    in.skip(4);
    uint32_t headerLength = 0, format = 0, trackCount = 0, division = 0;
    if (!in.bigEndian(4, headerLength)) return Result::Truncated;
    if (headerLength < 6) return Result::Malformed;
    // Guarantees the six bytes read next, which is why those three calls go unchecked. A longer
    // header is accepted and its extra bytes are skipped.
    if (in.left() < headerLength) return Result::Truncated;
    in.bigEndian(2, format);
    in.bigEndian(2, trackCount);
    in.bigEndian(2, division);
    in.skip(headerLength - 6);
    if (format == 2) return Result::Unsupported;
    if (format > 2 || trackCount == 0) return Result::Malformed;
    if (division & 0x8000) {
        // The high byte is a negative frame rate and the low byte the ticks per frame: E7 28 means
        // 25 frames of 40 ticks, or 1000 ticks a second.
        int framesPerSecond = -static_cast<int8_t>(division >> 8);
        if (framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 && framesPerSecond != 30)
            return Result::Unsupported;
        if ((division & 0xFF) == 0) return Result::Malformed;
    } else if (division == 0) {
        return Result::Malformed;
    }
    song.format = static_cast<uint16_t>(format);
    song.division = static_cast<uint16_t>(division);

    while (song.tracks.size() < trackCount) {
        if (in.atEnd()) return Result::Truncated;  // fewer tracks than the header announces
        uint32_t chunkLength = 0;
        // Chunks of other types are skipped by their length and do not count towards trackCount.
        // Anything after the last announced track is not read.
        bool isTrack = tag(in, "MTrk");
        if (in.left() < 8) return Result::Truncated;
        in.skip(4);
        in.bigEndian(4, chunkLength);
        if (in.left() < chunkLength) return Result::Truncated;
        if (isTrack) {
            // Offsets into the data pool are 32-bit; a file of 4 GiB is no MIDI file.
            if (song.bytes.size() + chunkLength > std::numeric_limits<uint32_t>::max() - 1) return Result::Malformed;
            song.tracks.emplace_back();
            // readTrack() works on its own window, so an early end of track does not disturb the
            // position here; the skip below always moves past the whole chunk. It grows song.bytes
            // but not song.tracks, which keeps the back() reference valid.
            if (Result r = readTrack(Reader(in.here(), chunkLength), song, song.tracks.back()); r != Result::Ok)
                return r;
        }
        in.skip(chunkLength);
    }
    return Result::Ok;
}

const char* describe(Result result) {
    switch (result) {
    case Result::Ok:
        return "a Standard MIDI File";
    case Result::NotMidi:
        return "not a Standard MIDI File";
    case Result::Truncated:
        return "the file ends inside a chunk or event";
    case Result::Malformed:
        return "the file holds a value that has no meaning there";
    case Result::Unsupported:
        return "format 2 or an unknown SMPTE rate";
    }
    return "";
}

Timeline schedule(const Song& song) {
    struct Entry {
        const Event* event;
        uint32_t track;
    };
    std::vector<Entry> merged;
    size_t total = 0;
    for (const auto& track : song.tracks) total += track.size();
    merged.reserve(total);
    for (uint32_t t = 0; t < song.tracks.size(); ++t)
        for (const auto& event : song.tracks[t]) merged.push_back({&event, t});
    // Each track is in tick order already; the sort only interleaves them, keeping track order on ties.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const Entry& a, const Entry& b) { return a.event->tick < b.event->tick; });

    using Wide = unsigned __int128;
    // Times too large for the result stop at this ceiling instead of wrapping. The products are
    // computed in 128 bits so that they do not overflow before the division.
    constexpr uint64_t latest = std::numeric_limits<uint64_t>::max() / 2;
    auto clamp = [](Wide value) { return value > latest ? latest : static_cast<uint64_t>(value); };

    Timeline timeline;
    timeline.cues.reserve(merged.size());
    bool smpte = song.division & 0x8000;
    // SMPTE: a fixed number of ticks a second (29 stands for 29.97 frames, that is 30000/1001).
    Wide ticksPerSecondNumerator = 0, ticksPerSecondDenominator = 1;
    if (smpte) {
        int framesPerSecond = -static_cast<int8_t>(song.division >> 8);
        Wide ticksPerFrame = song.division & 0xFF;
        if (framesPerSecond == 29) {
            // With 80 ticks a frame this is 2400000/1001 ticks a second, so tick 2400 falls at
            // 1001000 microseconds. Keeping the rate as a fraction avoids rounding it.
            ticksPerSecondNumerator = ticksPerFrame * 30000;
            ticksPerSecondDenominator = 1001;
        } else {
            ticksPerSecondNumerator = ticksPerFrame * static_cast<unsigned>(framesPerSecond);
        }
    }
    uint64_t baseTick = 0;
    uint64_t baseMicroseconds = 0;
    uint32_t tempo = defaultTempo;
    // Measures from the last tempo change, so ticks must arrive in ascending order; a tick before
    // baseTick would wrap the unsigned subtraction. At 480 ticks a quarter and the default tempo,
    // tick 960 is at 1000000; if the tempo becomes 250000 there, tick 1440 is at 1250000.
    auto timeOf = [&](uint64_t tick) -> uint64_t {
        if (smpte)
            return clamp(Wide(tick) * 1000000 * ticksPerSecondDenominator / ticksPerSecondNumerator);
        return clamp(Wide(baseMicroseconds) + Wide(tick - baseTick) * tempo / song.division);
    };
    for (const Entry& entry : merged) {
        const Event& event = *entry.event;
        uint64_t time = timeOf(event.tick);
        // Tempo and end-of-track events count here although they produce no cue, so silence before
        // the end of a track is part of the length.
        timeline.endMicroseconds = std::max(timeline.endMicroseconds, time);
        switch (event.kind) {
        case EventKind::Tempo:
            if (!smpte) {
                // The new base is the time worked out under the old tempo, which applies up to
                // this tick. Other events on the same tick get the same time whether they sort
                // before or after the change.
                baseMicroseconds = time;
                baseTick = event.tick;
                tempo = event.tempo;
            }
            break;
        case EventKind::EndOfTrack:
            break;
        default:
            timeline.cues.push_back({time, &event});
            break;
        }
    }
    return timeline;
}

}  // namespace smf
