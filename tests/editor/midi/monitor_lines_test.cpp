// The monitor's lines: each kind of message with its meaning, and a patch compared with the one before.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "midi/monitor.h"
#include "patch/paramoffsets.h"

namespace {

// The line depends on more than the event: describeMonitorEvent compares a patch with the one
// described before it, so the order of these calls matters in a test with patches.
std::string lineOf(const MonitorEvent& event) {
    char line[MONITOR_LINE_SIZE];
    describeMonitorEvent(&event, line);
    return line;
}

// Both lengths are 3 whatever the message, so a program change or a channel pressure is passed
// with a third byte as padding. The bytes are copied without a check and must fit into
// event.bytes. The time 1234 appears right-aligned in eight columns.
MonitorEvent shortEvent(int direction, std::vector<unsigned char> bytes) {
    MonitorEvent event{};
    event.time = 1234;
    event.direction = (BYTE)direction;
    event.length = 3;
    event.fullLength = 3;
    std::copy(bytes.begin(), bytes.end(), event.bytes);
    return event;
}

// Time and direction stay zero from the initialization, which is why the patch lines below begin
// with 0 and "out".
MonitorEvent patchEvent(const unsigned char* record) {
    MonitorEvent event{};
    event.length = PATCH_SIZE;
    event.fullLength = PATCH_SIZE;
    memcpy(event.bytes, record, PATCH_SIZE);
    return event;
}

// Builds the smallest record that is read as a patch: the five head bytes, the closing F7 and
// zeros between, so the preset is 0. Name characters stand in every second byte, the one after
// each staying zero.
void framedPatch(unsigned char* record, const char* name) {
    static const unsigned char head[5] = {0xF0, 0x18, 0x04, 0x00, 0x01};
    memset(record, 0, PATCH_SIZE);
    memcpy(record, head, 5);
    for (int i = 0; i < NAME_LENGTH && name[i]; ++i) record[NAME_OFFSET + 2 * i] = (unsigned char)name[i];
    record[PATCH_SIZE - 1] = 0xF7;
}

// A value is stored as two halves of seven bits, the low one first. 100 becomes 64 00, and -3
// becomes 7D 7F, so a negative value keeps its sign bits within the fourteen.
void put(unsigned char* record, int offset, int value) {
    record[offset] = (unsigned char)(value & 0x7F);
    record[offset + 1] = (unsigned char)((value >> 7) & 0x7F);
}

// The low four bits of the status byte plus one are the channel shown. Octaves count from note 0,
// so 61 (3D) is C# 5, while 60 has its own mark "(mid)". The bend is the second data byte times
// 128 plus the first, less 8192: 00 40 gives 0, and 7F 7F gives 16383 - 8192 = 8191.
TEST(MonitorLines, channel_messages_read_with_note_names_signed_bend_and_one_based_channels) {
    struct Case {
        int direction;
        std::vector<unsigned char> bytes;
        const char* line;
    } cases[] = {
        {MONITOR_OUT, {0x91, 0x3C, 0x7F}, "    1234  out  Note on C (mid), velocity 127, channel 2"},
        {MONITOR_IN, {0x80, 0x3D, 0x40}, "    1234  in   Note off C# 5, velocity 64, channel 1"},
        {MONITOR_OUT, {0xA9, 0x00, 0x10}, "    1234  out  Key pressure C 0 16, channel 10"},
        {MONITOR_OUT, {0xB1, 0x07, 0x7F}, "    1234  out  Controller 7 = 127, channel 2"},
        {MONITOR_OUT, {0xC9, 0x05, 0x00}, "    1234  out  Program change 5, channel 10"},
        {MONITOR_IN, {0xDF, 0x20, 0x00}, "    1234  in   Channel pressure 32, channel 16"},
        {MONITOR_OUT, {0xE1, 0x00, 0x00}, "    1234  out  Pitch bend -8192, channel 2"},
        {MONITOR_OUT, {0xE1, 0x00, 0x40}, "    1234  out  Pitch bend 0, channel 2"},
        {MONITOR_OUT, {0xE1, 0x7F, 0x7F}, "    1234  out  Pitch bend 8191, channel 2"},
        {MONITOR_IN, {0xF8, 0x00, 0x00}, "    1234  in   System message F8"},
    };
    for (const Case& c : cases) EXPECT_EQ(lineOf(shortEvent(c.direction, c.bytes)), c.line);
}

TEST(MonitorLines, a_patch_names_the_parameters_that_differ_from_the_previous_patch) {
    unsigned char first[PATCH_SIZE], next[PATCH_SIZE];
    framedPatch(first, "Strings");
    // The remembered patch outlives a test, so it is dropped here; otherwise the first line might
    // be a comparison with a patch of another test.
    forgetMonitoredPatch();
    EXPECT_EQ(lineOf(patchEvent(first)), "       0  out  Patch \"Strings\", preset 0");
    EXPECT_EQ(lineOf(patchEvent(first)), "       0  out  Patch \"Strings\", preset 0, unchanged");

    memcpy(next, first, PATCH_SIZE);
    put(next, SOURCE_VOLUME_OFFSET + SOURCE_2, 100);
    // Pan is written after the volume yet listed before it: the order in the line does not follow
    // the order of the edits. The first source's value carries no source label.
    put(next, SOURCE_PAN_OFFSET, -3);
    EXPECT_EQ(lineOf(patchEvent(next)), "       0  out  Patch \"Strings\", preset 0: Pan -3, Volume (source 2) 100");

    // A new name is one change however many characters differ; a long list is cut with a count.
    memcpy(first, next, PATCH_SIZE);
    // framedPatch clears the whole record, so Pan and Volume fall back to 0 and are listed as
    // changes beside the name.
    framedPatch(next, "Brass");
    EXPECT_EQ(lineOf(patchEvent(next)), "       0  out  Patch \"Brass\", preset 0: Patch name, Pan 0, Volume (source 2) 0");
    memcpy(first, next, PATCH_SIZE);
    // Twenty parameters change, and "and 12 more" means that eight of them are named.
    for (int p = 60; p < 80; ++p) put(next, PARAM_OFFSET(p), 1);
    std::string line = lineOf(patchEvent(next));
    EXPECT_NE(line.find(" and 12 more"), std::string::npos) << line;
}

TEST(MonitorLines, other_system_exclusive_shows_its_length_and_first_bytes) {
    MonitorEvent event{};
    static const unsigned char identity[6] = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
    memcpy(event.bytes, identity, sizeof identity);
    // At six bytes the message is shown whole; the longer one below stops after eight bytes with
    // "...".
    event.length = event.fullLength = sizeof identity;
    EXPECT_EQ(lineOf(event), "       0  out  System exclusive, 6 bytes: F0 7E 00 06 01 F7");
    // A patch whose framing is wrong is not read as a patch.
    unsigned char record[PATCH_SIZE];
    framedPatch(record, "X");
    // Without the closing F7 the record is treated as any other system exclusive message, although
    // its head and length are those of a patch. The 58 in its line is the name's "X".
    record[PATCH_SIZE - 1] = 0;
    EXPECT_EQ(lineOf(patchEvent(record)), "       0  out  System exclusive, 265 bytes: F0 18 04 00 01 00 00 58 ...");
}

TEST(MonitorLines, the_ring_keeps_the_newest_events_and_records_nothing_while_closed) {
    startMonitor();
    monitorRecording = 0;
    // A short message is packed with the status in the lowest byte, then the two data bytes:
    // 0x7F3C91 is 91 3C 7F. Nothing may be stored here, since recording is off.
    monitorShortMessage(MONITOR_OUT, 0x7F3C91);
    MonitorEvent event;
    EXPECT_EQ(takeMonitorEvent(&event), 0);
    monitorRecording = 1;
    // Five events more than the ring holds push out the five oldest, notes 0 to 4, so the first
    // one taken must be note 5.
    for (int i = 0; i < MONITOR_LINE_COUNT + 5; ++i) monitorShortMessage(MONITOR_OUT, 0x90 | ((i % 128) << 8));
    monitorRecording = 0;
    int taken = 0;
    int firstNote = -1;
    // Taking events works with recording off, oldest first, and empties the ring. The first note
    // is kept only on the first round; its start value -1 makes an empty ring fail.
    while (takeMonitorEvent(&event)) {
        if (!taken++) firstNote = event.bytes[1];
    }
    EXPECT_EQ(taken, MONITOR_LINE_COUNT);
    EXPECT_EQ(firstNote, 5);
}

}  // namespace
