// The working and reference patch: setParam, the change test, the change prompt and restoring the synthesiser.
#include "patch/patch.h"

#include <cstring>

#include "midi/midiout.h"
#include "resources/resources.h"
#include "shell/editmenu.h"
#include "shell/messages.h"
#include "shell/state.h"

unsigned char* workingPatch;
unsigned char* referencePatch;

int patchIsLoaded() { return workingPatch && workingPatch[0] != 0; }

void putParam(unsigned char* record, int offset, short value) {
    record[offset] = (unsigned char)(value & 0x7F);
    record[offset + 1] = (unsigned char)((value >> 7) & 0x7F);
}

void setParam(int offset, short value) {
    putParam(workingPatch, offset, value);
    noteEdit(offset);
    sendPatch();
}

int patchHasChanged() { return memcmp(workingPatch, referencePatch, PATCH_SIZE) != 0; }

// -1 when the user wanted the changes saved and the save failed; the editor's end waits on that, the
// other operations that ask go on whatever the outcome.
int changePrompt(HWND hwnd) {
    if (!warnings || !patchIsLoaded()) return 0;
    if (!patchHasChanged()) return 0;
    if (!questionBox(hwnd, "Patch has changed. Do you want to save the changes?")) return 0;
    SendMessage(hwnd, WM_COMMAND, CMD_SAVE_PATCH, 0);
    return patchHasChanged() ? -1 : 0;
}

void restoreSynthesiser() {
    memcpy(workingPatch, referencePatch, PATCH_SIZE);
    sendPatch();
}
