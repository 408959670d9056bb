// The lister's table: the sample name slots and the row of one record.
#include "lister/listing.h"

#include <cstdio>
#include <cstring>

#include "common/patchrecord.h"
#include "common/samplenames.h"
#include "common/visibletext.h"

#define LINK1_OFFSET 31  // parameters 12 to 14: the three links
#define SAMPLE1_OFFSET 53
#define SAMPLE2_OFFSET 89
#define LINK_TEXT_SIZE 7  // "-8192" and the zero: the widest value a link can hold

static char sampleNames[SAMPLE_SLOTS][SAMPLE_SLOT_SIZE];

void fillSampleNames() {
    strcpy(sampleNames[0], "-");
    for (int slot = 1; slot < SAMPLE_SLOTS; slot++) {
        strncpy(sampleNames[slot], SampleNameTable[slot - 1], SAMPLE_SLOT_SIZE - 1);
        sampleNames[slot][SAMPLE_SLOT_SIZE - 1] = 0;
    }
}

int getSamplePosition(const unsigned char* record, int offset) {
    int position = record[offset];
    if (record[offset + 1] == 11) position += 128;
    return position;
}

// A position beyond the table (never written by the editor) is shown with its number, not a name.
static void formatSample(const unsigned char* record, int offset, char* text) {
    int position = getSamplePosition(record, offset);
    if (position < SAMPLE_SLOTS)
        strcpy(text, sampleNames[position]);
    else
        snprintf(text, SAMPLE_SLOT_SIZE, "? (%d)", position);
}

// The decimal digits of value, with a minus sign when it is negative, and a terminating zero.
static void formatNumber(long value, char* text) {
    char digits[24];
    int count = 0;
    unsigned long rest = value < 0 ? 0ul - (unsigned long)value : (unsigned long)value;
    do {
        digits[count++] = (char)('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0) *text++ = '-';
    while (count > 0) *text++ = digits[--count];
    *text = 0;
}

static void formatLink(const unsigned char* record, int offset, char* text) {
    int value = getParam(record, offset);
    if (value == -1)
        strcpy(text, "-");
    else
        formatNumber(value, text);
}

// Puts text at out, followed by blanks up to width characters (none when it is that long already),
// and returns the end: the row's fields are left-aligned in their columns.
static char* putField(char* out, const char* text, int width) {
    int length = (int)strlen(text);
    memcpy(out, text, length);
    if (length < width) memset(out + length, ' ', width - length);
    return out + (length < width ? width : length);
}

// The row is " %-3u %-15s %-5s %-5s %-5s  %-17s %-17s" and CR LF, built field by field (a printf
// for each of the 192 rows was most of the lister's own work); at most 79 bytes, well within the line.
int formatRow(const unsigned char* record, char* line) {
    char nameText[14];
    char presetText[8];
    char linkText[3][LINK_TEXT_SIZE];
    char sampleText[2][SAMPLE_SLOT_SIZE];

    // The editor's display entry form: a space, the 12 characters, cut at the first 0.
    nameText[0] = ' ';
    for (int i = 0; i < 12; i++) nameText[1 + i] = (char)getNameChar(record, i);
    nameText[13] = 0;
    makeTextVisible(nameText);
    for (int i = 0; i < 3; i++) formatLink(record, LINK1_OFFSET + 2 * i, linkText[i]);
    formatSample(record, SAMPLE1_OFFSET, sampleText[0]);
    formatSample(record, SAMPLE2_OFFSET, sampleText[1]);
    formatNumber(record[PRESET_OFFSET] + 128l * record[PRESET_OFFSET + 1], presetText);

    char* out = line;
    *out++ = ' ';
    out = putField(out, presetText, 3);
    *out++ = ' ';
    out = putField(out, nameText, 15);
    for (int i = 0; i < 3; i++) {
        *out++ = ' ';
        out = putField(out, linkText[i], 5);
    }
    *out++ = ' ';
    *out++ = ' ';
    out = putField(out, sampleText[0], 17);
    *out++ = ' ';
    out = putField(out, sampleText[1], 17);
    *out++ = '\r';
    *out++ = '\n';
    *out = 0;
    return (int)(out - line);
}

const char* bankSizeProblem(long size) {
    if (size > MAX_BANK_SIZE) return "File too long! (E03)";
    if (size % PATCH_SIZE != 0) return "File size weird! (E04)";
    if (size == 0) return "CBK file seems corrupted! (E09)";
    return 0;
}
