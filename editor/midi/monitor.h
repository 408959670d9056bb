// The MIDI monitor's feed: a bounded ring of the messages sent and received, and their meaning as text.
#pragma once

#include "common/patchrecord.h"
#include "patch/paramoffsets.h"
#include "platform.h"

#define MONITOR_LINE_COUNT 10000  // lines the monitor keeps, and events the ring holds at the most
#define MONITOR_LINE_SIZE 256     // bytes of one line, its zero included
#define MONITOR_OUT 0
#define MONITOR_IN 1

struct MonitorEvent {
    DWORD time;       // milliseconds since the monitor opened
    BYTE direction;   // MONITOR_OUT or MONITOR_IN
    WORD length;      // bytes held; a longer message keeps its first PATCH_SIZE bytes and its length
    DWORD fullLength;
    BYTE bytes[PATCH_SIZE];
};

// Changed parameters named in a patch line at the most; the rest are counted.
#define MONITOR_NAMED_CHANGES 8
// Bytes of another system-exclusive message shown.
#define MONITOR_SHOWN_BYTES 8
#define MONITOR_FIRST_PATCH 0xFFFF  // changes of a patch shown without a comparison

// One line of the monitor as it is kept until it is shown: what its text needs and no more (a patch's
// name, preset and the parameters it changed, compared when the event was taken), about a fifth of
// the line's text. The text is made from it when the line is drawn or copied.
struct MonitorLine {
    DWORD time;
    BYTE direction;
    BYTE kind;        // MONITOR_CHANNEL_LINE, MONITOR_PATCH_LINE or MONITOR_EXCLUSIVE_LINE
    BYTE held;        // first bytes held (a channel message's, or an exclusive message's up to one past those shown)
    BYTE named;       // changes held in changed[]
    WORD changes;     // a patch's changed parameters, MONITOR_FIRST_PATCH when it was not compared
    short preset;
    DWORD fullLength;  // an exclusive message's length
    BYTE bytes[MONITOR_SHOWN_BYTES + 1];
    char name[NAME_LENGTH];
    struct {
        WORD offset;
        short value;
    } changed[MONITOR_NAMED_CHANGES];
};
#define MONITOR_CHANNEL_LINE 0
#define MONITOR_PATCH_LINE 1
#define MONITOR_EXCLUSIVE_LINE 2

// Set while the monitor lists messages; the MIDI path records nothing while it is 0.
extern short monitorRecording;

// Starts a new listing: the clock from 0, an empty ring, no previous patch.
void startMonitor();
// Record one message into the ring without waiting: when the ring is full the oldest event goes.
void monitorShortMessage(int direction, DWORD message);
void monitorLongMessage(int direction, const unsigned char* bytes, DWORD length);
// Takes the oldest event out of the ring; 0 when the ring is empty.
int takeMonitorEvent(MonitorEvent* event);
// The line of an event: time, direction and meaning. A whole patch is compared with the previous
// patch described, which it then becomes.
void describeMonitorEvent(const MonitorEvent* event, char* line);
// The same in two steps: the event kept as a line (a patch compared here, in the order of the events),
// and the line's text, made whenever it is needed.
void keepMonitorLine(const MonitorEvent* event, MonitorLine* line);
void formatMonitorLine(const MonitorLine* line, char* text);
// The next patch described is the first: it is shown without changes.
void forgetMonitoredPatch();
// The patch the synthesiser holds when the monitor opens: the first patch line is compared with it.
void seedMonitoredPatch(const unsigned char* record);
