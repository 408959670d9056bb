// The Standard MIDI File reader: events, running status, tempo map and merge, and every way a file is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "smf.h"
#include "smf_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using smfwriter::Track;

// One message a player would send, with its time from the start of the song. play() turns a file
// into a list of these by reading it, scheduling it and rebuilding the bytes of each cue; the
// defaulted comparison lets a test check times, order and bytes with one EXPECT_EQ.
struct Played {
    uint64_t microseconds;
    Bytes bytes;
    bool operator==(const Played&) const = default;
};

// GoogleTest prints the values of a failed comparison with this operator. The bytes go through
// int, since a uint8_t would print as a character.
std::ostream& operator<<(std::ostream& out, const Played& p) {
    out << p.microseconds << "us:";
    for (uint8_t b : p.bytes) out << ' ' << std::hex << int(b) << std::dec;
    return out;
}

// What a player sends, in order.
std::vector<Played> play(const Bytes& file, uint64_t* end = nullptr) {
    smf::Song song;
    EXPECT_EQ(smf::read(file.data(), file.size(), song), smf::Result::Ok);
    smf::Timeline timeline = smf::schedule(song);
    std::vector<Played> out;
    for (const auto& cue : timeline.cues) {
        const smf::Event& e = *cue.event;
        Bytes bytes;
        if (e.kind == smf::EventKind::Channel) {
            // All three bytes are taken first and then cut to the event's size: a program change
            // of size 2 becomes C1 05, without the unused data2.
            bytes = {e.status, e.data1, e.data2};
            bytes.resize(e.size);
        } else {
            bytes.assign(song.bytes.begin() + e.offset, song.bytes.begin() + e.offset + e.length);
        }
        out.push_back({cue.microseconds, bytes});
    }
    if (end) *end = timeline.endMicroseconds;
    return out;
}

TEST(SmfReader, two_tracks_merge_in_time_order_with_the_tempo_change_and_running_status) {
    uint64_t end = 0;
    std::vector<Played> expected = {
        {0, {0xC1, 0x05}},          {0, {0x91, 60, 100}},       {500000, {0x81, 60, 0}},
        {500000, {0x91, 64, 90}},   {1000000, {0x91, 64, 0}},   {1000000, {0xB1, 7, 100}},
        {2000000, {0xE1, 0x00, 0x40}},
    };
    EXPECT_EQ(play(smfwriter::twoTrackSong(), &end), expected);
    EXPECT_EQ(end, 2000000u);
}

TEST(SmfReader, format_0_with_unknown_chunks_a_long_header_system_exclusive_and_escapes) {
    Track track;
    track.sysex(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7})
        .event(10, {0xF7, 0x02, 0xF8, 0xFA})  // an escape: the bytes as they stand
        .event(10, {0xD3, 0x40})
        .event(0, {0x41})  // running status after a one-byte message
        .end(5);
    Bytes file;
    // The reader has to find the next chunk by the header's own length, 8 here, not by a fixed 6;
    // the division is still the fifth and sixth bytes, 10.
    Bytes header = {0, 0, 0, 1, 0, 10, 0xAA, 0xBB};  // two bytes more than the six known ones
    smfwriter::chunk(file, "MThd", header);
    smfwriter::chunk(file, "XFIH", {1, 2, 3});
    smfwriter::chunk(file, "MTrk", track.data);
    uint64_t end = 0;
    // 10 ticks a quarter at 500000 us: 50000 us a tick.
    std::vector<Played> expected = {
        {0, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}},
        {500000, {0xF8, 0xFA}},
        {1000000, {0xD3, 0x40}},
        {1000000, {0xD3, 0x41}},
    };
    EXPECT_EQ(play(file, &end), expected);
    EXPECT_EQ(end, 1250000u);
}

TEST(SmfReader, smpte_division_counts_real_time_and_ignores_tempo) {
    Track track;
    track.tempo(0, 100000).event(500, {0x90, 60, 1}).end(1000);
    // The high byte is the frame rate negated as a signed byte, 0x100 - 25 = 0xE7, and the low
    // byte the ticks a frame, 0x28. At 1000 us a tick the end, at tick 500 + 1000, falls at
    // 1500000 us.
    uint16_t division = static_cast<uint16_t>((0x100 - 25) << 8 | 40);  // 25 frames of 40 ticks: 1000 a second
    uint64_t end = 0;
    EXPECT_EQ(play(smfwriter::file(0, division, {track}), &end), (std::vector<Played>{{500000, {0x90, 60, 1}}}));
    EXPECT_EQ(end, 1500000u);
}

TEST(SmfReader, every_truncation_of_a_valid_file_is_refused) {
    Bytes file = smfwriter::twoTrackSong();
    // Cuts on a chunk boundary are included: what is left then is whole chunks, and just the track
    // count in the header shows that a track is missing.
    for (size_t size = 0; size < file.size(); ++size) {
        smf::Song song;
        EXPECT_NE(smf::read(file.data(), size, song), smf::Result::Ok) << "cut at " << size;
    }
}

// Writes a header and one track chunk holding the given bytes as they stand, delta times included;
// no end of track is added. The track count goes just into the header, so a test can announce 2
// tracks and supply 1.
Bytes withTrack(std::initializer_list<uint8_t> events, uint16_t format = 0, uint16_t tracks = 1,
                uint16_t division = 96) {
    Bytes file;
    Bytes header;
    smfwriter::bigEndian(header, format, 2);
    smfwriter::bigEndian(header, tracks, 2);
    smfwriter::bigEndian(header, division, 2);
    smfwriter::chunk(file, "MThd", header);
    smfwriter::chunk(file, "MTrk", Bytes(events));
    return file;
}

TEST(SmfReader, malformed_files_are_refused_with_their_reason) {
    struct Case {
        const char* what;
        Bytes file;
        smf::Result expected;
    };
    Bytes chunkTooLong = withTrack({0x00, 0x90, 60, 1});
    // The header chunk takes 8 + 6 bytes, then come MTrk at 14 to 17 and its length at 18 to 21,
    // so this raises the lowest length byte from 4 to 5.
    chunkTooLong[21] = 5;  // the track's length byte says one more than there is
    Bytes headerTooShort = {'M', 'T', 'h', 'd', 0, 0, 0, 5, 0, 0, 0, 1, 0};
    // Truncated is for data that ends before what it announces, Malformed for bytes that are there
    // but break the format. The five-byte header is complete as announced, hence Malformed. In the
    // divisions, 0xE928 is 23 frames (0xE9 is -23) of 40 ticks, and 0xE700 is 25 frames of 0
    // ticks.
    const Case cases[] = {
        {"empty", {}, smf::Result::Truncated},
        {"another format", {'R', 'I', 'F', 'F', 0, 0, 0, 4, 'R', 'M', 'I', 'D'}, smf::Result::NotMidi},
        {"header shorter than six bytes", headerTooShort, smf::Result::Malformed},
        {"format 2", withTrack({0x00, 0xFF, 0x2F, 0x00}, 2), smf::Result::Unsupported},
        {"format 3", withTrack({0x00, 0xFF, 0x2F, 0x00}, 3), smf::Result::Malformed},
        {"no tracks", withTrack({}, 0, 0), smf::Result::Malformed},
        {"division 0", withTrack({0x00, 0xFF, 0x2F, 0x00}, 0, 1, 0), smf::Result::Malformed},
        {"SMPTE 23 frames", withTrack({0x00, 0xFF, 0x2F, 0x00}, 0, 1, 0xE928), smf::Result::Unsupported},
        {"SMPTE 0 ticks a frame", withTrack({0x00, 0xFF, 0x2F, 0x00}, 0, 1, 0xE700), smf::Result::Malformed},
        {"fewer tracks than announced", withTrack({0x00, 0xFF, 0x2F, 0x00}, 1, 2), smf::Result::Truncated},
        {"chunk length past the data", chunkTooLong, smf::Result::Truncated},
        {"note on cut short", withTrack({0x00, 0x90, 60}), smf::Result::Truncated},
        {"delta time cut short", withTrack({0x81}), smf::Result::Truncated},
        {"delta time of five bytes", withTrack({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1}), smf::Result::Malformed},
        {"data byte without running status", withTrack({0x00, 60, 1}), smf::Result::Malformed},
        {"status byte where data belongs", withTrack({0x00, 0x90, 60, 0x90}), smf::Result::Malformed},
        {"running status cancelled by a meta event",
         withTrack({0x00, 0x90, 60, 1, 0x00, 0xFF, 0x01, 0x01, 'x', 0x00, 61, 1}), smf::Result::Malformed},
        {"system exclusive longer than the track", withTrack({0x00, 0xF0, 0x05, 0x01, 0xF7}), smf::Result::Truncated},
        {"meta event longer than the track", withTrack({0x00, 0xFF, 0x01, 0x7F, 'x'}), smf::Result::Truncated},
        {"real-time status in a track", withTrack({0x00, 0xF8}), smf::Result::Malformed},
        {"tempo of two bytes", withTrack({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}), smf::Result::Malformed},
    };
    for (const Case& c : cases) {
        smf::Song song;
        EXPECT_EQ(smf::read(c.file.data(), c.file.size(), song), c.expected) << c.what;
    }
}

TEST(SmfReader, events_after_the_end_of_track_are_not_played) {
    Bytes file = withTrack({0x00, 0x90, 60, 1, 0x10, 0xFF, 0x2F, 0x00, 0x00, 0x80, 60, 0});
    uint64_t end = 0;
    EXPECT_EQ(play(file, &end), (std::vector<Played>{{0, {0x90, 60, 1}}}));
    // The end lies 0x10 = 16 ticks in. Multiplying first gives 8000000 / 96 = 83333; dividing
    // first would give 16 * 5208 = 83328.
    EXPECT_EQ(end, 16u * 500000 / 96);
}

}  // namespace
