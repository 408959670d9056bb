// The MIDI monitor's ring: the MIDI path drops each message here and goes on; the monitor window empties it.
#include "midi/monitor.h"

#include <cstring>

short monitorRecording;

static MonitorEvent ring[MONITOR_LINE_COUNT];
static int ringFirst;
static int ringCount;
static DWORD monitorOpenedAt;

void startMonitor() {
    forgetMonitoredPatch();
    ringFirst = 0;
    ringCount = 0;
    monitorOpenedAt = GetTickCount();
}

// The slot for a new event; a full ring gives up its oldest, so that the sender never waits.
static MonitorEvent* nextSlot() {
    if (ringCount == MONITOR_LINE_COUNT) {
        ringFirst = (ringFirst + 1) % MONITOR_LINE_COUNT;
        --ringCount;
    }
    MonitorEvent* event = &ring[(ringFirst + ringCount) % MONITOR_LINE_COUNT];
    ++ringCount;
    return event;
}

void monitorShortMessage(int direction, DWORD message) {
    if (!monitorRecording) return;
    MonitorEvent* event = nextSlot();
    event->time = GetTickCount() - monitorOpenedAt;
    event->direction = (BYTE)direction;
    event->length = 3;
    event->fullLength = 3;
    event->bytes[0] = (BYTE)(message & 0xFF);
    event->bytes[1] = (BYTE)((message >> 8) & 0xFF);
    event->bytes[2] = (BYTE)((message >> 16) & 0xFF);
}

void monitorLongMessage(int direction, const unsigned char* bytes, DWORD length) {
    if (!monitorRecording) return;
    MonitorEvent* event = nextSlot();
    event->time = GetTickCount() - monitorOpenedAt;
    event->direction = (BYTE)direction;
    event->length = (WORD)(length < PATCH_SIZE ? length : PATCH_SIZE);
    event->fullLength = length;
    memcpy(event->bytes, bytes, event->length);
}

int takeMonitorEvent(MonitorEvent* event) {
    if (ringCount == 0) return 0;
    *event = ring[ringFirst];
    ringFirst = (ringFirst + 1) % MONITOR_LINE_COUNT;
    // An emptied ring starts again at its first slot: the window empties it every tenth of a second,
    // so only as many slots are ever touched as events come in between.
    if (--ringCount == 0) ringFirst = 0;
    return 1;
}
