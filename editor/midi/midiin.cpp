// The MIDI input device: opening it with the chosen product, closing it, and the thru to the output.
#include "midi/midiin.h"

#include "midi/midiout.h"
#include "midi/monitor.h"
#include "control/control.h"
#include "resources/resources.h"
#include "shell/state.h"

HMIDIIN midiInHandle;
short midiin = -1;

int openMidiInput(HWND callbackWindow) {
    UINT count = midiInGetNumDevs();
    if (count == 0) return -1;
    if (midiin == -1) DialogBox(instanceHandle, MAKEINTRESOURCE(IDD_MIDIIN), callbackWindow, MIDIINDLG);
    for (UINT device = 0; device < count; ++device) {
        MIDIINCAPS caps;
        if (midiInGetDevCaps(device, &caps, sizeof caps) != MMSYSERR_NOERROR) return -1;
        if (caps.wPid != (WORD)midiin) continue;
        if (midiInOpen(&midiInHandle, device, (uintptr_t)callbackWindow, 0, CALLBACK_WINDOW) == MMSYSERR_NOERROR) {
            midiInStart(midiInHandle);
            return 0;
        }
        MessageBeep(MB_ICONHAND);
        midiInHandle = 0;
        midiin = -1;
        return -1;
    }
    // An absent device keeps its choice: it is used again once it is back.
    return -1;
}

void closeMidiInput() {
    if (!midiInHandle) return;
    midiInStop(midiInHandle);
    midiInReset(midiInHandle);
    midiInClose(midiInHandle);
    midiInHandle = 0;
}

// Channel messages move to the destination channel, taken afresh for each, so that a load moves the thru
// at once; program changes stay behind, so the keyboard cannot switch away from the patch. System messages
// (F0 to FF) carry no channel: rewriting their low bits would turn a clock into a system-exclusive start or
// a song position, so they pass unchanged.
void passMidiThru(DWORD message) {
    BYTE status = (BYTE)(message & 0xFF);
    monitorShortMessage(MONITOR_IN, message);
    // A controller mapped to a parameter (or being learned) sets it and goes no further.
    if (takeControllerMessage(message)) return;
    if ((status & 0xF0) == 0xC0) return;
    if (status < 0xF0) message = (message & ~(DWORD)0x0F) | (DWORD)destinationChannel();
    sendShortMessage(message);
}

void configureMidi(HWND staffWindow) {
    closeMidiInput();
    closeMidiOutput();
    short previousIn = midiin;
    short previousOut = midiout;
    midiin = -1;
    midiout = -1;
    openMidiInput(staffWindow);
    openMidiOutput(staffWindow);
    if (midiin == -1) {
        midiin = previousIn;
        openMidiInput(staffWindow);
    }
    if (midiout == -1) {
        midiout = previousOut;
        openMidiOutput(staffWindow);
    }
}
