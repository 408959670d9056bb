// UPLOADGAPDLG: the pause Dorvex makes between two patches of a bank, written to korvan.ini at once.
#include "shell/monitordlg.h"

#include "resources/resources.h"
#include "shell/state.h"

// The longest pause offered: a bank of 192 patches then takes about three minutes longer.
#define UPLOAD_GAP_MAX 1000

void runUploadGapDialog(HWND hwnd) {
    DialogBox(instanceHandle, MAKEINTRESOURCE(IDD_UPLOAD_GAP), hwnd, UPLOADGAPDLG);
}

BOOL UPLOADGAPDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        int gap = (int)GetPrivateProfileInt("configuration", "uploadgap", 0, SETTINGS_FILE);
        SetDlgItemInt(dialog, IDC_UPLOAD_GAP, gap < 0 ? 0 : gap, FALSE);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            BOOL translated = FALSE;
            UINT gap = GetDlgItemInt(dialog, IDC_UPLOAD_GAP, &translated, FALSE);
            if (!translated || gap > UPLOAD_GAP_MAX) {
                MessageBeep(MB_ICONHAND);
                MessageBox(dialog, "The gap must be a number of milliseconds from 0 to 1000.", PROGRAM_TITLE,
                           MB_ICONHAND | MB_OK);
                // The refused text is selected, so that what is typed next replaces it.
                SetFocus(GetDlgItem(dialog, IDC_UPLOAD_GAP));
                SendDlgItemMessage(dialog, IDC_UPLOAD_GAP, EM_SETSEL, 0, -1);
                return TRUE;
            }
            char text[16];
            wsprintf(text, "%u", gap);
            WritePrivateProfileString("configuration", "uploadgap", text, SETTINGS_FILE);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
