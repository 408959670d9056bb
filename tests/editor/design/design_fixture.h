// What the Sound menu's in-process tests share: a patch with every parameter inside its range, and the
// parameter offsets of the catalogue with their entries.
#pragma once

#include <cstring>
#include <vector>

#include "common/patchrecord.h"
#include "patch/catalogue.h"
#include "patch/patch.h"

namespace design {

using Patch = std::vector<unsigned char>;

// Every parameter offset with its catalogue entry, Source 2's as well.
inline std::vector<int> parameterOffsets() {
    std::vector<int> offsets;
    for (int p = 0; p < 128; ++p) offsets.push_back(PARAM_OFFSET(p));
    return offsets;
}

// Framed, preset 300, named "Sound 1", no links; each value at the middle of its range, the samples at
// positions 5 and 200 (both bank bytes), the parameters no panel edits and byte 263 at values of their own.
inline Patch middlePatch(int preset = 300) {
    Patch patch(PATCH_SIZE, 0);
    const unsigned char framing[] = {0xF0, 0x18, 0x04, 0x00, 0x01};
    memcpy(patch.data(), framing, sizeof framing);
    patch[PATCH_SIZE - 1] = 0xF7;
    patch[263] = 0x33;
    putParam(patch.data(), PRESET_OFFSET, (short)preset);
    const char* name = "Sound 1";
    for (int i = 0; i < 12; ++i) putParam(patch.data(), PARAM_OFFSET(i), (short)(i < 7 ? name[i] : 0));
    for (int offset : parameterOffsets()) {
        const ParameterEntry* entry = findParameter(offset);
        if (!entry || entry->shownAs == SHOWN_AS_TEXT) continue;
        if (entry->shownAs == SHOWN_AS_LINK) putParam(patch.data(), offset, -1);
        else if (entry->shownAs == NOT_EDITED) putParam(patch.data(), offset, (short)(0x155 + offset));
        else putParam(patch.data(), offset, (short)((entry->minimum + entry->maximum) / 2));
    }
    putSamplePosition(patch.data(), SOURCE_SAMPLE_OFFSET, 5);
    putSamplePosition(patch.data(), SOURCE_SAMPLE_OFFSET + SOURCE_2, 200);
    return patch;
}

// Whether the value at offset is one the catalogue allows there.
inline bool allowed(const Patch& patch, int offset) {
    const ParameterEntry* entry = findParameter(offset);
    int value = getParam(patch.data(), offset);
    switch (entry->shownAs) {
    case SHOWN_AS_SAMPLE: {
        int bank = patch[offset + 1];
        return (bank == 10 || bank == 11) && value >= 1281 && value <= entry->maximum &&
               getSamplePosition(patch.data(), offset) == value - 1280;
    }
    case SHOWN_AS_TABLE_ROW:
        return value >= 0 && value < entry->rowCount && value >= entry->minimum && value <= entry->maximum;
    default:
        return value >= entry->minimum && value <= entry->maximum;
    }
}

// Whether the Sound menu may change the parameter at all.
inline bool designed(int offset) {
    const ParameterEntry* entry = findParameter(offset);
    return entry->shownAs != SHOWN_AS_TEXT && entry->shownAs != SHOWN_AS_LINK && entry->shownAs != NOT_EDITED;
}

}  // namespace design
