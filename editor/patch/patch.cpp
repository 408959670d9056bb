// The working and reference patch: setParam, the change test, and the edits' way to the history and the listener.
#include "patch/patch.h"

#include <cstring>

#include "patch/history.h"

unsigned char* workingPatch;
unsigned char* referencePatch;

static EditListener editListener;

int patchIsLoaded() { return workingPatch && workingPatch[0] != 0; }

void setEditListener(EditListener listener) { editListener = listener; }

void patchEdited(int what) {
    recordStep(what);
    if (editListener) editListener(what);
}

void putParam(unsigned char* record, int offset, short value) {
    record[offset] = (unsigned char)(value & 0x7F);
    record[offset + 1] = (unsigned char)((value >> 7) & 0x7F);
}

void setParam(int offset, short value) {
    putParam(workingPatch, offset, value);
    patchEdited(offset);
}

int patchHasChanged() { return memcmp(workingPatch, referencePatch, PATCH_SIZE) != 0; }
