// NAMEDLG, dialog 11 "Patch Name": renames the working patch in the patch, in BankIndex and in the title.
#include "panels/namedlg.h"

#include "bank/bank.h"
#include "common/visibletext.h"
#include "midi/midiout.h"
#include "patch/history.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/editmenu.h"
#include "shell/state.h"

#define NAME_LENGTH 12   // parameters 0 to 11 hold the name

// The BankIndex entry of the working patch, found at opening; -1 when the bank holds none.
static int entryIndex;

// The first entry with the working patch's preset number. BankIndex keeps preset numbers as 8-bit
// values, so the number is compared in that width, as the save compares it.
static int findEntry() {
    if (!patchIsLoaded()) return -1;
    unsigned char preset = getPresetByte(workingPatch);
    for (int k = 0; k <= bankIndex.lastIndex && k < MAX_PATCHES; ++k)
        if (bankIndex.presetNumbers[k] == preset) return k;
    return -1;
}

static BOOL showName(HWND dialog) {
    entryIndex = findEntry();
    // The field takes no more than the patch can hold.
    SendDlgItemMessage(dialog, IDC_PATCH_NAME, EM_LIMITTEXT, NAME_LENGTH, 0);
    SetDlgItemText(dialog, IDC_PATCH_NAME, entryIndex >= 0 ? bankIndex.names[entryIndex] + 1 : "");
    return TRUE;
}

// Each character as a signed 8-bit value (codes from 0x80 get the high byte 0x7F); the positions
// after the name get 0.
static void writeName(const char* name) {
    int j = 0;
    for (; j < NAME_LENGTH && name[j]; ++j) {
        unsigned char code = (unsigned char)name[j];
        workingPatch[PARAM_OFFSET(j)] = code & 0x7F;
        workingPatch[PARAM_OFFSET(j) + 1] = code >= 0x80 ? 0x7F : 0;
    }
    for (; j < NAME_LENGTH; ++j) {
        workingPatch[PARAM_OFFSET(j)] = 0;
        workingPatch[PARAM_OFFSET(j) + 1] = 0;
    }
}

// Without an entry (the bank changed on disk between scans) the name goes into the patch and the
// title only.
static void takeName(HWND dialog) {
    // Without a loaded patch there is nothing to rename or send.
    if (!patchIsLoaded()) {
        EndDialog(dialog, IDOK);
        return;
    }
    // The caption below is the working patch's, so comparing ends first.
    endCompare();
    char entered[NAME_LENGTH + 1];
    char* name = entryIndex >= 0 ? bankIndex.names[entryIndex] + 1 : entered;
    GetDlgItemText(dialog, IDC_PATCH_NAME, name, NAME_LENGTH + 1);
    if (panelHandle[LINKS_PANEL]) SendMessage(panelHandle[LINKS_PANEL], WM_COMMAND, REFRESH_COMMAND, 0);
    char title[64];
    wsprintf(title, "%s - %s ", PROGRAM_TITLE, name);
    makeTextVisible(title);
    SetWindowText(mainWindow, title);
    // One edit and one transmission for the whole name, not one per character.
    writeName(name);
    patchEdited(STEP_RENAME);
    EndDialog(dialog, IDOK);
}

// The name as the patch holds it, read as the scan reads it, into BankIndex's entry and the caption.
void showPatchName() {
    char name[NAME_LENGTH + 1];
    for (int i = 0; i < NAME_LENGTH; ++i) name[i] = (char)getNameChar(workingPatch, i);
    name[NAME_LENGTH] = 0;
    int entry = findEntry();
    if (entry >= 0) lstrcpy(bankIndex.names[entry] + 1, name);
    if (panelHandle[LINKS_PANEL]) SendMessage(panelHandle[LINKS_PANEL], WM_COMMAND, REFRESH_COMMAND, 0);
    char title[64];
    wsprintf(title, "%s - %s ", PROGRAM_TITLE, name);
    makeTextVisible(title);
    SetWindowText(mainWindow, title);
}

BOOL NAMEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return showName(dialog);
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            takeName(dialog);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
