// SELSOUNDDLG and SELSOUN2DLG, dialog 3 "Load Patch": the choice of a patch of the scanned bank.
#include "bank/bank.h"
#include "resources/resources.h"
#include "shell/state.h"

// Lets the user pick one patch of the scanned bank from a modal list. Both dialog procedures fill
// the list from scanIndex and share one command handler, differing only in the row highlighted
// first. The result leaves through chosenIndex, which is set before EndDialog on OK, double-click
// and cancel alike, because scanBank reads it after the dialog closes and ignores the dialog's
// return value.
static int highlightedPatch(HWND dialog) {
    return (int)SendDlgItemMessage(dialog, IDC_PATCH_LIST, LB_GETCURSEL, 0, 0);
}

// The row is used directly as the record's index, so the list must stay in bank order. LB_ERR is
// -1 and would read before the array.
static void showPresetNumber(HWND dialog) {
    int row = highlightedPatch(dialog);
    if (row == LB_ERR)
        SetDlgItemText(dialog, IDC_PATCH_NUMBER, "");
    else
        SetDlgItemInt(dialog, IDC_PATCH_NUMBER, scanIndex.presetNumbers[row] + base, FALSE);
}

static void showBase(HWND dialog) { SetDlgItemText(dialog, IDC_BASE_BUTTON, base ? "Base = 1" : "Base = 0"); }

static BOOL initPatchList(HWND dialog, int highlight) {
    SendDlgItemMessage(dialog, IDC_PATCH_LIST, LB_SETCOLUMNWIDTH, 101, 0);
    for (int k = 0; k <= scanIndex.lastIndex; ++k)
        SendDlgItemMessage(dialog, IDC_PATCH_LIST, LB_ADDSTRING, 0, (LPARAM)scanIndex.names[k]);
    // A remembered selection past the end (the bank lost records on disk) highlights the first patch.
    if (highlight < 0 || highlight > scanIndex.lastIndex) highlight = 0;
    SendDlgItemMessage(dialog, IDC_PATCH_LIST, LB_SETCURSEL, highlight, 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the first number is filled in here.
    showPresetNumber(dialog);
    showBase(dialog);
    return TRUE;
}

// OK without a highlighted row counts as a cancel; rememberedSelection then keeps its earlier
// value.
static void choosePatch(HWND dialog) {
    int row = highlightedPatch(dialog);
    if (row == LB_ERR || row > scanIndex.lastIndex) {
        chosenIndex = CANCELLED_INDEX;
    } else {
        chosenIndex = (short)row;
        rememberedSelection = (short)row;
    }
    EndDialog(dialog, 0);
}

// Only the display shifts: preset 0 reads as 1 with base 1, while presetNumbers stays unchanged.
static void toggleBase(HWND dialog) {
    base = base == 0 ? 1 : 0;
    showBase(dialog);
    showPresetNumber(dialog);
    if (panelHandle[LINKS_PANEL]) SendMessage(panelHandle[LINKS_PANEL], WM_COMMAND, REFRESH_COMMAND, 0);
}

static BOOL patchSelectionCommand(HWND dialog, WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case IDC_PATCH_LIST:
        if (HIWORD(wParam) == LBN_SELCHANGE) showPresetNumber(dialog);
        else if (HIWORD(wParam) == LBN_DBLCLK) choosePatch(dialog);
        return TRUE;
    case IDOK:
        choosePatch(dialog);
        return TRUE;
    // CANCELLED_INDEX makes scanBank return before it touches the working patch.
    case IDCANCEL:
        chosenIndex = CANCELLED_INDEX;
        EndDialog(dialog, 0);
        return TRUE;
    case IDC_BASE_BUTTON:
        toggleBase(dialog);
        return TRUE;
    }
    return FALSE;
}

BOOL SELSOUNDDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return initPatchList(dialog, 0);
    case WM_COMMAND:
        return patchSelectionCommand(dialog, wParam);
    }
    return FALSE;
}

BOOL SELSOUN2DLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return initPatchList(dialog, rememberedSelection);
    case WM_COMMAND:
        return patchSelectionCommand(dialog, wParam);
    }
    return FALSE;
}
