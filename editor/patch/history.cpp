// The edit history as a ring of whole patches: the patch as loaded, then the patch after each step.
//
// A whole patch per step (265 bytes, 2.6 MB for the full history) keeps undo exact for every kind of
// step alike, one parameter, a sample's two bytes, a name or a source block, and undo is one copy.
#include "patch/history.h"

#include <cstdlib>
#include <cstring>

#include "patch/catalogue.h"
#include "patch/patch.h"
#include "platform.h"

#define HISTORY_STATES (HISTORY_STEPS + 1)   // the start, then one patch after each step

static unsigned char* states;          // HISTORY_STATES patches
static short stateStep[HISTORY_STATES]; // what the step that led to each state changed
static int oldest;                     // ring index of the oldest state kept
static int stateCount;                 // states kept; 0 while no history was started
static int current;                    // position from the oldest of the working patch's state

static unsigned char* stateAt(int position) { return states + (size_t)((oldest + position) % HISTORY_STATES) * PATCH_SIZE; }
static short& stepAt(int position) { return stateStep[(oldest + position) % HISTORY_STATES]; }

int allocateHistory() {
    states = (unsigned char*)malloc((size_t)HISTORY_STATES * PATCH_SIZE);
    stateCount = 0;
    return states ? 0 : -1;
}

void freeHistory() {
    free(states);
    states = 0;
    stateCount = 0;
}

void startHistory() {
    if (!states) return;
    oldest = 0;
    current = 0;
    stateCount = 1;
    memcpy(stateAt(0), workingPatch, PATCH_SIZE);
}

void recordStep(int what) {
    if (!states || stateCount == 0) return;
    if (memcmp(stateAt(current), workingPatch, PATCH_SIZE) == 0) return;
    stateCount = current + 1;
    if (stateCount == HISTORY_STATES) {
        oldest = (oldest + 1) % HISTORY_STATES;
        --stateCount;
        --current;
    }
    ++current;
    ++stateCount;
    memcpy(stateAt(current), workingPatch, PATCH_SIZE);
    stepAt(current) = (short)what;
}

void recordMergedStep(int what) {
    if (!states || stateCount == 0) return;
    if (current > 0 && current + 1 == stateCount && stepAt(current) == what) {
        memcpy(stateAt(current), workingPatch, PATCH_SIZE);
        return;
    }
    recordStep(what);
}

int undoableStep() { return stateCount && current > 0 ? stepAt(current) : -1; }
int redoableStep() { return current + 1 < stateCount ? stepAt(current + 1) : -1; }

int undoStep() {
    if (undoableStep() < 0) return -1;
    --current;
    memcpy(workingPatch, stateAt(current), PATCH_SIZE);
    return 0;
}

int redoStep() {
    if (redoableStep() < 0) return -1;
    ++current;
    memcpy(workingPatch, stateAt(current), PATCH_SIZE);
    return 0;
}

// A sampled-source parameter is named with its source, as the catalogue's row stands for both. The
// catalogue's meanings are short enough for the 64-byte text.
void stepName(int what, char* text) {
    if (what == STEP_RENAME) {
        lstrcpy(text, "Patch Name");
        return;
    }
    if (what == STEP_COPY_SOURCE_1 || what == STEP_COPY_SOURCE_2) {
        lstrcpy(text, what == STEP_COPY_SOURCE_1 ? "Copy Source 1 to Source 2" : "Copy Source 2 to Source 1");
        return;
    }
    static const char* const soundSteps[] = {"Mutate", "Blend", "Keep Variant", "Hill-Climb Back"};
    if (what >= STEP_MUTATE && what <= STEP_BACK_ROUND) {
        lstrcpy(text, soundSteps[what - STEP_MUTATE]);
        return;
    }
    const ParameterEntry* entry = findParameter(what);
    const char* meaning = entry ? entry->meaning : "Change";
    int source = what >= SOURCE_SAMPLE_OFFSET && what < SOURCE_SAMPLE_OFFSET + 2 * SOURCE_2;
    if (source)
        wsprintf(text, "Source %d %s", what < SOURCE_SAMPLE_OFFSET + SOURCE_2 ? 1 : 2, meaning);
    else
        lstrcpy(text, meaning);
}
