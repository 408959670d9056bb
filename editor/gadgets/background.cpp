// The gadgets' plain face: the whole client area in the button face colour.
#include "gadgets/gadgets.h"

void paintGadgetBackground(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &client, face);
    DeleteObject(face);
    EndPaint(hwnd, &paint);
}
