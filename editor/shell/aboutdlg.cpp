// ABOUTDLG, the About box (dialog 12): the program's name and version.
#include "resources/resources.h"
#include "shell/state.h"
#include "shell/tools.h"

// Shows the About box modally: DialogBox returns only after ABOUTDLG has ended the dialog, so the
// procedure instance is freed after its last use.
void runAboutBox(HWND hwnd) {
    DLGPROC procedure = MakeProcInstance(ABOUTDLG, instanceHandle);
    DialogBox(instanceHandle, MAKEINTRESOURCE(IDD_ABOUT), hwnd, procedure);
    FreeProcInstance(procedure);
}

BOOL ABOUTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemText(dialog, IDC_ABOUT_NAME, "Zantra Korvan");
        SetDlgItemText(dialog, IDC_ABOUT_VERSION, "Version 1.01");
        return TRUE;
    case WM_COMMAND:
        // Esc arrives as IDCANCEL, so it closes the box like OK.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    }
    // FALSE leaves the message to the dialog's default handling.
    return FALSE;
}
