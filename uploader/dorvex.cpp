// Dorvex, the bank uploader: sends a whole CBK file to the configured MIDI output as one long message.
#include "platform.h"

#include <time.h>

#include "common/patchrecord.h"
#include "common/utility.h"
#include "uploader/bankcheck.h"
#include "uploader/upload.h"

#define BUSY_CURSOR 1
#define EDITOR_CLASS "ZantraKorvan"
#define NO_DEVICE (-1)
#define UPLOAD_GAP_MAX 1000  // milliseconds, as View, Upload Gap in the editor allows

// Clean-up state: what the error exit has to undo.
#define NOTHING_OPEN 0
#define BANK_OPEN 1
#define BANK_OPEN_MEMORY 2
#define BANK_CLOSED_MEMORY 11

static const char caption[] = "Zantra Dorvex";

static HINSTANCE instance;
static char bankPath[PATH_SIZE];
static HFILE bankFile;
static HGLOBAL bankMemory;
static unsigned char* bank;  // the bank's bytes, at the same time the data of the long message
static LONG bankSize;
static int configuredDevice;
static HMIDIOUT midiOut;  // NULL while no device is open
static MIDIHDR midiHeader;
static BOOL headerPrepared;
static HCURSOR busyCursor;
static HCURSOR previousCursor;
static WORD cleanUpState;

// A short pause between two looks at the device, so that waiting keeps the processor free.
static void pauseBriefly() {
    timespec pause = {0, 5 * 1000 * 1000};
    nanosleep(&pause, NULL);
}

// The device owns the block until it has sent all of it: the header is unprepared only then, and the
// device closed, so that the editor can open it again.
static void releaseDevice() {
    if (headerPrepared) {
        while (midiOutUnprepareHeader(midiOut, &midiHeader, sizeof midiHeader) == MIDIERR_STILLPLAYING) pauseBriefly();
        headerPrepared = FALSE;
    }
    if (midiOut != NULL) {
        midiOutClose(midiOut);
        midiOut = NULL;
    }
}

// The end of every run: the previous cursor back, the busy cursor destroyed, the 3-D look unregistered.
static void endRun() {
    SetCursor(previousCursor);
    DestroyCursor(busyCursor);
    Ctl3dUnregister(instance);
}

// Shows the coded message, undoes what the clean-up state says and ends the run (exit code 1).
static int failWith(const char* message) {
    showError(message, caption);
    releaseDevice();
    endRun();
    if (cleanUpState >= BANK_OPEN && cleanUpState < BANK_CLOSED_MEMORY) _lclose(bankFile);
    if (cleanUpState >= BANK_OPEN_MEMORY) freeBankMemory(bankMemory);
    return EXIT_AFTER_ERROR;
}

// The device whose capabilities report the configured product identifier; when several do, the last
// of them. NO_DEVICE when none does, or when a device's capabilities cannot be read (capsFailed).
static int findConfiguredDevice(UINT deviceCount, BOOL* capsFailed) {
    MIDIOUTCAPS caps;
    int found = NO_DEVICE;
    *capsFailed = FALSE;
    for (UINT device = 0; device < deviceCount; device++) {
        if (midiOutGetDevCaps(device, &caps, sizeof caps) != MMSYSERR_NOERROR) {
            *capsFailed = TRUE;
            return NO_DEVICE;
        }
        if (caps.wPid == configuredDevice) found = (int)device;
    }
    return found;
}

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    if (refuseAnotherCopy(hPrevInstance, caption) != 0) return EXIT_ANOTHER_COPY;
    instance = hInstance;
    busyCursor = LoadCursor(hInstance, MAKEINTRESOURCE(BUSY_CURSOR));
    previousCursor = SetCursor(busyCursor);
    Ctl3dRegister(hInstance);
    Ctl3dAutoSubclass(hInstance);

    if (takeBankPath(lpCmdLine, bankPath) != 0) return failWith("Unable to open file! (E01)");
    if (bankPath[0] == 0) {
        if (FindWindow(EDITOR_CLASS, NULL) != NULL)
            return failWith("Run Dorvex using 'Post Selected CBK' function within Korvan! (E17)");
        switch (askForBank(bankPath, caption)) {
        case -1:
            return failWith("Unable to open file! (E01)");
        case 1:
            endRun();
            return EXIT_DONE;
        }
    }
    SetCursor(busyCursor);

    bankFile = _lopen(bankPath, OF_READ);
    if (bankFile == HFILE_ERROR) return failWith("Unable to open file! (E01)");
    cleanUpState = BANK_OPEN;
    bankSize = _llseek(bankFile, 0, FILE_END);
    if (bankSize == HFILE_ERROR) return failWith("Unable to open file! (E02)");
    switch (checkBankSize(bankSize)) {
    case BANK_TOO_LONG:
        return failWith("File too long! (E03)");
    case BANK_SIZE_WEIRD:
        return failWith("File size weird! (E14)");
    case BANK_CORRUPTED:
        return failWith("CBK file seems corrupted! (E15)");
    }
    if (_llseek(bankFile, 0, FILE_BEGIN) != 0) return failWith("Unable to read file! (E04)");

    bankMemory = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bankSize);
    if (bankMemory == NULL) return failWith("Not enough memory! (E07)");
    bank = (unsigned char*)GlobalLock(bankMemory);
    cleanUpState = BANK_OPEN_MEMORY;
    if (bank == NULL) return failWith("Not enough memory! (E07)");

    configuredDevice = (int)GetPrivateProfileInt("configuration", "midiout", NO_DEVICE, "korvan.ini");

    UINT deviceCount = midiOutGetNumDevs();
    if (deviceCount == 0) return failWith("MIDI output device not found! (E08)");
    if (configuredDevice == NO_DEVICE) return failWith("Please use Korvan to configure MIDI output device! (E09)");

    BOOL capsFailed;
    int device = findConfiguredDevice(deviceCount, &capsFailed);
    if (capsFailed) return failWith("Not enough memory! (E10)");
    if (device != NO_DEVICE && midiOutOpen(&midiOut, (UINT)device, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        midiOut = NULL;
        if (FindWindow(EDITOR_CLASS, NULL) != NULL)
            return failWith("Run Dorvex using 'Post Selected CBK' function within Korvan! (E16)");
        return failWith("Unable to open MIDI output device! (E11)");
    }
    if (midiOut == NULL) return failWith("Unable to open MIDI output device! (E12)");

    midiHeader.lpData = (LPSTR)bank;
    midiHeader.dwBufferLength = (DWORD)bankSize;
    midiHeader.dwFlags = 0;
    if (midiOutPrepareHeader(midiOut, &midiHeader, sizeof midiHeader) != MMSYSERR_NOERROR)
        return failWith("Not enough memory! (E13)");
    headerPrepared = TRUE;

    UINT bytesRead = _lread(bankFile, bank, bankSize);
    if (bytesRead == (UINT)-1) return failWith("Unable to read file! (E05)");
    if (bytesRead < (UINT)bankSize) return failWith("Unable to read file! (E06)");
    _lclose(bankFile);
    cleanUpState = BANK_CLOSED_MEMORY;

    if (checkFirstRecord(bank, bankSize) != BANK_ACCEPTED) return failWith("CBK file seems corrupted! (E15)");

    // The whole bank as it is stored, its records back to back in their order; with a gap set in the
    // editor's settings, that pause between two records, within what the editor's dialog allows. A record
    // the device failed to carry is E18.
    int gap = (int)GetPrivateProfileInt("configuration", "uploadgap", 0, "korvan.ini");
    if (gap < 0) gap = 0;
    if (gap > UPLOAD_GAP_MAX) gap = UPLOAD_GAP_MAX;
    int sent = 0;
    int upload = uploadBank(instance, midiOut, bank, bankSize, gap, &sent);
    if (upload == UPLOAD_FAILED) return failWith("Unable to post! (E18)");
    if (upload == UPLOAD_CANCELLED) {
        char message[96];
        wsprintf(message, "Upload cancelled after %d of %d patches. (E19)", sent, (int)(bankSize / PATCH_SIZE));
        return failWith(message);
    }
    releaseDevice();

    endRun();
    freeBankMemory(bankMemory);
    return EXIT_DONE;
}
