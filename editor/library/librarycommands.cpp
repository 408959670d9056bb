// The Librarian menu's commands and the bank window's buttons: each change of a bank is one step of
// the window's history; the working patch follows its sound.
#include <cstring>

#include "library/library.h"
#include "midi/midiout.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/messages.h"
#include "shell/state.h"

static short duplicatesMarked;  // marks are kept true after each change once asked for

// After a change of a bank: the marks, the working patch's preset number when its sound moved (the
// synthesiser then hears it at its new number), the open bank's index and the lists.
static void bankChanged(int bank, int selectAfter) {
    updateChangedMarks(bank);
    if (duplicatesMarked) markDuplicates();
    if (bank == OPEN_BANK && loadedSlot != NO_SLOT && patchIsLoaded()) {
        unsigned char before[2] = {workingPatch[5], workingPatch[6]};
        noteLoadedSlotMoved();
        if (before[0] != workingPatch[5] || before[1] != workingPatch[6]) {
            sendProgram();
            sendPatch();
        }
    }
    if (bank == OPEN_BANK) {
        const LibraryBank& b = libraryBank[OPEN_BANK];
        bankIndex.lastIndex = (short)(b.count - 1);
        for (int slot = 0; slot < b.count; ++slot) {
            bankIndex.names[slot][0] = ' ';
            for (int i = 0; i < 12; ++i) bankIndex.names[slot][1 + i] = (char)getNameChar(b.records[slot], i);
            bankIndex.names[slot][DISPLAY_ENTRY_SIZE - 1] = 0;
            bankIndex.presetNumbers[slot] = getPresetByte(b.records[slot]);
        }
    }
    refreshBankLists();
    if (selectAfter != NO_SLOT) selectSlot(bank, selectAfter);
}

static void refuse() {
    MessageBeep(MB_ICONHAND);
}

static void bankFull(int bank) {
    (void)bank;
    errorBox(bankWindow, "The bank is full! It holds 192 patches at most.");
}

// Overwrites a slot with a sound; the loaded sound, overwritten, is no longer in the bank.
static void overwriteSlot(int bank, int slot, const unsigned char* record) {
    if (bank == OPEN_BANK && slot == loadedSlot) loadedSlot = NO_SLOT;
    putSound(bank, slot, record);
}

void dropSound(int fromBank, int slot, int toBank, int target) {
    LibraryBank& from = libraryBank[fromBank];
    LibraryBank& to = libraryBank[toBank];
    if (slot < 0 || slot >= from.count || !to.path[0] || target < 0 || target > to.count) return refuse();
    if (fromBank == toBank) {
        if (target == to.count) target = to.count - 1;
        if (target == slot) return;
        recordLibraryStep();
        moveSound(fromBank, slot, target);
        bankChanged(toBank, target);
        return;
    }
    unsigned char record[PATCH_SIZE];
    memcpy(record, from.records[slot], PATCH_SIZE);
    if (target == to.count && to.count >= MAX_PATCHES) return bankFull(toBank);
    recordLibraryStep();
    if (target == to.count)
        appendSound(toBank, record);
    else
        overwriteSlot(toBank, target, record);
    bankChanged(toBank, target);
}

// Copy to Other Bank, and Move, which then takes the sound out of its bank (the sounds after it move
// up, each slot keeping its number).
static void copyToOther(int move) {
    int from = activeList, to = activeList == OPEN_BANK ? OTHER_BANK : OPEN_BANK;
    int slot = selectedSlot(from);
    int target = selectedSlot(to);
    if (target == NO_SLOT) target = libraryBank[to].count;
    if (slot == NO_SLOT || slot >= libraryBank[from].count || !libraryBank[to].path[0]) return refuse();
    if (move && libraryBank[from].count == 1) return refuse();
    if (target == libraryBank[to].count && libraryBank[to].count >= MAX_PATCHES) return bankFull(to);
    unsigned char record[PATCH_SIZE];
    memcpy(record, libraryBank[from].records[slot], PATCH_SIZE);
    recordLibraryStep();
    if (target == libraryBank[to].count)
        appendSound(to, record);
    else
        overwriteSlot(to, target, record);
    if (move) removeSound(from, slot);
    bankChanged(from, slot < libraryBank[from].count ? slot : libraryBank[from].count - 1);
    bankChanged(to, target);
}

static void moveBy(int step) {
    int bank = activeList;
    int slot = selectedSlot(bank);
    int target = slot + step;
    if (slot == NO_SLOT || slot >= libraryBank[bank].count || target < 0 || target >= libraryBank[bank].count)
        return refuse();
    recordLibraryStep();
    moveSound(bank, slot, target);
    bankChanged(bank, target);
}

static void pasteOver() {
    int bank = activeList;
    int target = selectedSlot(bank);
    if (copiedSlot == NO_SLOT || copiedSlot >= libraryBank[copiedBank].count || target == NO_SLOT) return refuse();
    if (copiedBank == bank && copiedSlot == target) return refuse();
    if (target == libraryBank[bank].count && target >= MAX_PATCHES) return bankFull(bank);
    unsigned char record[PATCH_SIZE];
    memcpy(record, libraryBank[copiedBank].records[copiedSlot], PATCH_SIZE);
    recordLibraryStep();
    if (target == libraryBank[bank].count)
        appendSound(bank, record);
    else
        overwriteSlot(bank, target, record);
    bankChanged(bank, target);
}

static void swapWithCopied() {
    int bank = activeList;
    int target = selectedSlot(bank);
    if (copiedSlot == NO_SLOT || target == NO_SLOT) return refuse();
    recordLibraryStep();
    if (swapSounds(copiedBank, copiedSlot, bank, target) != 0) {
        undoLibraryStep();
        return refuse();
    }
    if (copiedBank != bank) bankChanged(copiedBank, copiedSlot);
    bankChanged(bank, target);
}

static void duplicateSound() {
    int bank = activeList;
    int slot = selectedSlot(bank);
    if (slot == NO_SLOT || slot >= libraryBank[bank].count) return refuse();
    if (libraryBank[bank].count >= MAX_PATCHES) return bankFull(bank);
    unsigned char record[PATCH_SIZE];
    memcpy(record, libraryBank[bank].records[slot], PATCH_SIZE);
    recordLibraryStep();
    appendSound(bank, record);
    bankChanged(bank, libraryBank[bank].count - 1);
}

static void undoChange() {
    if (undoLibraryStep() != 0) return refuse();
    for (int bank = 0; bank < LIBRARY_BANKS; ++bank) bankChanged(bank, NO_SLOT);
}

static void saveBank() {
    int bank = activeList;
    if (!libraryBank[bank].path[0]) return refuse();
    saveLibraryBank(bankWindow, bank);
    refreshBankLists();
}

// Open Other Bank: a bank file from the open-file dialog into the second list, after asking to save
// the one it shows when that one has changed.
static void openOtherBank(HWND mainWindow) {
    if (bankIsChanged(OTHER_BANK) && libraryBank[OTHER_BANK].path[0] &&
        questionBox(bankWindow, "The other bank has changed. Do you want to save the changes?") &&
        saveLibraryBank(bankWindow, OTHER_BANK) != 0)
        return;
    static char path[PATH_SIZE];
    OPENFILENAME request;
    memset(&request, 0, sizeof request);
    request.lStructSize = sizeof request;
    request.hwndOwner = bankWindow;
    request.lpstrFilter = "WB bank files (*.cbk)\0*.cbk\0All files (*.*)\0*.*\0";
    request.nFilterIndex = 1;
    request.lpstrFile = path;
    request.nMaxFile = PATH_SIZE;
    request.lpstrInitialDir = bankDirectory;
    request.lpstrTitle = "Open Other Bank";
    request.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    if (!GetOpenFileName(&request)) {
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) errorBox(bankWindow, "This path is too long!");
        return;
    }
    (void)mainWindow;
    if (readLibraryBank(OTHER_BANK, path, bankWindow) != 0) return;
    // The history holds the banks as they were: steps from before this bank was shown would bring
    // the last one back.
    allocateLibraryHistory();
    activeList = OTHER_BANK;
    bankChanged(OTHER_BANK, 0);
}

// Save Patch As: the working patch into the selected slot of the open bank (after a question when
// that slot holds another sound), which it follows from then on; the bank is then saved.
static void savePatchAs(HWND mainWindow) {
    if (!patchIsLoaded()) {
        errorBox(bankWindow, "No data to save!");
        return;
    }
    int target = selectedSlot(OPEN_BANK);
    LibraryBank& b = libraryBank[OPEN_BANK];
    if (target == NO_SLOT) return refuse();
    if (target == b.count && b.count >= MAX_PATCHES) return bankFull(OPEN_BANK);
    if (target < b.count && target != loadedSlot && !soundsEqual(b.records[target], workingPatch) &&
        !questionBox(bankWindow, "This slot holds another sound. Do you want to replace it?"))
        return;
    recordLibraryStep();
    if (target == b.count)
        appendSound(OPEN_BANK, workingPatch);
    else
        putSound(OPEN_BANK, target, workingPatch);
    loadedSlot = (short)target;
    bankChanged(OPEN_BANK, target);
    if (saveLibraryBank(bankWindow, OPEN_BANK) == 0) memcpy(referencePatch, workingPatch, PATCH_SIZE);
    refreshBankLists();
    (void)mainWindow;
}

void runLibraryCommand(HWND mainWindow, UINT command) {
    if (command == CMD_BANK_WINDOW) {
        toggleBankWindow(mainWindow);
        return;
    }
    if (!bankWindow) return refuse();
    switch (command) {
    case CMD_LIBRARY_LOAD: {
        int slot = selectedSlot(OPEN_BANK);
        if (activeList != OPEN_BANK || slot == NO_SLOT || slot >= libraryBank[OPEN_BANK].count) return refuse();
        loadLibrarySlot(mainWindow, slot);
        break;
    }
    case CMD_LIBRARY_MOVE_UP:
        moveBy(-1);
        break;
    case CMD_LIBRARY_MOVE_DOWN:
        moveBy(1);
        break;
    case CMD_LIBRARY_COPY: {
        int slot = selectedSlot(activeList);
        if (slot == NO_SLOT || slot >= libraryBank[activeList].count) return refuse();
        copiedBank = activeList;
        copiedSlot = (short)slot;
        break;
    }
    case CMD_LIBRARY_PASTE_OVER:
        pasteOver();
        break;
    case CMD_LIBRARY_SWAP:
        swapWithCopied();
        break;
    case CMD_LIBRARY_DUPLICATE:
        duplicateSound();
        break;
    case CMD_LIBRARY_UNDO:
        undoChange();
        break;
    case CMD_LIBRARY_SAVE_BANK:
        saveBank();
        break;
    case CMD_LIBRARY_OPEN_OTHER:
        openOtherBank(mainWindow);
        break;
    case CMD_LIBRARY_COPY_TO_OTHER:
    case CMD_LIBRARY_MOVE_TO_OTHER:
        copyToOther(command == CMD_LIBRARY_MOVE_TO_OTHER);
        break;
    case CMD_LIBRARY_EXPORT:
        exportSound(bankWindow, activeList, selectedSlot(activeList));
        break;
    case CMD_LIBRARY_IMPORT: {
        int bank = activeList;
        if (importSounds(bankWindow, bank, selectedSlot(bank)) == 0) bankChanged(bank, NO_SLOT);
        break;
    }
    case CMD_LIBRARY_SYSEX_AS_BANK:
        saveSysexAsBank(bankWindow);
        break;
    case CMD_LIBRARY_SAVE_PATCH_AS:
        savePatchAs(mainWindow);
        break;
    case CMD_LIBRARY_DUPLICATES:
        duplicatesMarked = 1;
        markDuplicates();
        refreshBankLists();
        break;
    case CMD_LIBRARY_CLEAR_FIND:
        SetDlgItemText(bankWindow, IDC_LIBRARY_FIND, "");
        break;
    }
}
