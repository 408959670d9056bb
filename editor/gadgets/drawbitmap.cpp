// drawBitmap: a whole bitmap copied to a point of a device context.
#include "gadgets/drawing.h"

void drawBitmap(HDC dc, HBITMAP bitmap, short x, short y) {
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BITMAP size;
    GetObject(bitmap, sizeof size, &size);
    BitBlt(dc, x, y, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
}
