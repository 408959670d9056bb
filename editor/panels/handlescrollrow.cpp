// handleScrollRow in its two members: a scroll-bar row moved by a line, a page or its thumb.
#include "panels/panel.h"

#include "patch/patch.h"
#include "shell/state.h"

// Line and page steps start from the thumb, not from the stored value, so a stored value outside
// the range moves from the nearer end. Only a drag in progress shows without writing.
static void scrollRow(HWND dialog, WPARAM wParam, const ScrollRow& row, int offset, HWND graph) {
    HWND bar = GetDlgItem(dialog, row.bar);
    int pos = GetScrollPos(bar, SB_CTL);
    int value;
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        if (pos == row.minimum) return;
        value = pos - 1;
        break;
    case SB_LINEDOWN:
        if (pos == row.maximum) return;
        value = pos + 1;
        break;
    case SB_PAGEUP:
        if (pos < row.minimum + row.page) pos = row.minimum + row.page;
        value = pos - row.page;
        break;
    case SB_PAGEDOWN:
        if (pos > row.maximum - row.page) pos = row.maximum - row.page;
        value = pos + row.page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        value = (short)HIWORD(wParam);
        break;
    default:
        return;
    }
    SetScrollPos(bar, SB_CTL, value, TRUE);
    char text[8];
    wsprintf(text, "%d", value);
    SetDlgItemText(dialog, row.label, text);
    if (LOWORD(wParam) == SB_THUMBTRACK) return;
    setParam(offset, (short)value);
    InvalidateRect(graph, NULL, TRUE);
}

void handleScrollRow(HWND dialog, WPARAM wParam, const ScrollRow& row) {
    scrollRow(dialog, wParam, row, row.offset, gadgetHandle[AEGRAPH_GADGET]);
}

void handleSourceScrollRow(HWND dialog, WPARAM wParam, const ScrollRow& row, int sourceOffset) {
    scrollRow(dialog, wParam, row, row.offset + sourceOffset, gadgetHandle[SSGRAPH_GADGET]);
}
