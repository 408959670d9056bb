// Lumet, the bank lister: turns a CBK file into a text table of its patches and shows it in the text viewer.
#include <string.h>

#include "platform.h"

#include "common/patchrecord.h"
#include "common/utility.h"
#include "lister/listing.h"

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
// The whole listing, written at once: the title, the two header lines, a row for each record, the total.
#define LISTING_SIZE (LINE_SIZE * (MAX_PATCHES + 4))
static char listing[LISTING_SIZE];
static int listingLength;
static WORD cleanUpState;

// Shows the coded message, undoes what the clean-up state says and ends the run (exit code 1).
// A listing file that was already created is closed, not deleted.
static int failWith(const char* message) {
    showError(message, caption);
    switch (cleanUpState) {
    case BANK_OPEN:
        _lclose(bankFile);
        break;
    case BANK_OPEN_MEMORY:
        _lclose(bankFile);
        freeBankMemory(bankMemory);
        break;
    case BANK_CLOSED_MEMORY:
        freeBankMemory(bankMemory);
        break;
    case LISTING_OPEN_MEMORY:
        _lclose(listingFile);
        freeBankMemory(bankMemory);
        break;
    }
    Ctl3dUnregister(instance);
    return EXIT_AFTER_ERROR;
}

// Adds one line of the listing, its length without the terminating 0.
static void addLine(const char* text, int length) {
    memcpy(listing + listingLength, text, length);
    listingLength += length;
}

// Writes the listing: the count of its bytes that were written, all of them unless a write failed.
// A short write (a full disk) is continued; the next write then reports what stopped it.
static int writeListing() {
    int written = 0;
    while (written < listingLength) {
        UINT count = _lwrite(listingFile, listing + written, listingLength - written);
        if (count == (UINT)-1 || count == 0) break;
        written += (int)count;
    }
    return written;
}

// Starts the viewer on the listing file and deletes the file: 0, or -1 when the viewer could not be
// started or failed at once, and the listing is kept. The layer hands the viewer a name of its own for
// the listing, kept until the viewer has ended, so a viewer that reads late still finds it.
static int showListing() {
    OFSTRUCT info;
    wsprintf(line, "notepad.exe %s", bankPath);
    if (WinExec(line, SW_SHOWNORMAL) < 32) return -1;
    OpenFile(bankPath, &info, OF_DELETE);
    return 0;
}

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    if (refuseAnotherCopy(hPrevInstance, caption) != 0) return EXIT_ANOTHER_COPY;
    instance = hInstance;
    Ctl3dRegister(hInstance);
    Ctl3dAutoSubclass(hInstance);

    if (takeBankPath(lpCmdLine, bankPath) != 0) return failWith("Unable to open file! (E01)");
    if (bankPath[0] == 0) {
        switch (askForBank(bankPath, caption)) {
        case -1:
            return failWith("Unable to open file! (E01)");
        case 1:
            Ctl3dUnregister(hInstance);
            return EXIT_DONE;
        }
    }

    bankFile = _lopen(bankPath, OF_READ);
    if (bankFile == HFILE_ERROR) return failWith("Unable to open file! (E01)");
    cleanUpState = BANK_OPEN;

    bankSize = _llseek(bankFile, 0, FILE_END);
    if (bankSize == HFILE_ERROR) return failWith("Unable to open file! (E02)");
    if (const char* problem = bankSizeProblem(bankSize)) return failWith(problem);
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

    // Each error code stands for the lines it covers, as if each line were written on its own: the
    // first byte that was not written lies in the line whose write would have failed.
    addLine(line, titleLength);
    addLine(columnHeader, sizeof columnHeader - 1);
    int headerEnd = listingLength;
    addLine(ruleLine, sizeof ruleLine - 1);
    int ruleEnd = listingLength;
    fillSampleNames();
    for (int i = 0; i < bankSize / PATCH_SIZE; i++) {
        int rowLength = formatRow(bank + i * PATCH_SIZE, line);
        addLine(line, rowLength);
    }
    int rowsEnd = listingLength;
    int totalLength = wsprintf(line, "\r\n Total number of patches listed : %d\r\n", (int)(bankSize / PATCH_SIZE));
    addLine(line, totalLength);
    int written = writeListing();
    if (written < headerEnd) return failWith("Unable to write to file! (E11)");
    if (written < ruleEnd) return failWith("Unable to write to file! (E12)");
    if (written < rowsEnd) return failWith("Unable to write to file! (E13)");
    if (written < listingLength) return failWith("Unable to write to file! (E14)");

    // A close that fails may have lost the end of the listing: reported like a failed write.
    int closed = _lclose(listingFile);
    cleanUpState = BANK_CLOSED_MEMORY;
    if (closed == HFILE_ERROR) return failWith("Unable to write to file! (E14)");
    // A viewer that cannot show the listing leaves it where the message says.
    if (showListing() != 0) {
        static char message[PATH_SIZE + 64];
        wsprintf(message, "Unable to show the listing in %s! (E15)", bankPath);
        return failWith(message);
    }
    Ctl3dUnregister(hInstance);
    freeBankMemory(bankMemory);
    return EXIT_DONE;
}

// Lumet has no window, menu, dialog or cursor of its own.
const ResourceTable programResources = {};
