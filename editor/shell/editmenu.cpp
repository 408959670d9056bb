// The Edit menu's commands: Undo, Redo, Compare with Bank Version and Copy Source.
#include "shell/editmenu.h"

#include <cstring>

#include "bank/bank.h"
#include "control/control.h"
#include "midi/midiout.h"
#include "panels/namedlg.h"
#include "panels/panel.h"
#include "patch/catalogue.h"
#include "patch/history.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/state.h"

#define TITLE_SIZE 96

// Whether the synthesiser plays the reference patch while the screen shows the working patch.
static int comparing;
// The main window's caption before comparing began, put back when it ends.
static char workingTitle[TITLE_SIZE];

static void setItem(HMENU menu, UINT command, const char* text, int enabled) {
    ModifyMenu(menu, command, MF_BYCOMMAND | MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), command, text);
}

// "&Undo Source 1 Volume\bCtrl+Z"; a bare "&Undo" while there is nothing to take back.
static void setStepItem(HMENU menu, UINT command, const char* verb, const char* key, int step) {
    char text[TITLE_SIZE];
    if (step < 0) {
        wsprintf(text, "%s\b%s", verb, key);
    } else {
        char name[64];
        stepName(step, name);
        wsprintf(text, "%s %s\b%s", verb, name, key);
    }
    setItem(menu, command, text, step >= 0);
}

void updateEditMenu() {
    if (!mainWindow) return;
    HMENU menu = GetMenu(mainWindow);
    setStepItem(menu, CMD_UNDO, "&Undo", "Ctrl+Z", undoableStep());
    setStepItem(menu, CMD_REDO, "&Redo", "Ctrl+Y", redoableStep());
    EnableMenuItem(menu, CMD_COMPARE, MF_BYCOMMAND | (patchIsLoaded() ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(menu, CMD_COMPARE, MF_BYCOMMAND | (comparing ? MF_CHECKED : MF_UNCHECKED));
    setItem(menu, CMD_COPY_SOURCE,
            shownSourceOffset() == SOURCE_1 ? "Copy Source &1 to Source 2" : "Copy Source &2 to Source 1",
            patchIsLoaded());
}

void endCompare() {
    if (!comparing) return;
    comparing = 0;
    SetWindowText(mainWindow, workingTitle);
    updateEditMenu();
}

void noteEdit(int what) {
    noteParameterEdit(what);
    endCompare();
    updateEditMenu();
    sendPatch();
}

void startEditing() {
    endCompare();
    startHistory();
    updateEditMenu();
}

// The patch from the history, shown everywhere it is shown, then sent once. A step that changed the
// name brings BankIndex's entry and the caption along.
static void showHistoryPatch(const unsigned char* before) {
    int renamed = memcmp(before + PARAM_OFFSET(0), workingPatch + PARAM_OFFSET(0), 24) != 0;
    if (renamed) showPatchName();
    refreshPanelsAndGraphs();
    sendPatch();
    updateEditMenu();
}

static void takeHistoryStep(int (*step)()) {
    unsigned char before[PATCH_SIZE];
    memcpy(before, workingPatch, PATCH_SIZE);
    // Without a step nothing is sent, so comparing goes on.
    if (step() != 0) return;
    endCompare();
    showHistoryPatch(before);
}

void undoEdit(HWND) { takeHistoryStep(undoStep); }
void redoEdit(HWND) { takeHistoryStep(redoStep); }

// Neither patch changes: only the record that goes to the synthesiser does.
void toggleCompare(HWND hwnd) {
    if (!patchIsLoaded()) return;
    if (comparing) {
        endCompare();
        sendPatch();
        return;
    }
    GetWindowText(hwnd, workingTitle, TITLE_SIZE);
    char title[TITLE_SIZE + 32];
    wsprintf(title, "%s[comparing: bank version sounds]", workingTitle);
    SetWindowText(hwnd, title);
    comparing = 1;
    sendRecord(referencePatch);
    updateEditMenu();
}

void endCompareAfterSave() {
    if (!comparing) return;
    endCompare();
    sendPatch();
}

// The shown source's 36-byte block over the other source's: one step, one transmission.
void copySource(HWND) {
    if (!patchIsLoaded()) return;
    int from = shownSourceOffset();
    int to = from == SOURCE_1 ? SOURCE_2 : SOURCE_1;
    memmove(workingPatch + SOURCE_SAMPLE_OFFSET + to, workingPatch + SOURCE_SAMPLE_OFFSET + from, SOURCE_2);
    patchEdited(from == SOURCE_1 ? STEP_COPY_SOURCE_1 : STEP_COPY_SOURCE_2);
    refreshPanelsAndGraphs();
}
