// BLENDDLG, dialog 21 "Blend": how far the working patch moves towards the chosen patch.
#include "bank/bank.h"
#include "design/design.h"
#include "resources/resources.h"
#include "shell/state.h"

// Shows the chosen patch's name and the current mix, and takes a new mix on OK. blendMix changes
// only when the field is accepted; the button's id becomes the dialog's result.
BOOL BLENDDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        char text[64];
        wsprintf(text, "With:%s", scanIndex.names[chosenIndex]);
        SetDlgItemText(dialog, IDC_BLEND_PATCH, text);
        SetDlgItemInt(dialog, IDC_BLEND_MIX, (UINT)blendMix, FALSE);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            int mix = readPercentField(dialog, IDC_BLEND_MIX, 0, "The mix must be a number from 0 to 100.");
            // -1 means the field was refused and the user told; the dialog stays open for another
            // try.
            if (mix < 0) return TRUE;
            blendMix = (short)mix;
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
