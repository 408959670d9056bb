// The meaning of a monitored message as one line: notes by name, controllers, programs, bend, pressure,
// whole patches with the parameters that changed, other system-exclusive messages by length and first bytes.
#include <cstdio>
#include <cstring>

#include "midi/monitor.h"
#include "patch/catalogue.h"

// The patch last described, against which the next one is compared.
static unsigned char previousPatch[PATCH_SIZE];
// While this is 0 the bytes in previousPatch mean nothing and the next patch is kept without a
// comparison. keepPatch and seedMonitoredPatch set it.
static int havePreviousPatch;


// Both texts are three characters wide, so the meanings line up in one column.
static const char* const directionText[2] = {"out", "in "};

// Reads up to three bytes whatever the message's length; keepMonitorLine has zeroed those that
// were not received, so a missing data byte shows as 0.
static void describeChannelMessage(const BYTE* bytes, char* text, int size) {
    char note[NOTE_NAME_SIZE];
    int channel = (bytes[0] & 0x0F) + 1;
    switch (bytes[0] & 0xF0) {
    case 0x80:
        formatNoteName(note, bytes[1]);
        snprintf(text, size, "Note off %s, velocity %d, channel %d", note, bytes[2], channel);
        break;
    case 0x90:
        formatNoteName(note, bytes[1]);
        snprintf(text, size, "Note on %s, velocity %d, channel %d", note, bytes[2], channel);
        break;
    case 0xA0:
        formatNoteName(note, bytes[1]);
        snprintf(text, size, "Key pressure %s %d, channel %d", note, bytes[2], channel);
        break;
    case 0xB0:
        snprintf(text, size, "Controller %d = %d, channel %d", bytes[1], bytes[2], channel);
        break;
    case 0xC0:
        snprintf(text, size, "Program change %d, channel %d", bytes[1], channel);
        break;
    case 0xD0:
        snprintf(text, size, "Channel pressure %d, channel %d", bytes[1], channel);
        break;
    case 0xE0:
        // The low seven bits come first, and the centre is 8192: bytes 0x00 and 0x40 give 64 * 128
        // - 8192 = 0, and 0x7F with 0x7F gives 8191.
        snprintf(text, size, "Pitch bend %d, channel %d", (bytes[1] | (bytes[2] << 7)) - 8192, channel);
        break;
    // Also reached by a first byte below 0x80, and by an empty event, whose zeroed byte shows as
    // 00.
    default:
        snprintf(text, size, "System message %02X", bytes[0]);
        break;
    }
}

// A parameter's catalogue name; a group's member carries its number, Source 2's rows say so.
static void nameParameter(int offset, char* text, int size) {
    if (offset == PRESET_OFFSET) {
        snprintf(text, size, "Preset number");
        return;
    }
    const ParameterEntry* entry = findParameter(offset);
    if (!entry) {
        snprintf(text, size, "Offset %d", offset);
        return;
    }
    // The entry's offsets are those of the first source, so a Source 2 offset is moved back by
    // SOURCE_2 before the member is worked out. Parameters lie two bytes apart: firstOffset + 4 is
    // member 3.
    int inSource2 = offset >= SOURCE_SAMPLE_OFFSET + SOURCE_2 && offset <= SOURCE_REVERSE_OFFSET + SOURCE_2;
    int member = ((inSource2 ? offset - SOURCE_2 : offset) - entry->firstOffset) / 2 + 1;
    // The name group gets no number, since keepPatch reports its twelve characters as one change.
    if (entry->lastOffset != entry->firstOffset && entry->firstOffset != NAME_OFFSET)
        snprintf(text, size, "%s %d", entry->meaning, member);
    else
        snprintf(text, size, "%s%s", entry->meaning, inSource2 ? " (source 2)" : "");
}

// The text must already end in a zero. What does not fit in size bytes is cut off, and a full
// buffer stays as it is.
static void appendText(char* text, int size, const char* more) {
    size_t used = strlen(text);
    if (used + 1 < (size_t)size) snprintf(text + used, size - used, "%s", more);
}

// A patch's name as shown: its twelve characters, blanks for zeros, '?' for what does not print.
static void keepPatch(const BYTE* record, MonitorLine* line) {
    for (int i = 0; i < NAME_LENGTH; ++i) {
        int c = getParam(record, NAME_OFFSET + 2 * i) & 0xFF;
        line->name[i] = c == 0 ? ' ' : c >= 0x20 && c < 0x7F ? (char)c : '?';
    }
    line->preset = getParam(record, PRESET_OFFSET);
    line->changes = MONITOR_FIRST_PATCH;
    line->named = 0;
    // Without a previous patch, changes stays MONITOR_FIRST_PATCH, which differs from 0: a count
    // of 0 is shown as "unchanged".
    if (havePreviousPatch) {
        int changes = 0;
        int nameChanged = 0;
        for (int offset = PRESET_OFFSET; offset <= PARAM_OFFSET(127); offset += 2) {
            if (getParam(record, offset) == getParam(previousPatch, offset)) continue;
            // The twelve name characters are one parameter to the user.
            if (offset >= NAME_OFFSET && offset < NAME_OFFSET + 2 * NAME_LENGTH) {
                // The first differing character falls through and is counted; the later ones are
                // skipped. If characters 3 and 5 differ, one change is kept, with the offset of
                // character 3.
                if (nameChanged++) continue;
            }
            ++changes;
            // Counting goes on after the array is full: 11 changes leave named at 8 and changes at
            // 11, shown as eight names "and 3 more".
            if (changes <= MONITOR_NAMED_CHANGES) {
                line->changed[line->named].offset = (WORD)offset;
                line->changed[line->named].value = getParam(record, offset);
                ++line->named;
            }
        }
        line->changes = (WORD)changes;
    }
    // This must follow the comparison, or each patch would be compared with itself. It also means
    // that events have to be kept in the order they were taken.
    memcpy(previousPatch, record, PATCH_SIZE);
    havePreviousPatch = 1;
}

static void describePatch(const MonitorLine* line, char* text, int size) {
    char name[NAME_LENGTH + 1];
    memcpy(name, line->name, NAME_LENGTH);
    int length = NAME_LENGTH;
    while (length > 0 && name[length - 1] == ' ') --length;
    // The end moves back over trailing blanks; a name of blanks only becomes an empty text.
    name[length] = 0;
    snprintf(text, size, "Patch \"%s\", preset %d", name, line->preset);
    if (line->changes == MONITOR_FIRST_PATCH) return;
    for (int i = 0; i < line->named; ++i) {
        int offset = line->changed[i].offset;
        char parameter[64];
        char item[96];
        nameParameter(offset, parameter, sizeof parameter);
        // The name is listed without a value, because the value held is only the code of one
        // character.
        if (offset >= NAME_OFFSET && offset < NAME_OFFSET + 2 * NAME_LENGTH)
            snprintf(item, sizeof item, "%s %s", i == 0 ? ":" : ",", parameter);
        else
            snprintf(item, sizeof item, "%s %s %d", i == 0 ? ":" : ",", parameter, line->changed[i].value);
        appendText(text, size, item);
    }
    if (line->changes == 0) appendText(text, size, ", unchanged");
    if (line->changes > MONITOR_NAMED_CHANGES) {
        char more[32];
        snprintf(more, sizeof more, " and %d more", line->changes - MONITOR_NAMED_CHANGES);
        appendText(text, size, more);
    }
}

static void describeSystemExclusive(const MonitorLine* line, char* text, int size) {
    snprintf(text, size, "System exclusive, %lu bytes:", (unsigned long)line->fullLength);
    // At most eight bytes are shown. A ninth one held only tells that the message goes on: 8 bytes
    // end without dots, 9 or more end with " ...".
    for (int i = 0; i < line->held && i < MONITOR_SHOWN_BYTES; ++i) {
        char byte[4];
        snprintf(byte, sizeof byte, " %02X", line->bytes[i]);
        appendText(text, size, byte);
    }
    if (line->held > MONITOR_SHOWN_BYTES) appendText(text, size, " ...");
}

void keepMonitorLine(const MonitorEvent* event, MonitorLine* line) {
    line->time = event->time;
    line->direction = event->direction;
    line->fullLength = event->fullLength;
    // The full length is tested, not the held one: a longer message cut to PATCH_SIZE bytes would
    // otherwise pass for a patch.
    if (event->fullLength == PATCH_SIZE && isFramedPatch(event->bytes)) {
        line->kind = MONITOR_PATCH_LINE;
        line->held = 0;
        keepPatch(event->bytes, line);
        return;
    }
    line->kind = event->length > 0 && event->bytes[0] == 0xF0 ? MONITOR_EXCLUSIVE_LINE : MONITOR_CHANNEL_LINE;
    int held = line->kind == MONITOR_EXCLUSIVE_LINE ? MONITOR_SHOWN_BYTES + 1 : 3;
    // An event may hold fewer bytes than wanted, even none; only bytes it holds are copied.
    if (held > event->length) held = event->length;
    line->held = (BYTE)held;
    memset(line->bytes, 0, sizeof line->bytes);
    memcpy(line->bytes, event->bytes, held);
}

// The text buffer must have MONITOR_LINE_SIZE bytes. This only reads the line, so it can be
// repeated in any order, unlike keepMonitorLine.
void formatMonitorLine(const MonitorLine* line, char* text) {
    char meaning[MONITOR_LINE_SIZE];
    if (line->kind == MONITOR_PATCH_LINE)
        describePatch(line, meaning, sizeof meaning);
    else if (line->kind == MONITOR_EXCLUSIVE_LINE)
        describeSystemExclusive(line, meaning, sizeof meaning);
    else
        describeChannelMessage(line->bytes, meaning, sizeof meaning);
    // The time and direction take room in the same line size, so a very long meaning loses its end
    // here.
    snprintf(text, MONITOR_LINE_SIZE, "%8lu  %s  %s", (unsigned long)line->time,
             directionText[line->direction & 1], meaning);
}

// Each call moves the comparison on: describing the same patch event twice gives ", unchanged" the
// second time.
void describeMonitorEvent(const MonitorEvent* event, char* line) {
    MonitorLine kept;
    keepMonitorLine(event, &kept);
    formatMonitorLine(&kept, line);
}

void forgetMonitoredPatch() { havePreviousPatch = 0; }

// The record must have PATCH_SIZE bytes; it is copied, so the caller may reuse it afterwards.
void seedMonitoredPatch(const unsigned char* record) {
    memcpy(previousPatch, record, PATCH_SIZE);
    havePreviousPatch = 1;
}
