// What the six parameter panels share: their rows as tables, and opening, showing and closing by one rule.
#pragma once

#include "platform.h"

// A scroll-bar row: the bar, the label that shows its value, the parameter and its range.
struct ScrollRow {
    int bar;
    int label;
    int offset;
    int minimum;
    int maximum;
    int page;
};

// A list that holds a fixed name table: its position is the stored value.
struct ListRow {
    int list;
    int offset;
    const char* const* rows;
    int rowCount;
};

// A panel's rows of fixed lists and scroll bars (the plain member of handleScrollRow serves its bars).
struct PanelRows {
    const ListRow* lists;
    int listCount;
    const ScrollRow* bars;
    int barCount;
};
// The procedure of a panel that holds nothing but such rows: opening, moving, its bars, its lists,
// refresh and Close, by the panels' one rule. A panel without bars does not handle WM_HSCROLL.
BOOL runRowPanel(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, int panel, const PanelRows& rows);

// The panel procedures, in panel order.
BOOL NSVBDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL OK12DLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL MODSDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL MOD1DLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL MOD2DLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL GENEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The source that the Sampled Sources panel shows, or shows when it opens: SOURCE_1 or SOURCE_2.
int shownSourceOffset();

// Moves the panel to its remembered position, on top, keeping its size.
void placePanel(HWND dialog, int panel);
// Stores the panel's top-left screen corner as its remembered position (WM_MOVE).
void rememberPosition(HWND dialog, int panel);
// The Close command: position stored, check mark removed, panel destroyed, handle 0, button redrawn.
BOOL closePanel(HWND dialog, int panel);
// Redraws the panel's button in the Keyboard gadget (lit while the panel is open); nothing while
// the gadget has not made it.
void invalidatePanelButton(int panel);

// Selects the row at the position; a position without a row leaves the list without a selection.
void selectRow(HWND dialog, int list, int position);
// The row chosen in a list, or -1.
int chosenRow(HWND dialog, int list);

// Sets each bar's range; shows each row's stored value (label as stored, thumb inside the range).
// sourceOffset is added to every row's offset.
void setScrollRanges(HWND dialog, const ScrollRow* rows, int count);
void showScrollRows(HWND dialog, const ScrollRow* rows, int count, int sourceOffset);
// The row of the table whose bar sent a WM_HSCROLL, or 0.
const ScrollRow* findScrollRow(const ScrollRow* rows, int count, LPARAM bar);

// The shared scroll-bar routine: the plain member writes the row's offset and redraws the Auxiliary
// Envelope graph; the sampled-source member adds the source offset and redraws the Sampled Sources graph.
void handleScrollRow(HWND dialog, WPARAM wParam, const ScrollRow& row);
void handleSourceScrollRow(HWND dialog, WPARAM wParam, const ScrollRow& row, int sourceOffset);
