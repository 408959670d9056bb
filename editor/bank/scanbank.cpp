// Load Patch (command 106) and the scan that both bank commands share: read, check, choose, load.
#include <cstdlib>
#include <cstring>

#include "bank/bank.h"
#include "common/visibletext.h"
#include "gadgets/gadgets.h"
#include "library/library.h"
#include "midi/midiout.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/editmenu.h"
#include "shell/messages.h"
#include "shell/state.h"

void loadPatch(HWND mainWindow) {
    changePrompt(mainWindow);
    scanBank(mainWindow, openBankPath, LOAD_PATCH_VARIANT);
}

// Record k's display entry (a space, the 12 name characters, a 0) and 8-bit preset number.
static void enterRecord(int k, const unsigned char* record) {
    scanIndex.names[k][0] = ' ';
    for (int i = 0; i < 12; ++i) scanIndex.names[k][1 + i] = (char)getNameChar(record, i);
    scanIndex.names[k][DISPLAY_ENTRY_SIZE - 1] = 0;
    scanIndex.presetNumbers[k] = getPresetByte(record);
}

// Reads the whole bank into the scan index; the message for the first fault found, or 0.
static const char* scanRecords(HFILE file, unsigned char* record) {
    int count = 0;
    for (;;) {
        UINT got = _lread(file, record, PATCH_SIZE);
        if (got == PATCH_SIZE) {
            ++count;
            if (!isFramedPatch(record)) return "CBK file seems corrupted! Unable to open file.";
            if (count == MAX_PATCHES + 1) return "More than 192 patches found! Unable to open file.";
            enterRecord(count - 1, record);
            continue;
        }
        if (got == 0) {
            if (count == 0) return "This file does not contain any patches!";
            scanIndex.lastIndex = (short)(count - 1);
            return 0;
        }
        return "This file is not a valid CBK file! Unable to open.";
    }
}

// Reads the chosen record again from the start of the file; false when the file no longer holds it.
static int rereadChosenRecord(HFILE* file, const char* path, unsigned char* record) {
    _lclose(*file);
    *file = _lopen(path, OF_READ);
    if (*file == HFILE_ERROR) return 0;
    for (int i = 0; i <= chosenIndex; ++i)
        if (_lread(*file, record, PATCH_SIZE) != PATCH_SIZE) return 0;
    return isFramedPatch(record);
}

static void closeScan(HFILE file, unsigned char* record) {
    free(record);
    if (file != HFILE_ERROR) _lclose(file);
}

// After a load every open panel re-reads the working patch and both graphs redraw from it; a control or
// graph whose value stayed the same is not repainted.
void refreshPanelsAndGraphs() {
    for (int panel = 0; panel < PANEL_COUNT; ++panel)
        if (panelHandle[panel]) SendMessage(panelHandle[panel], WM_COMMAND, REFRESH_COMMAND, 0);
    refreshSampledSourcesGraph();
    refreshAuxiliaryGraph();
}

short presetChosenBefore = -1;

// The record with the preset number chosen before the scan becomes the chosen one.
static int findPresetChosenBefore(short preset) {
    for (int k = 0; preset >= 0 && k <= scanIndex.lastIndex; ++k) {
        if (scanIndex.presetNumbers[k] != preset) continue;
        chosenIndex = (short)k;
        return 1;
    }
    return 0;
}

static unsigned char recoveredPatch[PATCH_SIZE];

// A recovery copy kept for this bank, for a position the bank still has, is offered before the choice:
// Yes makes it the patch to load (chosenIndex, recoveredPatch), No removes it.
static int offerRecoveredPatch(HWND mainWindow, const char* path) {
    short index = 0;
    if (findRecoveredPatch(path, recoveredPatch, &index) != 0 || index > scanIndex.lastIndex) return 0;
    char name[DISPLAY_ENTRY_SIZE];
    lstrcpy(name, scanIndex.names[index] + 1);
    for (int end = lstrlen(name); end > 0 && name[end - 1] == ' '; --end) name[end - 1] = 0;
    makeTextVisible(name);
    char question[160];
    wsprintf(question, "Changes to patch \"%s\" were not saved when Korvan was ended. Keep the recovered patch?",
             name);
    if (!questionBox(mainWindow, question)) {
        dropRecoveredPatch(path);
        return 0;
    }
    chosenIndex = index;
    return 1;
}

void scanBank(HWND mainWindow, const char* path, int variant) {
    short preset = presetChosenBefore;  // for this scan only
    presetChosenBefore = -1;
    HFILE file = _lopen(path, OF_READ);
    unsigned char* record = (unsigned char*)malloc(PATCH_SIZE);
    if (!record) {
        errorBox(mainWindow, "Not enough memory! Unable to open file.");
        closeScan(file, record);
        return;
    }
    const char* failure = scanRecords(file, record);
    if (failure) {
        errorBox(mainWindow, failure);
        closeScan(file, record);
        return;
    }

    chosenIndex = 0;
    HMENU menu = GetMenu(mainWindow);
    int recovering = offerRecoveredPatch(mainWindow, path);
    if (recovering) {
        // The recovered patch goes back to its place: the bank's record there is its reference.
        if (!rereadChosenRecord(&file, path, record)) {
            errorBox(mainWindow, "This file is not a valid CBK file! Unable to open.");
            closeScan(file, record);
            return;
        }
        EnableMenuItem(menu, CMD_LOAD_PATCH, MF_BYCOMMAND | (scanIndex.lastIndex == 0 ? MF_GRAYED : MF_ENABLED));
    } else if (scanIndex.lastIndex == 0) {
        EnableMenuItem(menu, CMD_LOAD_PATCH, MF_BYCOMMAND | MF_GRAYED);
    } else {
        if (!findPresetChosenBefore(preset))
            DialogBox(instanceHandle, MAKEINTRESOURCE(IDD_PATCH_SELECTION), mainWindow,
                      variant == SELECT_CBK_VARIANT ? SELSOUNDDLG : SELSOUN2DLG);
        if (chosenIndex == CANCELLED_INDEX) {
            closeScan(file, record);
            return;
        }
        // The file may have changed on disk since the scan: a record it no longer holds is not loaded.
        if (!rereadChosenRecord(&file, path, record)) {
            errorBox(mainWindow, "This file is not a valid CBK file! Unable to open.");
            closeScan(file, record);
            return;
        }
        EnableMenuItem(menu, CMD_LOAD_PATCH, MF_BYCOMMAND | MF_ENABLED);
    }

    endCompare();
    char title[64];
    wsprintf(title, "%s - %s ", PROGRAM_TITLE, scanIndex.names[chosenIndex] + 1);
    makeTextVisible(title);
    SetWindowText(mainWindow, title);

    if (patchIsLoaded()) restoreSynthesiser();
    memcpy(workingPatch, record, PATCH_SIZE);
    memcpy(referencePatch, workingPatch, PATCH_SIZE);
    startEditing();
    loadedIndex = chosenIndex;
    if (recovering) {
        memcpy(workingPatch, recoveredPatch, PATCH_SIZE);
        dropRecoveredPatch(path);
    }
    bankIndex = scanIndex;
    if (variant == SELECT_CBK_VARIANT) lstrcpy(openBankPath, selectedCbkPath);
    closeScan(file, record);

    refreshPanelsAndGraphs();
    sendProgram();
    sendPatch();
    followLoadedPatch(mainWindow);
}
