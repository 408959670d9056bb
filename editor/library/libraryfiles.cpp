// The librarian's files: a bank saved whole through the safe replace, single patches exported and
// imported as .syx files of whole records, and a .syx file saved as a new bank.
#include <cstring>

#include "library/library.h"
#include "patch/paramoffsets.h"
#include "shell/messages.h"

#define SYSEX_FILTER "System-exclusive files (*.syx)\0*.syx\0All files (*.*)\0*.*\0"
#define BANK_FILTER "WB bank files (*.cbk)\0*.cbk\0All files (*.*)\0*.*\0"

static void discardTemporaryFile(HWND owner, const char* name) {
    if (DeleteFileDos(name) != 0) errorBox(owner, "Unable to delete temporary file!");
}

// The DOS rule of Save Patch: a file there that cannot be written to cannot be replaced.
static int isReplaceable(const char* path) {
    OFSTRUCT info;
    if (OpenFile(path, &info, OF_READ | OF_EXIST) == HFILE_ERROR) return 1;
    return OpenFile(path, &info, OF_WRITE | OF_EXIST) != HFILE_ERROR;
}

// The records into a unique temporary file beside the target, synced, then renamed over it in one
// step (links, mode and owner of an existing file kept). Any failure leaves the target as it was and
// removes the temporary file; 0 when written.
static int writeRecordsSafely(HWND owner, const char* path, const unsigned char* records, int count) {
    char temporaryName[PATH_SIZE];
    HFILE temporary = HFILE_ERROR;
    if (buildTemporaryName(path, temporaryName) == 0) temporary = CreateUniqueFile(temporaryName);
    if (temporary == HFILE_ERROR) {
        errorBox(owner, "Unable to create temporary file!");
        return -1;
    }
    UINT size = (UINT)(count * PATCH_SIZE);
    const char* failure = 0;
    if (_lwrite(temporary, records, size) != size) failure = "Unable to write temporary file!";
    // A failed close can be a delayed write error: the temporary file is then not the new bank.
    if (_lclose(temporary) == HFILE_ERROR && !failure) failure = "Unable to write temporary file!";
    if (!failure && !isReplaceable(path)) failure = "Unable to delete file!";
    if (!failure && ReplaceFileAtomic(temporaryName, path) != 0) failure = "Unable to rename KORVAN.TMP!";
    if (failure) {
        errorBox(owner, failure);
        discardTemporaryFile(owner, temporaryName);
        return -1;
    }
    return 0;
}

// Whether the file still holds what the window read or last saved; a file that cannot be read counts
// as changed only when it exists.
static int fileIsAsRead(int bank) {
    static unsigned char data[MAX_BANK_SIZE + 1];
    HFILE file = _lopen(libraryBank[bank].path, OF_READ);
    if (file == HFILE_ERROR) return 1;
    UINT got = _lread(file, data, sizeof data);
    _lclose(file);
    const LibraryFile& read = libraryFile[bank];
    return got == (UINT)(read.count * PATCH_SIZE) && memcmp(data, read.records, got) == 0;
}

int saveLibraryBank(HWND owner, int bank) {
    LibraryBank& b = libraryBank[bank];
    if (!b.path[0] || b.count == 0) {
        errorBox(owner, "No data to save!");
        return -1;
    }
    // Another program's change of the file is not overwritten unasked.
    if (!fileIsAsRead(bank) &&
        !questionBox(owner, "The bank file has changed since it was read. Do you want to replace it?"))
        return -1;
    if (writeRecordsSafely(owner, b.path, &b.records[0][0], b.count) != 0) return -1;
    takeFileCopy(bank);
    return 0;
}

// Reads a .syx file of one or more whole records, each passing the framing check; anything else is
// refused with a message and nothing read. 0 when read.
int readSysexFile(HWND owner, const char* path, unsigned char* records, int* count) {
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) {
        errorBox(owner, "Unable to open file!");
        return -1;
    }
    // One byte more than the largest bank shows a file that is too long.
    static unsigned char data[MAX_BANK_SIZE + 1];
    UINT got = _lread(file, data, sizeof data);
    _lclose(file);
    const char* failure = 0;
    if (got == (UINT)-1) failure = "Unable to open file!";
    else if (got > MAX_BANK_SIZE) failure = "More than 192 patches found! Nothing was changed.";
    else if (got == 0 || got % PATCH_SIZE != 0) failure = "This file does not hold whole patches! Nothing was changed.";
    for (UINT at = 0; !failure && at < got; at += PATCH_SIZE)
        if (!isFramedPatch(data + at)) failure = "This file does not hold whole patches! Nothing was changed.";
    if (failure) {
        errorBox(owner, failure);
        return -1;
    }
    memcpy(records, data, got);
    *count = (int)(got / PATCH_SIZE);
    return 0;
}

// The request of a file dialog on a .syx or bank file, in the directory of the window's bank.
static void prepareRequest(OPENFILENAME* request, HWND owner, char* file, const char* directory, LPCSTR filter,
                           LPCSTR title, LPCSTR extension) {
    memset(request, 0, sizeof *request);
    request->lStructSize = sizeof *request;
    request->hwndOwner = owner;
    request->lpstrFilter = filter;
    request->nFilterIndex = 1;
    request->lpstrFile = file;
    request->nMaxFile = PATH_SIZE;
    request->lpstrInitialDir = directory;
    request->lpstrTitle = title;
    request->lpstrDefExt = extension;
    request->Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
}

static int chooseFile(HWND owner, int saving, char* file, LPCSTR filter, LPCSTR title, LPCSTR extension) {
    char directory[PATH_SIZE];
    directoryOf(libraryBank[OPEN_BANK].path, directory);
    OPENFILENAME request;
    prepareRequest(&request, owner, file, directory, filter, title, extension);
    request.Flags |= saving ? OFN_OVERWRITEPROMPT : OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    BOOL chosen = saving ? GetSaveFileName(&request) : GetOpenFileName(&request);
    if (!chosen && CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) errorBox(owner, "This path is too long!");
    return chosen ? 0 : -1;
}

// The patch name as a file name: its characters up to the first 0, trailing blanks and characters a
// file name cannot hold left out, then ".syx".
static void offerPatchFileName(const unsigned char* record, char* file) {
    int length = 0;
    for (int i = 0; i < NAME_LENGTH; ++i) {
        unsigned char c = getNameChar(record, i);
        if (!c) break;
        file[length++] = c == '/' || c < 0x20 ? '_' : (char)c;
    }
    while (length > 0 && file[length - 1] == ' ') --length;
    if (length == 0) file[length++] = '_';
    lstrcpy(file + length, ".syx");
}

int exportSound(HWND owner, int bank, int slot) {
    if (slot < 0 || slot >= libraryBank[bank].count) {
        MessageBeep(MB_ICONHAND);
        return -1;
    }
    char file[PATH_SIZE];
    offerPatchFileName(libraryBank[bank].records[slot], file);
    if (chooseFile(owner, 1, file, SYSEX_FILTER, "Export Patch", "syx") != 0) return -1;
    return writeRecordsSafely(owner, file, libraryBank[bank].records[slot], 1);
}

// The records into the chosen slot and the ones after it, each slot keeping its number; those past
// the last slot are added with the next free numbers. Refused whole when they do not fit.
int importSounds(HWND owner, int bank, int slot) {
    LibraryBank& b = libraryBank[bank];
    if (!b.path[0]) {
        MessageBeep(MB_ICONHAND);
        return -1;
    }
    if (slot < 0 || slot > b.count) slot = b.count;
    char file[PATH_SIZE] = "";
    if (chooseFile(owner, 0, file, SYSEX_FILTER, "Import Patches", "syx") != 0) return -1;
    static unsigned char records[MAX_BANK_SIZE];
    int count = 0;
    if (readSysexFile(owner, file, records, &count) != 0) return -1;
    if (slot + count > MAX_PATCHES) {
        errorBox(owner, "Not enough free slots in the bank! Nothing was changed.");
        return -1;
    }
    recordLibraryStep();
    for (int i = 0; i < count; ++i) {
        const unsigned char* record = records + i * PATCH_SIZE;
        if (slot + i < b.count) {
            if (bank == OPEN_BANK && loadedSlot == slot + i) loadedSlot = NO_SLOT;
            putSound(bank, slot + i, record);
        } else {
            appendSound(bank, record);
        }
    }
    updateChangedMarks(bank);
    return 0;
}

int saveSysexAsBank(HWND owner) {
    char file[PATH_SIZE] = "";
    if (chooseFile(owner, 0, file, SYSEX_FILTER, "Open Patches", "syx") != 0) return -1;
    static unsigned char records[MAX_BANK_SIZE];
    int count = 0;
    if (readSysexFile(owner, file, records, &count) != 0) return -1;
    char bankFile[PATH_SIZE] = "";
    if (chooseFile(owner, 1, bankFile, BANK_FILTER, "Save as Bank", "cbk") != 0) return -1;
    return writeRecordsSafely(owner, bankFile, records, count);
}
