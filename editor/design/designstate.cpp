// The Sound menu's state: degree, mix and locks, the settings they are kept in, and the sections' offsets.
#include <cstdlib>

#include "design/design.h"
#include "patch/catalogue.h"
#include "shell/state.h"

short mutationDegree = DEFAULT_DEGREE;
short blendMix = 50;
unsigned lockedSections;

static int settingsLoaded;

// A value out of its range (a settings file edited by hand) gives the default; locks beyond the
// known sections are ignored. Without a seed, or with one that is not a number, the source is seeded
// afresh.
void loadDesignSettings() {
    if (settingsLoaded) return;
    settingsLoaded = 1;
    int degree = (int)GetPrivateProfileInt(DESIGN_SECTION, "degree", DEFAULT_DEGREE, SETTINGS_FILE);
    mutationDegree = (short)(degree >= 1 && degree <= 100 ? degree : DEFAULT_DEGREE);
    lockedSections = (unsigned)GetPrivateProfileInt(DESIGN_SECTION, "locks", 0, SETTINGS_FILE) & ALL_LOCKS;
    char text[32];
    GetPrivateProfileString(DESIGN_SECTION, "seed", "", text, sizeof text, SETTINGS_FILE);
    char* end = 0;
    unsigned long long seed = strtoull(text, &end, 10);
    if (text[0] >= '0' && text[0] <= '9' && *end == 0)
        seedRandom(seed);
    else
        seedRandom(((uint64_t)GetTickCount() << 32) ^ (uint64_t)(uintptr_t)&seed ^ (uint64_t)rand());
}

void writeDesignSetting(const char* key, long value) {
    char text[24];
    wsprintf(text, "%ld", value);
    WritePrivateProfileString(DESIGN_SECTION, key, text, SETTINGS_FILE);
}

int readPercentField(HWND dialog, int id, int minimum, const char* refusal) {
    BOOL translated = FALSE;
    UINT percent = GetDlgItemInt(dialog, id, &translated, FALSE);
    if (translated && (int)percent >= minimum && percent <= 100) return (int)percent;
    MessageBeep(MB_ICONHAND);
    MessageBox(dialog, refusal, PROGRAM_TITLE, MB_ICONHAND | MB_OK);
    return -1;
}

// The sections by offset range; an envelope names its parameters one by one.
struct SectionRange {
    short lock, first, last;
};
static const SectionRange sectionRanges[] = {
    {LOCK_LINKS_RANGES, LINK_OFFSET(1), LINK_LAST_NOTE_OFFSET(LINK_COUNT)},
    {LOCK_SOURCE_1, SOURCE_SAMPLE_OFFSET, SOURCE_REVERSE_OFFSET},
    {LOCK_SOURCE_2, SOURCE_SAMPLE_OFFSET + SOURCE_2, SOURCE_REVERSE_OFFSET + SOURCE_2},
    {LOCK_MODULATION_SOURCES, LFO_1_WAVEFORM_OFFSET, AUX_ATTACK_LEVEL_OFFSET},
    {LOCK_AUX_ENVELOPE, AUX_DELAY_OFFSET, AUX_ATTACK_LEVEL_OFFSET},
    {LOCK_PRIMARY, PRIMARY_SOURCE_OFFSET(1), PRIMARY_DEPTH_OFFSET(PRIMARY_ROUTE_COUNT)},
    {LOCK_SECONDARY, SECONDARY_SOURCE_OFFSET(1), SECONDARY_EFFECT_OFFSET(SECONDARY_ROUTE_COUNT)},
    {LOCK_GENERAL, DAMPER_PEDAL_OFFSET, SCALE_TYPE_OFFSET},
};

// A source's envelope: the six parameters its graph draws besides Volume.
static const short envelopeOffsets[] = {SOURCE_DELAY_OFFSET, SOURCE_ATTACK_TIME_OFFSET, SOURCE_SUSTAIN_TIME_OFFSET,
                                        SOURCE_DECAY_TIME_OFFSET, SOURCE_DECAY_LEVEL_OFFSET,
                                        SOURCE_RELEASE_TIME_OFFSET};

static int inSourceEnvelope(int offset, int source) {
    for (short envelope : envelopeOffsets)
        if (offset == envelope + source) return 1;
    return 0;
}

int isLockedOffset(int offset, unsigned locks) {
    for (const SectionRange& range : sectionRanges)
        if ((locks >> range.lock & 1) && offset >= range.first && offset <= range.last) return 1;
    if ((locks >> LOCK_SOURCE_1_ENVELOPE & 1) && inSourceEnvelope(offset, SOURCE_1)) return 1;
    if ((locks >> LOCK_SOURCE_2_ENVELOPE & 1) && inSourceEnvelope(offset, SOURCE_2)) return 1;
    return 0;
}

int isDesignedOffset(int offset) {
    const ParameterEntry* entry = findParameter(offset);
    return entry && entry->shownAs != SHOWN_AS_TEXT && entry->shownAs != SHOWN_AS_LINK &&
           entry->shownAs != NOT_EDITED;
}
