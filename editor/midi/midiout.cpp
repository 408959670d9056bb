// The MIDI output device, the transmission of the working patch, the program change and the notes.
#include "midi/midiout.h"
#include "midi/monitor.h"

#include <atomic>
#include <cstring>

#include "common/patchrecord.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/state.h"

HMIDIOUT midiOutHandle;
short midiout = -1;
short testChannel = 1;
unsigned char keyVelocity = 127;
WORD deviceTable[DEVICE_TABLE_SIZE];

static HGLOBAL transmissionBlock;
static unsigned char* transmissionBuffer;
static MIDIHDR midiHeader;
static int headerPrepared;
// Set when the driver took the buffer and has not yet been seen to give it back.
static int transmissionPending;
// Set once a failed transmission has been reported: the output is told about once per opening, not
// at every edit.
static int failureReported;

// A patch takes 85 ms on the wire; a driver that has not given the buffer back after this is reset.
#define TRANSMISSION_TIMEOUT_MS 2000

int allocateTransmissionBuffer() {
    transmissionBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, PATCH_SIZE);
    if (!transmissionBlock) return -1;
    transmissionBuffer = (unsigned char*)GlobalLock(transmissionBlock);
    if (!transmissionBuffer) {
        GlobalFree(transmissionBlock);
        transmissionBlock = 0;
        return -1;
    }
    memset(&midiHeader, 0, sizeof midiHeader);
    midiHeader.lpData = (LPSTR)transmissionBuffer;
    midiHeader.dwBufferLength = PATCH_SIZE;
    return 0;
}

// A device that could not carry what was sent (a write error on its port): one message.
static void reportFailedTransmission() {
    if (failureReported) return;
    failureReported = 1;
    MessageBeep(MB_ICONHAND);
    MessageBox(NULL, "Unable to send to MIDI output device! Changes will not be heard!", PROGRAM_TITLE,
               MB_ICONEXCLAMATION);
}

// The driver owns the buffer until it sets the done flag; wait for that before touching the buffer.
// The wait ends as the flag is set, so the next patch follows the end of the one before at once.
static void waitForTransmission() {
    if (!transmissionPending) return;
    if (midiOutWaitHeader(midiOutHandle, &midiHeader, TRANSMISSION_TIMEOUT_MS) == MIDIERR_STILLPLAYING)
        midiOutReset(midiOutHandle);
    transmissionPending = 0;
    if (std::atomic_ref<DWORD>(midiHeader.dwFlags).load() & MHDR_FAILED) reportFailedTransmission();
}

static void prepareHeader() {
    if (transmissionBuffer && !headerPrepared)
        headerPrepared = midiOutPrepareHeader(midiOutHandle, &midiHeader, sizeof midiHeader) == MMSYSERR_NOERROR;
}

static void unprepareHeader() {
    waitForTransmission();
    if (headerPrepared) midiOutUnprepareHeader(midiOutHandle, &midiHeader, sizeof midiHeader);
    headerPrepared = 0;
}

void freeTransmissionBuffer() {
    if (!transmissionBlock) return;
    unprepareHeader();
    GlobalUnlock(transmissionBlock);
    GlobalFree(transmissionBlock);
    transmissionBlock = 0;
    transmissionBuffer = 0;
}

int openMidiOutput(HWND callbackWindow) {
    UINT count = midiOutGetNumDevs();
    if (count == 0) {
        MessageBox(NULL, "MIDI output device not found! Korvan will not be functional!", PROGRAM_TITLE,
                   MB_ICONEXCLAMATION);
        return -1;
    }
    if (midiout == -1) DialogBox(instanceHandle, MAKEINTRESOURCE(IDD_MIDIOUT), callbackWindow, MIDIOUTDLG);
    for (UINT device = 0; midiout != -1 && device < count; ++device) {
        MIDIOUTCAPS caps;
        if (midiOutGetDevCaps(device, &caps, sizeof caps) != MMSYSERR_NOERROR) return -1;
        if (caps.wPid != (WORD)midiout) continue;
        if (midiOutOpen(&midiOutHandle, device, (uintptr_t)callbackWindow, 0, CALLBACK_WINDOW) ==
            MMSYSERR_NOERROR) {
            // Prepared at every opening, so the patch goes out after any reopening of the output.
            prepareHeader();
            failureReported = 0;
            return 0;
        }
        MessageBeep(MB_ICONHAND);
        MessageBox(NULL, "Unable to open MIDI output device! Korvan will not be functional!", PROGRAM_TITLE,
                   MB_ICONEXCLAMATION);
        midiOutHandle = 0;
        midiout = -1;
        return -1;
    }
    if (!midiOutHandle) midiout = -1;
    return -1;
}

void closeMidiOutput() {
    if (!midiOutHandle) return;
    unprepareHeader();
    while (midiOutClose(midiOutHandle) != MMSYSERR_NOERROR) {
        if (MessageBox(NULL, "MIDI output device won't close!. Try again?", PROGRAM_TITLE,
                       MB_ICONQUESTION | MB_YESNO) != IDYES) {
            midiOutReset(midiOutHandle);
            midiOutClose(midiOutHandle);
            break;
        }
    }
    midiOutHandle = 0;
}

// Set while the working patch waits for the patch on the wire to be done.
static int patchWaiting;

void sendPatch() { sendRecord(workingPatch); }

void sendPatchWhenFree() {
    if (transmissionPending && !(std::atomic_ref<DWORD>(midiHeader.dwFlags).load() & MHDR_DONE)) {
        patchWaiting = 1;
        return;
    }
    sendPatch();
}

void patchTransmitted() {
    if (patchWaiting) sendPatch();
}

void restoreSynthesiser() {
    memcpy(workingPatch, referencePatch, PATCH_SIZE);
    sendPatch();
}

void sendRecord(const unsigned char* record) {
    // Whatever goes now is newer than a waiting patch.
    patchWaiting = 0;
    waitForTransmission();
    if (!transmissionBuffer) return;
    memcpy(transmissionBuffer, record, PATCH_SIZE);
    std::atomic_ref<DWORD>(midiHeader.dwFlags).fetch_and(~(DWORD)MHDR_DONE);
    transmissionPending = midiOutLongMsg(midiOutHandle, &midiHeader, sizeof midiHeader) == MMSYSERR_NOERROR;
    if (transmissionPending) monitorLongMessage(MONITOR_OUT, transmissionBuffer, PATCH_SIZE);
}

// A test channel beyond 15 from a hand-edited settings file keeps its low four bits, so it never
// turns a channel message into a message of another kind.
int destinationChannel() {
    WORD preset = (WORD)getParam(workingPatch, PRESET_OFFSET);
    return preset >= 128 ? 9 : testChannel & 0x0F;
}

// A channel message must not cut into a patch still on its way: it waits until the patch is out.
void sendShortMessage(DWORD message) {
    waitForTransmission();
    MMRESULT result = midiOutShortMsg(midiOutHandle, message);
    if (result == MMSYSERR_ERROR) reportFailedTransmission();
    if (result == MMSYSERR_NOERROR) monitorShortMessage(MONITOR_OUT, message);
}

static DWORD packMessage(int status, int first, int second) {
    return (DWORD)(status & 0xFF) | ((DWORD)(first & 0xFF) << 8) | ((DWORD)(second & 0xFF) << 16);
}

void sendProgram() {
    WORD preset = (WORD)getParam(workingPatch, PRESET_OFFSET);
    if (preset >= 128) {
        sendShortMessage(packMessage(0xC9, preset - 128, 0));
        sendShortMessage(packMessage(0xB9, 7, 127));
    } else {
        sendShortMessage(packMessage(0xC0 + destinationChannel(), preset, 0));
        sendShortMessage(packMessage(0xB0 + destinationChannel(), 7, 127));
    }
}

void noteOn(short note) { sendShortMessage(packMessage(0x90 + destinationChannel(), note, keyVelocity)); }

void noteOff(short note) { sendShortMessage(packMessage(0x80 + destinationChannel(), note, 0)); }
