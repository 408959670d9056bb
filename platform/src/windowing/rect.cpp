// Rectangle helpers: right and bottom edges are exclusive, as everywhere in GDI.
#include <algorithm>

#include "platform.h"

// Fills, moves, tests and intersects rectangles owned by the caller, keeping no state. A null
// pointer makes the writing functions return FALSE, and the tests take it for an empty rectangle
// that holds no point.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) {
    return SetRect(rect, 0, 0, 0, 0);
}

// The width grows by twice dx: 10..20 with dx 3 becomes 7..23. Negative values shrink.
BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left -= dx;
    rect->top -= dy;
    rect->right += dx;
    rect->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left += dx;
    rect->top += dy;
    rect->right += dx;
    rect->bottom += dy;
    return TRUE;
}

BOOL IsRectEmpty(LPCRECT rect) {
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL PtInRect(LPCRECT rect, POINT point) {
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL IntersectRect(LPRECT dest, LPCRECT a, LPCRECT b) {
    if (!dest || !a || !b) return FALSE;
    // Built apart from dest, so dest may be a or b. Spans 0..10 and 10..20 give 10..10, which is
    // empty.
    RECT result{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&result)) {
        SetRectEmpty(dest);
        return FALSE;
    }
    *dest = result;
    return TRUE;
}

