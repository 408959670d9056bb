// MIDIOUTDLG, dialog 5: the choice of the MIDI output device, written to the settings file at once.
#include "midi/devicechoice.h"
#include "midi/midiout.h"
#include "resources/resources.h"

// The Creative Labs MIDI output port is offered first when it is installed.
#define MM_CREATIVE_MIDIOUT 201

static BOOL readOutputCaps(UINT device, WORD* manufacturer, WORD* product, char* name) {
    MIDIOUTCAPS caps;
    if (midiOutGetDevCaps(device, &caps, sizeof caps) != MMSYSERR_NOERROR) return FALSE;
    *manufacturer = caps.wMid;
    *product = caps.wPid;
    lstrcpy(name, caps.szPname);
    return TRUE;
}

BOOL MIDIOUTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return fillDeviceList(dialog, IDC_MIDIOUT_LIST, midiOutGetNumDevs(), readOutputCaps, MM_CREATIVE_MIDIOUT);
    case WM_COMMAND:
        return chooseDevice(dialog, wParam, IDC_MIDIOUT_LIST, &midiout, "midiout");
    }
    return FALSE;
}
