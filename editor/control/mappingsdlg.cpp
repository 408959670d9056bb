// MAPPINGSDLG, dialog 25 "Controller Mappings": every mapping as controller, channel and parameter; Remove
// takes the selected one away at once (and from the settings file).
#include "control/control.h"
#include "resources/resources.h"

// Fills the dialog's list from controllerMappings and deletes from that table by list row. The
// list is emptied and refilled in table order at opening and after each removal, so a row number
// doubles as the index that removeMapping takes.
static void listMappings(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_MAPPING_LIST);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < mappingCount; ++i) {
        char text[96];
        describeMapping(&controllerMappings[i], text);
        SendMessage(list, LB_ADDSTRING, 0, (LPARAM)text);
    }
    EnableWindow(GetDlgItem(dialog, IDC_MAPPING_REMOVE), mappingCount > 0);
}

static void removeSelectedMapping(HWND dialog) {
    int row = (int)SendDlgItemMessage(dialog, IDC_MAPPING_LIST, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives LB_ERR, -1, when no row is selected; that must not reach removeMapping as
    // an index.
    if (row < 0) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    removeMapping(row);
    listMappings(dialog);
    // The refill dropped the selection. Of five mappings, removing row 2 selects the new row 2;
    // removing row 4 leaves a count of 4, so row 3 is selected.
    if (mappingCount > 0)
        SendDlgItemMessage(dialog, IDC_MAPPING_LIST, LB_SETCURSEL, row < mappingCount ? row : mappingCount - 1, 0);
}

BOOL MAPPINGSDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        listMappings(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_MAPPING_REMOVE:
            removeSelectedMapping(dialog);
            return TRUE;
        case IDOK:
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
