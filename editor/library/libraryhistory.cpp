// The bank window's history: before each change a copy of both banks and of the loaded slot, the
// oldest dropped beyond the bound; Undo puts the last copy back.
#include <cstdlib>
#include <cstring>

#include "library/library.h"

struct LibraryStep {
    LibraryBank banks[LIBRARY_BANKS];
    short loadedSlot;
};

static LibraryStep* steps;  // a ring of LIBRARY_STEPS, allocated while the window is open
static int newest;          // the slot of the last step recorded
static int stepCount;

int allocateLibraryHistory() {
    if (!steps) steps = (LibraryStep*)malloc(sizeof(LibraryStep) * LIBRARY_STEPS);
    stepCount = 0;
    newest = 0;
    return steps ? 0 : -1;
}

void freeLibraryHistory() {
    free(steps);
    steps = 0;
    stepCount = 0;
}

void recordLibraryStep() {
    if (!steps) return;
    newest = (newest + 1) % LIBRARY_STEPS;
    memcpy(steps[newest].banks, libraryBank, sizeof libraryBank);
    steps[newest].loadedSlot = loadedSlot;
    if (stepCount < LIBRARY_STEPS) ++stepCount;
}

int undoLibraryStep() {
    if (!steps || stepCount == 0) return -1;
    memcpy(libraryBank, steps[newest].banks, sizeof libraryBank);
    loadedSlot = steps[newest].loadedSlot;
    newest = (newest + LIBRARY_STEPS - 1) % LIBRARY_STEPS;
    --stepCount;
    return 0;
}

int libraryStepCount() {
    return stepCount;
}
