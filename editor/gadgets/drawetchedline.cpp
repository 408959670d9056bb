// drawEtchedLine: a two-pixel groove or ridge in the button shadow and highlight colours.
#include "gadgets/drawing.h"

// Draws two parallel one-pixel lines, the second offset by one pixel across their direction, and
// lets the groove flag decide only which colour comes first.
void drawEtchedLine(HDC dc, short x, short y, short length, WORD flags) {
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN highlight = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN first = (flags & ETCHED_GROOVE) ? shadow : highlight;
    HPEN second = (flags & ETCHED_GROOVE) ? highlight : shadow;
    HGDIOBJ previous = SelectObject(dc, first);
    if (flags & ETCHED_VERTICAL) {
        MoveTo(dc, x, y);
        // LineTo leaves out its end point: from y 10 with length 5, rows 10 to 14 are drawn.
        LineTo(dc, x, y + length);
        SelectObject(dc, second);
        MoveTo(dc, x + 1, y);
        LineTo(dc, x + 1, y + length);
    } else {
        MoveTo(dc, x, y);
        LineTo(dc, x + length, y);
        SelectObject(dc, second);
        MoveTo(dc, x, y + 1);
        LineTo(dc, x + length, y + 1);
    }
    // The pens must be out of the device context before they are deleted.
    SelectObject(dc, previous);
    DeleteObject(shadow);
    DeleteObject(highlight);
}
