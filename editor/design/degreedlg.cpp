// DEGREEDLG, dialog 20 "Mutation Degree": the degree of a mutation, written to the settings at once.
#include "design/design.h"
#include "resources/resources.h"
#include "shell/state.h"

void runMutationDegreeDialog(HWND hwnd) {
    loadDesignSettings();
    DialogBox(instanceHandle, MAKEINTRESOURCE(IDD_MUTATION_DEGREE), hwnd, DEGREEDLG);
}

BOOL DEGREEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemInt(dialog, IDC_DEGREE, (UINT)mutationDegree, FALSE);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            BOOL translated = FALSE;
            UINT degree = GetDlgItemInt(dialog, IDC_DEGREE, &translated, FALSE);
            if (!translated || degree < 1 || degree > 100) {
                MessageBeep(MB_ICONHAND);
                MessageBox(dialog, "The degree must be a number from 1 to 100.", PROGRAM_TITLE, MB_ICONHAND | MB_OK);
                return TRUE;
            }
            mutationDegree = (short)degree;
            writeDesignSetting("degree", (long)degree);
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
