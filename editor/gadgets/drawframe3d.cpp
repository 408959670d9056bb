// drawFrame3D: a raised, sunken or etched frame around a rectangle.
#include "gadgets/drawing.h"

// Draws either two overlapping outlines or a bevel in two strokes, with the sunken flag merely
// swapping the two pens beforehand.
void drawFrame3D(HDC dc, const RECT* rect, WORD flags) {
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN highlight = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN light = (flags & FRAME_SUNKEN) ? shadow : highlight;
    HPEN dark = (flags & FRAME_SUNKEN) ? highlight : shadow;
    HGDIOBJ previousPen = SelectObject(dc, light);
    if (flags & FRAME_ETCHED) {
        // The hollow brush keeps Rectangle from filling what the frame surrounds.
        HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
        Rectangle(dc, rect->left + 1, rect->top + 1, rect->right + 1, rect->bottom + 1);
        SelectObject(dc, dark);
        // Drawn second, so this outline wins where the two cross.
        Rectangle(dc, rect->left, rect->top, rect->right, rect->bottom);
        SelectObject(dc, previousBrush);
    } else {
        SelectObject(dc, dark);
        // The bevel lies on the right and bottom coordinates themselves: a rectangle from 0 to 10
        // covers pixels 0 to 10.
        MoveTo(dc, rect->left, rect->bottom);
        LineTo(dc, rect->right, rect->bottom);
        LineTo(dc, rect->right, rect->top);
        SelectObject(dc, light);
        // Continues from the top right corner, where the dark stroke ended.
        LineTo(dc, rect->left, rect->top);
        LineTo(dc, rect->left, rect->bottom);
    }
    SelectObject(dc, previousPen);
    DeleteObject(shadow);
    DeleteObject(highlight);
}
