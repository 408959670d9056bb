// The Sound menu's commands that change the working patch at once: Mutate and Blend with Patch.
#include <cstdlib>
#include <cstring>

#include "bank/bank.h"
#include "design/design.h"
#include "patch/history.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/messages.h"
#include "shell/state.h"

void takeDesignedPatch(const unsigned char* patch, int step) {
    memcpy(workingPatch, patch, PATCH_SIZE);
    patchEdited(step);
    refreshPanelsAndGraphs();
}

void mutateWorkingPatch(HWND hwnd) {
    if (!patchIsLoaded()) return;
    loadDesignSettings();
    unsigned char patch[PATCH_SIZE];
    memcpy(patch, workingPatch, PATCH_SIZE);
    if (mutatePatch(patch, mutationDegree, lockedSections) == 0) {
        errorBox(hwnd, "Every section is locked! Nothing to mutate.");
        return;
    }
    takeDesignedPatch(patch, STEP_MUTATE);
}

// Reads the open bank into the scan index and bank, checked as opening checks it; the message for
// the first fault found, or 0.
static const char* readBank(unsigned char* bank) {
    HFILE file = _lopen(openBankPath, OF_READ);
    if (file == HFILE_ERROR) return "Unable to open the CBK file! Unable to blend.";
    unsigned char record[PATCH_SIZE];
    int count = 0;
    const char* failure = 0;
    for (;;) {
        UINT got = _lread(file, record, PATCH_SIZE);
        if (got == 0) {
            if (count == 0) failure = "This file does not contain any patches!";
            break;
        }
        if (got != PATCH_SIZE) {
            failure = "This file is not a valid CBK file! Unable to blend.";
            break;
        }
        if (!isFramedPatch(record)) {
            failure = "CBK file seems corrupted! Unable to blend.";
            break;
        }
        if (count == MAX_PATCHES) {
            failure = "More than 192 patches found! Unable to blend.";
            break;
        }
        memcpy(bank + (size_t)count * PATCH_SIZE, record, PATCH_SIZE);
        scanIndex.names[count][0] = ' ';
        for (int i = 0; i < 12; ++i) scanIndex.names[count][1 + i] = (char)getNameChar(record, i);
        scanIndex.names[count][DISPLAY_ENTRY_SIZE - 1] = 0;
        scanIndex.presetNumbers[count] = getPresetByte(record);
        ++count;
    }
    _lclose(file);
    if (!failure) scanIndex.lastIndex = (short)(count - 1);
    return failure;
}

// The other patch from the open bank (the patch selection dialog's procedure over dialog 24), then the
// mix (the Blend dialog). The choice leaves Load Patch's remembered selection as it was.
void blendWorkingPatch(HWND hwnd) {
    if (!patchIsLoaded()) return;
    loadDesignSettings();
    unsigned char* bank = (unsigned char*)malloc(MAX_BANK_SIZE);
    if (!bank) {
        errorBox(hwnd, "Not enough memory! Unable to blend.");
        return;
    }
    const char* failure = readBank(bank);
    if (failure) {
        errorBox(hwnd, failure);
        free(bank);
        return;
    }
    short remembered = rememberedSelection;
    chosenIndex = CANCELLED_INDEX;
    DialogBox(instanceHandle, MAKEINTRESOURCE(IDD_BLEND_PATCH), hwnd, SELSOUNDDLG);
    rememberedSelection = remembered;
    int mixed = chosenIndex != CANCELLED_INDEX &&
                DialogBox(instanceHandle, MAKEINTRESOURCE(IDD_BLEND), hwnd, BLENDDLG) == IDOK;
    if (mixed) {
        unsigned char patch[PATCH_SIZE];
        memcpy(patch, workingPatch, PATCH_SIZE);
        blendPatch(patch, bank + (size_t)chosenIndex * PATCH_SIZE, blendMix, lockedSections);
        takeDesignedPatch(patch, STEP_BLEND);
    }
    free(bank);
}
