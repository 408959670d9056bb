// The panels' shared conventions: placing, remembering, closing, and showing lists and scroll-bar rows.
#include "panels/panel.h"

#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/panelwindows.h"
#include "shell/state.h"

// A remembered position from which no part of the caption is on a screen (a changed display, a hand
// edit) gives way to the default one, which is remembered from then on.
void placePanel(HWND dialog, int panel) {
    RECT frame;
    GetWindowRect(dialog, &frame);
    OffsetRect(&frame, rememberedPosition[panel].x - frame.left, rememberedPosition[panel].y - frame.top);
    if (!IsCaptionOnScreen(&frame)) rememberedPosition[panel] = defaultPanelPosition[panel];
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

static void fillList(HWND dialog, int list, const char* const* rows, int rowCount) {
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

static void fillLists(HWND dialog, const ListRow* rows, int count) {
    for (int i = 0; i < count; ++i) fillList(dialog, rows[i].list, rows[i].rows, rows[i].rowCount);
}

static void showLists(HWND dialog, const ListRow* rows, int count) {
    for (int i = 0; i < count; ++i) selectRow(dialog, rows[i].list, getParam(workingPatch, rows[i].offset));
}

// A CBN_SELCHANGE writes the chosen position; FALSE when the command is not from a list of the table.
static BOOL takeListChoice(HWND dialog, const ListRow* rows, int count, WPARAM wParam) {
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

// Opening's last step, and the refresh.
static void showRows(HWND dialog, const PanelRows& rows) {
    showLists(dialog, rows.lists, rows.listCount);
    showScrollRows(dialog, rows.bars, rows.barCount, 0);
}

// Opening: every list filled, every bar's range set, then every value shown.
static void openRows(HWND dialog, const PanelRows& rows) {
    fillLists(dialog, rows.lists, rows.listCount);
    setScrollRanges(dialog, rows.bars, rows.barCount);
    showRows(dialog, rows);
}

static BOOL runRowCommand(HWND dialog, WPARAM wParam, int panel, const PanelRows& rows) {
    switch (LOWORD(wParam)) {
    case IDCANCEL:
        return closePanel(dialog, panel);
    case REFRESH_COMMAND:
        showRows(dialog, rows);
        return TRUE;
    }
    return takeListChoice(dialog, rows.lists, rows.listCount, wParam);
}

BOOL runRowPanel(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, int panel, const PanelRows& rows) {
    switch (message) {
    case WM_INITDIALOG:
        placePanel(dialog, panel);
        openRows(dialog, rows);
        return TRUE;
    case WM_MOVE:
        rememberPosition(dialog, panel);
        return FALSE;
    case WM_HSCROLL: {
        if (!rows.barCount) return FALSE;
        const ScrollRow* row = findScrollRow(rows.bars, rows.barCount, lParam);
        if (row) handleScrollRow(dialog, wParam, *row);
        return TRUE;
    }
    case WM_COMMAND:
        return runRowCommand(dialog, wParam, panel, rows);
    }
    return FALSE;
}
