// MIDIINDLG, dialog 6: the choice of the MIDI input device, written to the settings file at once.
#include "midi/midiin.h"
#include "midi/midiout.h"
#include "resources/resources.h"
#include "shell/state.h"

// The Creative Labs MIDI input port is offered first when it is installed.
#define MM_CREATIVE_MIDIIN 202

static BOOL initDeviceList(HWND dialog) {
    UINT count = midiInGetNumDevs();
    if (count > DEVICE_TABLE_SIZE) count = DEVICE_TABLE_SIZE;
    int row = 0;
    int creativeRow = -1;
    for (UINT device = 0; device < count; ++device) {
        MIDIINCAPS caps;
        if (midiInGetDevCaps(device, &caps, sizeof caps) != MMSYSERR_NOERROR) continue;
        SendDlgItemMessage(dialog, IDC_MIDIIN_LIST, LB_ADDSTRING, 0, (LPARAM)caps.szPname);
        deviceTable[row] = caps.wPid;
        if (caps.wMid == MM_CREATIVE && caps.wPid == MM_CREATIVE_MIDIIN) creativeRow = row;
        ++row;
    }
    SendDlgItemMessage(dialog, IDC_MIDIIN_LIST, LB_SETCURSEL, creativeRow >= 0 ? creativeRow : 0, 0);
    return TRUE;
}

static void takeChosenDevice(HWND dialog) {
    int row = (int)SendDlgItemMessage(dialog, IDC_MIDIIN_LIST, LB_GETCURSEL, 0, 0);
    if (row != LB_ERR) {
        midiin = (short)deviceTable[row];
        char text[16];
        wsprintf(text, "%d", midiin);
        WritePrivateProfileString("configuration", "midiin", text, SETTINGS_FILE);
    }
    EndDialog(dialog, 0);
}

BOOL MIDIINDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return initDeviceList(dialog);
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == IDC_MIDIIN_LIST && HIWORD(wParam) == LBN_DBLCLK)) {
            takeChosenDevice(dialog);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
