// A blend of two records: numbers move by the mix from this record's value to the other's; list
// entries, samples and switches take the other's from a mix of 50 %.
#include "design/design.h"
#include "patch/catalogue.h"
#include "patch/patch.h"

#define PARAMETER_COUNT 128

// The way from a to b by mix %, rounded to the nearest value, halves towards b: 0 % gives a, 100 % b.
static int mixedValue(int a, int b, int mix) {
    int way = (b - a) * mix;
    return a + (way >= 0 ? (way + 50) / 100 : -((-way + 50) / 100));
}

void blendPatch(unsigned char* record, const unsigned char* other, int mix, unsigned locks) {
    if (mix < 0) mix = 0;
    if (mix > 100) mix = 100;
    for (int p = 0; p < PARAMETER_COUNT; ++p) {
        int offset = PARAM_OFFSET(p);
        if (!isDesignedOffset(offset) || isLockedOffset(offset, locks)) continue;
        const ParameterEntry* entry = findParameter(offset);
        if (entry->shownAs == SHOWN_AS_NUMBER || entry->shownAs == SHOWN_AS_NOTE_NAME) {
            putParam(record, offset, (short)mixedValue(getParam(record, offset), getParam(other, offset), mix));
        } else if (mix >= 50) {
            record[offset] = other[offset];
            record[offset + 1] = other[offset + 1];
        }
    }
}
