// The device choice dialogs' list of devices and the choice written to the settings file at once.
#include "midi/devicechoice.h"

#include "midi/midiout.h"
#include "shell/state.h"

// Fills a choice dialog's list and deviceTable row by row, so that on OK the selected row's index
// finds the product to store and write to the settings.
BOOL fillDeviceList(HWND dialog, int listId, UINT count, DeviceCapsReader readCaps, WORD creativeProduct) {
    if (count > DEVICE_TABLE_SIZE) count = DEVICE_TABLE_SIZE;
    int row = 0;
    int creativeRow = -1;
    for (UINT device = 0; device < count; ++device) {
        WORD manufacturer, product;
        char name[MAXPNAMELEN];
        if (!readCaps(device, &manufacturer, &product, name)) continue;
        SendDlgItemMessage(dialog, listId, LB_ADDSTRING, 0, (LPARAM)name);
        // An unreadable device takes no row: with device 0 skipped, device 1 is row 0. The match
        // holds only while the list box keeps insertion order, unsorted.
        deviceTable[row] = product;
        if (manufacturer == MM_CREATIVE && product == creativeProduct) creativeRow = row;
        ++row;
    }
    SendDlgItemMessage(dialog, listId, LB_SETCURSEL, creativeRow >= 0 ? creativeRow : 0, 0);
    return TRUE;
}

static void takeChosenDevice(HWND dialog, int listId, short* choice, LPCSTR key) {
    int row = (int)SendDlgItemMessage(dialog, listId, LB_GETCURSEL, 0, 0);
    // With no row selected, as in an empty list, choice and settings stay unchanged.
    if (row != LB_ERR) {
        *choice = (short)deviceTable[row];
        char text[16];
        // A product above 32767 is written negative, 40000 as -25536; opening a device casts it
        // back to WORD.
        wsprintf(text, "%d", *choice);
        WritePrivateProfileString("configuration", key, text, SETTINGS_FILE);
    }
    EndDialog(dialog, 0);
}

BOOL chooseDevice(HWND dialog, WPARAM wParam, int listId, short* choice, LPCSTR key) {
    if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == listId && HIWORD(wParam) == LBN_DBLCLK)) {
        takeChosenDevice(dialog, listId, choice, key);
        return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}
