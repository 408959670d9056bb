// The Sound menu's state and routines: mutating, blending and hill-climbing the working patch, with
// sections locked, from a random source whose seed the settings can fix.
#pragma once

#include <cstdint>

#include "platform.h"

#define DESIGN_SECTION "design"   // the settings' section: degree, locks, seed

// The mutation degree, 1 to 100 %: the chance that a parameter changes and the spread of its step.
#define DEFAULT_DEGREE 10
extern short mutationDegree;
// The mix of a blend, 0 to 100 % of the other patch; kept for the run.
extern short blendMix;

// The sections a lock can hold, in the Locked Sections dialog's order. An envelope lies within the
// section before it: locking the section locks its envelope too.
enum {
    LOCK_SOURCE_1, LOCK_SOURCE_1_ENVELOPE, LOCK_SOURCE_2, LOCK_SOURCE_2_ENVELOPE, LOCK_LINKS_RANGES,
    LOCK_MODULATION_SOURCES, LOCK_AUX_ENVELOPE, LOCK_PRIMARY, LOCK_SECONDARY, LOCK_GENERAL, LOCK_COUNT
};
#define ALL_LOCKS ((1u << LOCK_COUNT) - 1)
extern unsigned lockedSections;  // bit s set: section s is locked

// The settings of the section design, read once before the first use: degree, locks and the seed.
void loadDesignSettings();
void writeDesignSetting(const char* key, long value);

// The random source: fixed by the setting design/seed, else seeded afresh at its first use.
void seedRandom(uint64_t seed);
uint64_t nextRandom();
int randomBelow(int count);   // 0 to count - 1; 0 for a count below 2

// Whether the sections locked in locks hold the parameter at this offset.
int isLockedOffset(int offset, unsigned locks);
// Whether a parameter is one that the Sound menu changes: not the name, a link, a parameter that no
// panel edits, nor anything outside the parameters.
int isDesignedOffset(int offset);

// Changes the record's unlocked parameters as one mutation at the degree (1 to 100): each parameter
// with that chance, at least one. The number of parameters changed; 0 when every one is locked.
int mutatePatch(unsigned char* record, int degree, unsigned locks);
// Moves the record's unlocked parameters by mix (0 to 100) towards the other record's.
void blendPatch(unsigned char* record, const unsigned char* other, int mix, unsigned locks);

// A patch made by the Sound menu becomes the working patch: one step of the history, every panel and
// graph shows it, one transmission.
void takeDesignedPatch(const unsigned char* patch, int step);

// The percentage typed in a dialog's field, from minimum to 100; -1 after the refusal's error box.
int readPercentField(HWND dialog, int id, int minimum, const char* refusal);

// The Sound menu's commands.
void mutateWorkingPatch(HWND mainWindow);
void runMutationDegreeDialog(HWND mainWindow);
void blendWorkingPatch(HWND mainWindow);
void toggleHillClimb(HWND mainWindow);
void runLockedSectionsDialog(HWND mainWindow);

// The Hill-Climb window; 0 while it is closed.
extern HWND hillClimbHandle;

BOOL DEGREEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL BLENDDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL HILLCLIMBDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL LOCKSDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
