// One mutation of a record: each unlocked parameter changes with the degree's chance, by a step near
// its value for numbers and notes, to another row for lists and to the other state for switches.
#include <cstring>

#include "design/design.h"
#include "patch/catalogue.h"
#include "patch/patch.h"

// The note ranges that sound only while their first note is not above their last: a mutation keeps
// each one that was ordered in order.
static const short noteRanges[][2] = {
    {KEY_RANGE_FIRST_NOTE_OFFSET, KEY_RANGE_LAST_NOTE_OFFSET},
    {LINK_FIRST_NOTE_OFFSET(1), LINK_LAST_NOTE_OFFSET(1)},
    {LINK_FIRST_NOTE_OFFSET(2), LINK_LAST_NOTE_OFFSET(2)},
    {LINK_FIRST_NOTE_OFFSET(3), LINK_LAST_NOTE_OFFSET(3)},
    {SOURCE_FIRST_NOTE_OFFSET, SOURCE_LAST_NOTE_OFFSET},
    {SOURCE_FIRST_NOTE_OFFSET + SOURCE_2, SOURCE_LAST_NOTE_OFFSET + SOURCE_2},
};

#define PARAMETER_COUNT 128

// A step of 1 up to the spread, small steps likelier than large ones; the spread is half the range at
// 100 %. A step that would leave the range goes the other way; a value stored outside the range (a
// bank edited elsewhere) starts from the nearest end.
static int stepNumber(int value, int minimum, int maximum, int degree) {
    int range = maximum - minimum;
    if (range <= 0) return minimum;
    if (value < minimum) value = minimum;
    if (value > maximum) value = maximum;
    int spread = (range * degree + 199) / 200;
    if (spread < 1) spread = 1;
    int a = randomBelow(spread), b = randomBelow(spread);
    int step = 1 + (a < b ? a : b);
    if (nextRandom() & 1) step = -step;
    int moved = value + step;
    if (moved < minimum || moved > maximum) moved = value - step;
    if (moved < minimum) moved = minimum;
    if (moved > maximum) moved = maximum;
    return moved;
}

// Another row of the list, each as likely; a value outside the list takes any row.
static int otherRow(int value, int rowCount) {
    if (value < 0 || value >= rowCount) return randomBelow(rowCount);
    int row = randomBelow(rowCount - 1);
    return row >= value ? row + 1 : row;
}

// A source without a sample stays silent: its sample is not a parameter a mutation changes.
static int isMutable(const unsigned char* record, int offset, unsigned locks) {
    if (!isDesignedOffset(offset) || isLockedOffset(offset, locks)) return 0;
    const ParameterEntry* entry = findParameter(offset);
    return entry->shownAs != SHOWN_AS_SAMPLE || getSamplePosition(record, offset) != 0;
}

static void mutateParameter(unsigned char* record, int offset, int degree) {
    const ParameterEntry* entry = findParameter(offset);
    int value = getParam(record, offset);
    switch (entry->shownAs) {
    case SHOWN_AS_NUMBER:
    case SHOWN_AS_NOTE_NAME:
        putParam(record, offset, (short)stepNumber(value, entry->minimum, entry->maximum, degree));
        break;
    case SHOWN_AS_TABLE_ROW:
        putParam(record, offset, (short)otherRow(value, entry->rowCount));
        break;
    case SHOWN_AS_SAMPLE:
        putSamplePosition(record, offset, stepNumber(getSamplePosition(record, offset), 1, SAMPLE_LIST_COUNT - 1, degree));
        break;
    case SHOWN_AS_TICKED_AT_0:
        putParam(record, offset, (short)(value == 0 ? 1 : 0));
        break;
    case SHOWN_AS_TICKED_AT_1:
        putParam(record, offset, (short)(value == 1 ? 0 : 1));
        break;
    }
}

static void keepRangesOrdered(unsigned char* record, const unsigned char* before) {
    for (const auto& range : noteRanges) {
        if (getParam(before, range[0]) > getParam(before, range[1])) continue;
        short first = getParam(record, range[0]), last = getParam(record, range[1]);
        if (first <= last) continue;
        putParam(record, range[0], last);
        putParam(record, range[1], first);
    }
}

static int changedParameters(const unsigned char* record, const unsigned char* before) {
    int changed = 0;
    for (int p = 0; p < PARAMETER_COUNT; ++p)
        changed += memcmp(record + PARAM_OFFSET(p), before + PARAM_OFFSET(p), 2) != 0;
    return changed;
}

int mutatePatch(unsigned char* record, int degree, unsigned locks) {
    if (degree < 1) degree = 1;
    if (degree > 100) degree = 100;
    unsigned char before[PATCH_SIZE];
    memcpy(before, record, PATCH_SIZE);
    short candidates[PARAMETER_COUNT];
    int count = 0;
    for (int p = 0; p < PARAMETER_COUNT; ++p)
        if (isMutable(record, PARAM_OFFSET(p), locks)) candidates[count++] = (short)PARAM_OFFSET(p);
    if (count == 0) return 0;
    int drawn = 0;
    for (int i = 0; i < count; ++i) {
        if (randomBelow(100) >= degree) continue;
        mutateParameter(record, candidates[i], degree);
        ++drawn;
    }
    // A mutation always changes something, however low the degree.
    if (!drawn) mutateParameter(record, candidates[randomBelow(count)], degree);
    keepRangesOrdered(record, before);
    return changedParameters(record, before);
}
