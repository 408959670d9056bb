// Save Patch (command 104): the working patch into its bank, through a temporary file KORVAN.TMP.<suffix>.
#include <cstdlib>
#include <cstring>

#include "bank/bank.h"
#include "patch/patch.h"
#include "shell/messages.h"

#define TEMPORARY_NAME "KORVAN.TMP"
#define STALE_TEMPORARY_SECONDS (5 * 60)  // no save of a running editor takes this long

// KORVAN.TMP in the directory of the real bank (its links resolved), so that the final replace stays
// inside one directory; the unique suffix is added as the file is made. -1 when the name does not fit.
int buildTemporaryName(const char* bankPath, char* name) {
    char realBank[PATH_SIZE];
    char directory[PATH_SIZE];
    // A bank that cannot be resolved is not there: its open below reports it.
    if (ResolveLinks(bankPath, realBank, PATH_SIZE) != 0) lstrcpy(realBank, bankPath);
    directoryOf(realBank, directory);
    if (!directory[0]) lstrcpy(directory, ".");
    int root = lstrcmp(directory, "/") == 0;
    if (lstrlen(directory) + (root ? 0 : 1) + lstrlen(TEMPORARY_NAME) >= PATH_SIZE) return -1;
    lstrcpy(name, directory);
    if (!root) lstrcat(name, "/");
    lstrcat(name, TEMPORARY_NAME);
    return 0;
}

static void discardTemporaryFile(HWND mainWindow, const char* name) {
    if (DeleteFileDos(name) != 0) errorBox(mainWindow, "Unable to delete temporary file!");
}

// Copies the bank into the temporary file, the working patch in place of every record with its preset
// number, or after the last record when none has it. The message for the first fault, or 0. A bank
// changed on the disk since the load so that it is no longer a bank of records, or is empty, or ends
// before the loaded patch's position, is not saved into: the new bank would lose its records.
static const char* copyBank(HFILE bank, HFILE temporary, unsigned char* record) {
    unsigned char wanted = getPresetByte(workingPatch);
    int replaced = 0;
    int count = 0;
    for (;;) {
        UINT got = _lread(bank, record, PATCH_SIZE);
        if (got == 0) break;
        if (got != PATCH_SIZE || !isFramedPatch(record)) return "CBK file seems corrupted! Unable to save.";
        ++count;
        const unsigned char* out = record;
        if (getPresetByte(record) == wanted) {
            out = workingPatch;
            replaced = 1;
        }
        if (_lwrite(temporary, out, PATCH_SIZE) != PATCH_SIZE) return "Unable to write temporary file!";
    }
    if (count == 0 || count <= loadedIndex) return "CBK file seems corrupted! Unable to save.";
    if (!replaced && _lwrite(temporary, workingPatch, PATCH_SIZE) != PATCH_SIZE)
        return "Unable to write temporary file!";
    return 0;
}

// The DOS rule: a read-only file cannot be deleted, and it cannot be opened for writing either.
static int bankIsDeletable() {
    OFSTRUCT info;
    return OpenFile(openBankPath, &info, OF_WRITE | OF_EXIST) != HFILE_ERROR;
}

int savePatch(HWND mainWindow) {
    if (!patchIsLoaded()) {
        errorBox(mainWindow, "No data to save!");
        return -1;
    }
    char temporaryName[PATH_SIZE];
    HFILE temporary = HFILE_ERROR;
    if (buildTemporaryName(openBankPath, temporaryName) == 0) {
        // What a killed editor left beside its banks goes at the next save in the folder.
        RemoveStaleUniqueFiles(temporaryName, STALE_TEMPORARY_SECONDS);
        temporary = CreateUniqueFile(temporaryName);
    }
    if (temporary == HFILE_ERROR) {
        errorBox(mainWindow, "Unable to create temporary file!");
        return -1;
    }
    HFILE bank = _lopen(openBankPath, OF_READ);
    if (bank == HFILE_ERROR) {
        errorBox(mainWindow, "Unable to open file!");
        _lclose(temporary);
        discardTemporaryFile(mainWindow, temporaryName);
        return -1;
    }
    unsigned char* record = (unsigned char*)malloc(PATCH_SIZE);
    if (!record) {
        errorBox(mainWindow, "Not enough memory!");
        _lclose(bank);
        _lclose(temporary);
        discardTemporaryFile(mainWindow, temporaryName);
        return -1;
    }

    const char* failure = copyBank(bank, temporary, record);
    free(record);
    // A failed close can be a delayed write error: the temporary file is then not the new bank.
    if (_lclose(temporary) == HFILE_ERROR && !failure) failure = "Unable to write temporary file!";
    _lclose(bank);
    if (failure) {
        errorBox(mainWindow, failure);
        discardTemporaryFile(mainWindow, temporaryName);
        return -1;
    }

    // The bank is replaced in one step, so no failure leaves it missing; the temporary file then keeps
    // the new bank.
    if (!bankIsDeletable()) {
        errorBox(mainWindow, "Unable to delete file!");
        return -1;
    }
    if (ReplaceFileAtomic(temporaryName, openBankPath) != 0) {
        errorBox(mainWindow, "Unable to rename KORVAN.TMP!");
        return -1;
    }
    memcpy(referencePatch, workingPatch, PATCH_SIZE);
    return 0;
}
