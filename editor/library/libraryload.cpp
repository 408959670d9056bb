// The librarian and the editor's patch: loading a slot from the window, Save Patch into the slot the
// loaded sound now lies in, the window following a load, and the question before changes are lost.
#include <cstring>

#include "library/library.h"
#include "midi/midiout.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/editmenu.h"
#include "shell/messages.h"
#include "shell/state.h"

int libraryHoldsOpenBank() {
    return bankWindow && libraryBank[OPEN_BANK].path[0] && lstrcmp(libraryBank[OPEN_BANK].path, openBankPath) == 0;
}

// As a load through the scan, from the record the list shows: title, the synthesiser's copy of the
// previous preset put back, working and reference patch, the open bank's index, panels, graphs,
// program change and patch.
void loadLibrarySlot(HWND mainWindow, int slot) {
    changePrompt(mainWindow);
    const LibraryBank& b = libraryBank[OPEN_BANK];
    if (slot < 0 || slot >= b.count) return;
    unsigned char record[PATCH_SIZE];
    memcpy(record, b.records[slot], PATCH_SIZE);

    endCompare();
    char name[DISPLAY_ENTRY_SIZE];
    for (int i = 0; i < 12; ++i) name[i] = (char)getNameChar(record, i);
    name[12] = 0;
    char title[64];
    wsprintf(title, "%s - %s ", PROGRAM_TITLE, name);
    SetWindowText(mainWindow, title);

    if (patchIsLoaded()) restoreSynthesiser();
    memcpy(workingPatch, record, PATCH_SIZE);
    memcpy(referencePatch, workingPatch, PATCH_SIZE);
    startEditing();
    loadedSlot = (short)slot;
    rememberedSelection = (short)slot;
    EnableMenuItem(GetMenu(mainWindow), CMD_LOAD_PATCH, MF_BYCOMMAND | (b.count > 1 ? MF_ENABLED : MF_GRAYED));
    refreshBankLists();
    selectSlot(OPEN_BANK, slot);

    refreshPanelsAndGraphs();
    sendProgram();
    sendPatch();
}

// Save Patch with the window holding the open bank. Unchanged there, the bank file is as the window
// shows it and the save is Save Patch's own, the window reading the result. Changed there, the file
// no longer says where the sound is: the working patch goes into the slot its sound now lies in (or
// after the last when it left the bank) and the bank is saved whole, with the same safe replace.
int saveLibraryPatch(HWND mainWindow) {
    if (!bankIsChanged(OPEN_BANK)) {
        int saved = savePatch(mainWindow);
        if (saved == 0 && readLibraryBank(OPEN_BANK, openBankPath, mainWindow) == 0) findLoadedSlot();
        refreshBankLists();
        return saved;
    }
    if (!patchIsLoaded()) {
        errorBox(mainWindow, "No data to save!");
        return -1;
    }
    LibraryBank& b = libraryBank[OPEN_BANK];
    if (loadedSlot == NO_SLOT && b.count >= MAX_PATCHES) {
        errorBox(mainWindow, "The bank is full! It holds 192 patches at most.");
        return -1;
    }
    recordLibraryStep();
    if (loadedSlot == NO_SLOT) {
        appendSound(OPEN_BANK, workingPatch);
        loadedSlot = (short)(b.count - 1);
        noteLoadedSlotMoved();
    }
    putSound(OPEN_BANK, loadedSlot, workingPatch);
    int saved = saveLibraryBank(mainWindow, OPEN_BANK);
    if (saved == 0) memcpy(referencePatch, workingPatch, PATCH_SIZE);
    updateChangedMarks(OPEN_BANK);
    refreshBankLists();
    return saved;
}

// After a load through Select CBK File or Load Patch. Another bank than the window's: the window
// shows it, after asking to save its own changes. The same bank: without changes in the window it is
// read again (the file may have changed); with changes the window keeps them and finds the sound.
void followLoadedPatch(HWND mainWindow) {
    if (!bankWindow) return;
    int same = lstrcmp(libraryBank[OPEN_BANK].path, openBankPath) == 0;
    if (!same && bankIsChanged(OPEN_BANK) &&
        questionBox(mainWindow, "Bank has changed. Do you want to save the changes?"))
        saveLibraryBank(mainWindow, OPEN_BANK);
    if (!same || !bankIsChanged(OPEN_BANK)) {
        if (readLibraryBank(OPEN_BANK, openBankPath, mainWindow) != 0) libraryBank[OPEN_BANK].path[0] = 0;
        if (!same) allocateLibraryHistory();
    }
    findLoadedSlot();
    refreshBankLists();
    selectSlot(OPEN_BANK, loadedSlot);
}

// Before the window closes or the editor ends: each changed bank, asked about, saved on Yes. -1 when
// such a save failed, so that nothing is lost.
int libraryChangePrompt(HWND owner) {
    if (!bankWindow) return 0;
    static const char* const question[LIBRARY_BANKS] = {
        "Bank has changed. Do you want to save the changes?",
        "The other bank has changed. Do you want to save the changes?"};
    for (int bank = 0; bank < LIBRARY_BANKS; ++bank) {
        if (!libraryBank[bank].path[0] || !bankIsChanged(bank)) continue;
        if (questionBox(owner, question[bank]) && saveLibraryBank(owner, bank) != 0) return -1;
    }
    return 0;
}
