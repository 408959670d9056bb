// The panels' shared conventions: placing, remembering, closing, and showing lists and scroll-bar rows.
#include "panels/panel.h"

#include "patch/patch.h"
#include "shell/panelwindows.h"
#include "shell/state.h"

// A remembered position from which the caption cannot be reached gives way to the default one,
// which is remembered from then on.
void placePanel(HWND dialog, int panel) {
    RECT frame;
    GetWindowRect(dialog, &frame);
    OffsetRect(&frame, rememberedPosition[panel].x - frame.left, rememberedPosition[panel].y - frame.top);
    if (!positionReachable(&frame)) rememberedPosition[panel] = defaultPanelPosition[panel];
    SetWindowPos(dialog, HWND_TOP, rememberedPosition[panel].x, rememberedPosition[panel].y, 0, 0, SWP_NOSIZE);
}

// Moves before the panel's handle is kept are its creation's placement, not the user's.
void rememberPosition(HWND dialog, int panel) {
    if (panelHandle[panel] != dialog) return;
    RECT frame;
    GetWindowRect(dialog, &frame);
    rememberedPosition[panel].x = frame.left;
    rememberedPosition[panel].y = frame.top;
}

// InvalidateRect with no window would repaint every window of the program.
void invalidatePanelButton(int panel) {
    if (panelButtonHandle[panel]) InvalidateRect(panelButtonHandle[panel], NULL, FALSE);
}

BOOL closePanel(HWND dialog, int panel) {
    rememberPosition(dialog, panel);
    CheckMenuItem(GetMenu(mainWindow), panelCommand[panel], MF_BYCOMMAND | MF_UNCHECKED);
    DestroyWindow(dialog);
    panelHandle[panel] = 0;
    invalidatePanelButton(panel);
    return TRUE;
}

void fillList(HWND dialog, int list, const char* const* rows, int rowCount) {
    for (int row = 0; row < rowCount; ++row) SendDlgItemMessage(dialog, list, CB_ADDSTRING, 0, (LPARAM)rows[row]);
}

void selectRow(HWND dialog, int list, int position) {
    int count = (int)SendDlgItemMessage(dialog, list, CB_GETCOUNT, 0, 0);
    SendDlgItemMessage(dialog, list, CB_SETCURSEL, position >= 0 && position < count ? position : -1, 0);
}

int chosenRow(HWND dialog, int list) {
    LRESULT row = SendDlgItemMessage(dialog, list, CB_GETCURSEL, 0, 0);
    return row == CB_ERR ? -1 : (int)row;
}

void fillLists(HWND dialog, const ListRow* rows, int count) {
    for (int i = 0; i < count; ++i) fillList(dialog, rows[i].list, rows[i].rows, rows[i].rowCount);
}

void showLists(HWND dialog, const ListRow* rows, int count) {
    for (int i = 0; i < count; ++i) selectRow(dialog, rows[i].list, getParam(workingPatch, rows[i].offset));
}

BOOL takeListChoice(HWND dialog, const ListRow* rows, int count, WPARAM wParam) {
    for (int i = 0; i < count; ++i) {
        if (rows[i].list != LOWORD(wParam)) continue;
        int position = chosenRow(dialog, rows[i].list);
        if (HIWORD(wParam) == CBN_SELCHANGE && position >= 0) setParam(rows[i].offset, (short)position);
        return TRUE;
    }
    return FALSE;
}

void setScrollRanges(HWND dialog, const ScrollRow* rows, int count) {
    for (int i = 0; i < count; ++i)
        SetScrollRange(GetDlgItem(dialog, rows[i].bar), SB_CTL, rows[i].minimum, rows[i].maximum, FALSE);
}

// The bar clamps the thumb to its range; the label shows the value as stored.
void showScrollRows(HWND dialog, const ScrollRow* rows, int count, int sourceOffset) {
    for (int i = 0; i < count; ++i) {
        short value = getParam(workingPatch, rows[i].offset + sourceOffset);
        char text[8];
        wsprintf(text, "%d", value);
        SetDlgItemText(dialog, rows[i].label, text);
        SetScrollPos(GetDlgItem(dialog, rows[i].bar), SB_CTL, value, TRUE);
    }
}

const ScrollRow* findScrollRow(const ScrollRow* rows, int count, LPARAM bar) {
    int id = GetDlgCtrlID((HWND)bar);
    for (int i = 0; i < count; ++i)
        if (rows[i].bar == id) return &rows[i];
    return 0;
}
