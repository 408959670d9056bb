// MIDIINDLG, dialog 6: the choice of the MIDI input device, written to the settings file at once.
#include "midi/devicechoice.h"
#include "midi/midiin.h"
#include "resources/resources.h"

// The Creative Labs MIDI input port is offered first when it is installed.
#define MM_CREATIVE_MIDIIN 202

static BOOL readInputCaps(UINT device, WORD* manufacturer, WORD* product, char* name) {
    MIDIINCAPS caps;
    if (midiInGetDevCaps(device, &caps, sizeof caps) != MMSYSERR_NOERROR) return FALSE;
    *manufacturer = caps.wMid;
    *product = caps.wPid;
    lstrcpy(name, caps.szPname);
    return TRUE;
}

BOOL MIDIINDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return fillDeviceList(dialog, IDC_MIDIIN_LIST, midiInGetNumDevs(), readInputCaps, MM_CREATIVE_MIDIIN);
    case WM_COMMAND:
        return chooseDevice(dialog, wParam, IDC_MIDIIN_LIST, &midiin, "midiin");
    }
    return FALSE;
}
