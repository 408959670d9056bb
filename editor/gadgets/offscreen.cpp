// Off-screen painting: the gadgets that repaint on every mouse move compose the picture in a memory bitmap
// and copy it in one step, with no background erase, so they do not flicker.
#include "gadgets/gadgets.h"

void beginOffscreenPaint(HWND hwnd, OffscreenPaint* paint, RECT* client, HPEN firstPen) {
    paint->windowDC = BeginPaint(hwnd, &paint->paint);
    GetClientRect(hwnd, client);
    paint->dc = CreateCompatibleDC(paint->windowDC);
    paint->bitmap = CreateCompatibleBitmap(paint->windowDC, client->right - client->left, client->bottom - client->top);
    paint->previousBitmap = SelectObject(paint->dc, paint->bitmap);
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(paint->dc, client, face);
    DeleteObject(face);
    paint->font = createGadgetFont();
    paint->previousFont = SelectObject(paint->dc, paint->font);
    paint->previousPen = SelectObject(paint->dc, firstPen);
    paint->previousMode = SetBkMode(paint->dc, TRANSPARENT);
}

void endOffscreenPaint(HWND hwnd, OffscreenPaint* paint, const RECT* client) {
    BitBlt(paint->windowDC, client->left, client->top, client->right - client->left, client->bottom - client->top,
           paint->dc, client->left, client->top, SRCCOPY);
    SetBkMode(paint->dc, paint->previousMode);
    SelectObject(paint->dc, paint->previousPen);
    SelectObject(paint->dc, paint->previousFont);
    DeleteObject(paint->font);
    SelectObject(paint->dc, paint->previousBitmap);
    DeleteObject(paint->bitmap);
    DeleteDC(paint->dc);
    EndPaint(hwnd, &paint->paint);
}
