// The MIDI monitor's feed: a bounded ring of the messages sent and received, and their meaning as text.
#pragma once

#include "common/patchrecord.h"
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
// The next patch described is the first: it is shown without changes.
void forgetMonitoredPatch();
// The patch the synthesiser holds when the monitor opens: the first patch line is compared with it.
void seedMonitoredPatch(const unsigned char* record);
