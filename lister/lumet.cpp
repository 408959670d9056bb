// Lumet, the bank lister: turns a CBK file into a text table of its patches and shows it in Notepad.
#include "platform.h"

#include "common/patchrecord.h"
#include "lister/listing.h"

#define PATH_SIZE 256

// Clean-up state: what the error exit has to undo.
#define NOTHING_OPEN 0
#define BANK_OPEN 1
#define BANK_OPEN_MEMORY 2
#define BANK_CLOSED_MEMORY 11
#define LISTING_OPEN_MEMORY 3

static const char caption[] = "Zantra Lumet";
static const char columnHeader[] = " p#       Name       Link1 link2 link3       Sample1           Sample2\r\n";
static const char ruleLine[] = "---- --------------- ----- ----- -----  ----------------  ----------------\r\n";

static HINSTANCE instance;
static char bankPath[PATH_SIZE];  // the bank file's path, later the listing file's name
static HFILE bankFile;
static HFILE listingFile;
static HGLOBAL bankMemory;
static unsigned char* bank;
static LONG bankSize;
static char line[LINE_SIZE];  // one line of the listing at a time
static WORD cleanUpState;

static void freeBank() {
    GlobalUnlock(bankMemory);
    GlobalFree(bankMemory);
}

// Shows the coded message, undoes what the clean-up state says and ends the run (exit code 0).
// A listing file that was already created is closed, not deleted.
static int failWith(const char* message) {
    MessageBeep(MB_ICONHAND);
    MessageBox(NULL, message, caption, MB_OK | MB_ICONEXCLAMATION);
    switch (cleanUpState) {
    case BANK_OPEN:
        _lclose(bankFile);
        break;
    case BANK_OPEN_MEMORY:
        _lclose(bankFile);
        freeBank();
        break;
    case BANK_CLOSED_MEMORY:
        freeBank();
        break;
    case LISTING_OPEN_MEMORY:
        _lclose(listingFile);
        freeBank();
        break;
    }
    Ctl3dUnregister(instance);
    return 0;
}

// The open-file dialog for a bank: 0 with the chosen path in bankPath, -1 when the user gave up.
static int askForBank() {
    static char fileTitle[PATH_SIZE];
    OPENFILENAME ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = NULL;
    ofn.lpstrFilter = "WB bank files (*.cbk)\0*.cbk\0All files (*.*)\0*.*\0";
    ofn.nFilterIndex = 1;
    bankPath[0] = 0;
    ofn.lpstrFile = bankPath;
    ofn.nMaxFile = PATH_SIZE;
    ofn.lpstrFileTitle = fileTitle;
    ofn.nMaxFileTitle = PATH_SIZE;
    ofn.lpstrInitialDir = NULL;
    ofn.lpstrTitle = caption;
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    return GetOpenFileName(&ofn) ? 0 : -1;
}

// Writes one line of the listing, its length without the terminating 0: 0, or -1 when not all of it was written.
static int writeLine(const char* text, int length) {
    return _lwrite(listingFile, text, length) == (UINT)length ? 0 : -1;
}

// Starts the viewer on the listing file and deletes the file. The layer hands the viewer a name of
// its own for the listing, kept until the viewer has ended, so a viewer that reads late still finds it.
static void showListing() {
    OFSTRUCT info;
    wsprintf(line, "notepad.exe %s", bankPath);
    WinExec(line, SW_SHOWNORMAL);
    OpenFile(bankPath, &info, OF_DELETE);
}

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    if (hPrevInstance) return 0;
    instance = hInstance;
    Ctl3dRegister(hInstance);
    Ctl3dAutoSubclass(hInstance);

    // A path that does not fit the buffer is refused whole rather than opened cut short.
    if (lstrlen(lpCmdLine) >= PATH_SIZE) return failWith("Unable to open file! (E01)");
    lstrcpy(bankPath, lpCmdLine);
    if (bankPath[0] == 0) {
        if (askForBank() != 0) {
            if (CommDlgExtendedError() != 0) return failWith("Unable to open file! (E01)");
            Ctl3dUnregister(hInstance);
            return 0;
        }
    }

    bankFile = _lopen(bankPath, OF_READ);
    if (bankFile == HFILE_ERROR) return failWith("Unable to open file! (E01)");
    cleanUpState = BANK_OPEN;

    bankSize = _llseek(bankFile, 0, FILE_END);
    if (bankSize == HFILE_ERROR) return failWith("Unable to open file! (E02)");
    if (bankSize > MAX_BANK_SIZE) return failWith("File too long! (E03)");
    if (bankSize % PATCH_SIZE != 0) return failWith("File size weird! (E04)");
    // An empty file has no first record to pass the framing check.
    if (bankSize == 0) return failWith("CBK file seems corrupted! (E09)");
    if (_llseek(bankFile, 0, FILE_BEGIN) != 0) return failWith("Unable to open file! (E05)");

    bankMemory = GlobalAlloc(GMEM_MOVEABLE, bankSize);
    if (bankMemory == NULL) return failWith("Not enough memory! (E06)");
    bank = (unsigned char*)GlobalLock(bankMemory);
    cleanUpState = BANK_OPEN_MEMORY;
    if (bank == NULL) return failWith("Not enough memory! (E06)");

    UINT bytesRead = _lread(bankFile, bank, bankSize);
    if (bytesRead == (UINT)-1) return failWith("Unable to read file! (E07)");
    if (bytesRead < (UINT)bankSize) return failWith("Unable to read file! (E08)");
    _lclose(bankFile);
    cleanUpState = BANK_CLOSED_MEMORY;

    // Only the first record is checked; the others are listed as they are.
    if (!isFramedPatch(bank)) return failWith("CBK file seems corrupted! (E09)");

    int titleLength = wsprintf(line, "List of %s produced by Zantra Lumet 1.01\r\n\r\n", bankPath);

    if (GetTempFileName(0, "cbk", 0, bankPath) == 0) return failWith("Unable to create file! (E10)");
    listingFile = _lcreat(bankPath, 0);
    if (listingFile == HFILE_ERROR) return failWith("Unable to create file! (E10)");
    cleanUpState = LISTING_OPEN_MEMORY;

    if (writeLine(line, titleLength) != 0) return failWith("Unable to write to file! (E11)");
    if (writeLine(columnHeader, sizeof columnHeader - 1) != 0) return failWith("Unable to write to file! (E11)");
    if (writeLine(ruleLine, sizeof ruleLine - 1) != 0) return failWith("Unable to write to file! (E12)");
    fillSampleNames();
    for (int i = 0; i < bankSize / PATCH_SIZE; i++) {
        int rowLength = formatRow(bank + i * PATCH_SIZE, line);
        if (writeLine(line, rowLength) != 0) return failWith("Unable to write to file! (E13)");
    }
    int totalLength = wsprintf(line, "\r\n Total number of patches listed : %d\r\n", (int)(bankSize / PATCH_SIZE));
    if (writeLine(line, totalLength) != 0) return failWith("Unable to write to file! (E14)");

    // A close that fails may have lost the end of the listing: reported like a failed write.
    if (_lclose(listingFile) == HFILE_ERROR) {
        cleanUpState = BANK_CLOSED_MEMORY;
        return failWith("Unable to write to file! (E14)");
    }
    showListing();
    Ctl3dUnregister(hInstance);
    freeBank();
    return 0;
}

// Lumet has no window, menu, dialog or cursor of its own.
const ResourceTable programResources = {};
