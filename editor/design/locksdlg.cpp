// LOCKSDLG, dialog 23 "Locked Sections": the sections that mutations, blends and variants leave alone,
// written to the settings at once.
#include "design/design.h"
#include "resources/resources.h"
#include "shell/state.h"

// The design settings are loaded before the modal box opens, because its procedure ticks the boxes
// from lockedSections as it starts. OK packs the boxes back into that mask and stores it; Cancel
// leaves both untouched.
void runLockedSectionsDialog(HWND hwnd) {
    loadDesignSettings();
    DialogBox(instanceHandle, MAKEINTRESOURCE(IDD_LOCKED_SECTIONS), hwnd, LOCKSDLG);
}

BOOL LOCKSDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        // Bit n of the mask belongs to box n, so a mask of 5 ticks boxes 0 and 2.
        for (int section = 0; section < LOCK_COUNT; ++section)
            CheckDlgButton(dialog, IDC_LOCK(section), lockedSections >> section & 1);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            // Starts from zero, so a cleared box unlocks its section.
            unsigned locks = 0;
            for (int section = 0; section < LOCK_COUNT; ++section)
                if (IsDlgButtonChecked(dialog, IDC_LOCK(section))) locks |= 1u << section;
            lockedSections = locks;
            writeDesignSetting("locks", (long)locks);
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
