// DEGREEDLG, dialog 20 "Mutation Degree": the degree of a mutation, written to the settings at once.
#include "design/design.h"
#include "resources/resources.h"
#include "shell/state.h"

// Loads the design settings before the dialog opens, because its field is filled from
// mutationDegree. The settings file is read only once a run, so OK updates both the variable and
// the file.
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
            int degree = readPercentField(dialog, IDC_DEGREE, 1, "The degree must be a number from 1 to 100.");
            // A refused entry, such as 0 or 101, changes neither and keeps the dialog open.
            if (degree < 0) return TRUE;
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
