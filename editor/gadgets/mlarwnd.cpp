// MLARWND, the Joystick gadget: held with the left button, the stick sends its horizontal position as pitch
// bend and its vertical position as controller 1 (up) or 2 (down); released, both go back to rest.
#include "gadgets/gadgets.h"
#include "midi/midiout.h"

// Turns the stick's client position into MIDI messages around a rest point at (25, 25). A press
// captures the mouse, starts currentNote and sends the position at once; moves send it again while
// held is set. The release sends the rest values and the note-off. It clears held before
// ReleaseCapture, so the WM_CAPTURECHANGED which that call brings does not release a second time.
static RECT clientRect;     // as the last paint read it; clamps the stick
static POINT stickPosition;
static BOOL held;

// Packs a short message with the status in the lowest byte: 0xE0, 0x00, 0x40 becomes 0x4000E0.
static DWORD packMessage(int status, int first, int second) {
    return (DWORD)(status & 0xFF) | ((DWORD)(first & 0xFF) << 8) | ((DWORD)(second & 0xFF) << 16);
}

static void sendJoystickPosition() {
    int n = destinationChannel();
    // The middle is sent apart because the scaling misses it: 25 * 16383 / 50 truncates to 8191,
    // while a centred bend is 8192, sent as 0x00, 0x40.
    if (stickPosition.x == 25) {
        sendShortMessage(packMessage(0xE0 + n, 0x00, 0x40));
    } else {
        long v = ((long)stickPosition.x * 16383) / 50;
        // The 14-bit value goes out low seven bits first: x = 10 gives 3276, sent as 76 and 25.
        sendShortMessage(packMessage(0xE0 + n, v & 0x7F, (v >> 7) & 0x7F));
    }
    short y = (short)stickPosition.y;
    if (y < 25) {
        // Row 24 gives 127 / 25 = 5 and row 0 gives the full 127.
        short d = (short)(((25 - y) * 127) / 25);
        sendShortMessage(packMessage(0xB0 + n, 1, d));
        // The opposite controller is zeroed each time, so a stick that crosses the middle leaves
        // no old value standing.
        sendShortMessage(packMessage(0xB0 + n, 2, 0));
    } else if (y == 25) {
        sendShortMessage(packMessage(0xB0 + n, 1, 0));
        sendShortMessage(packMessage(0xB0 + n, 2, 0));
    } else {
        // 3302 is 26 * 127, so the count starts one row below the middle: row 26 gives 0 and row
        // 51 gives 127.
        short d = (short)((127 * y - 3302) / 25);
        sendShortMessage(packMessage(0xB0 + n, 2, d));
        sendShortMessage(packMessage(0xB0 + n, 1, 0));
    }
}

static void resetJoystickControllers() {
    int n = destinationChannel();
    sendShortMessage(packMessage(0xB0 + n, 1, 0));
    sendShortMessage(packMessage(0xB0 + n, 2, 0));
    sendShortMessage(packMessage(0xE0 + n, 0x00, 0x40));
}

static void moveStick(HWND hwnd, LPARAM lParam) {
    stickPosition.x = GET_X_LPARAM(lParam);
    stickPosition.y = GET_Y_LPARAM(lParam);
    // A captured pointer may be far outside the window. The limits include right and bottom
    // themselves, one past the last pixel.
    if (stickPosition.x > clientRect.right) stickPosition.x = clientRect.right;
    if (stickPosition.x < clientRect.left) stickPosition.x = clientRect.left;
    if (stickPosition.y > clientRect.bottom) stickPosition.y = clientRect.bottom;
    if (stickPosition.y < clientRect.top) stickPosition.y = clientRect.top;
    sendJoystickPosition();
    InvalidateRect(hwnd, NULL, TRUE);
}

static void pressStick(HWND hwnd, LPARAM lParam) {
    SetCapture(hwnd);
    held = TRUE;
    noteOn(currentNote);
    moveStick(hwnd, lParam);
}

static void releaseStick(HWND hwnd) {
    held = FALSE;
    resetJoystickControllers();
    InvalidateRect(hwnd, NULL, TRUE);
    noteOff(currentNote);
}

static void paintJoystick(HWND hwnd) {
    HPEN thick = CreatePen(PS_SOLID, 3, 0x000000);
    HPEN thin = CreatePen(PS_SOLID, 1, 0x000000);
    HPEN white = CreatePen(PS_SOLID, 1, 0xFFFFFF);
    OffscreenPaint paint;
    beginOffscreenPaint(hwnd, &paint, &clientRect, thick);
    HDC dc = paint.dc;
    HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    SelectObject(dc, white);
    // The white ring lies one pixel right and down of the black one drawn later, as its highlight.
    Ellipse(dc, 22, 22, 31, 31);
    SelectObject(dc, thin);
    Ellipse(dc, 24, 24, 27, 27);
    Ellipse(dc, 21, 21, 30, 30);
    ExtTextOut(dc, 7, 37, 0, NULL, "Joystick", 8, NULL);
    if (held) {
        SelectObject(dc, thick);
        MoveTo(dc, 25, 25);
        LineTo(dc, stickPosition.x, stickPosition.y);
    } else {
        SetPixel(dc, 25, 25, 0x000000);
    }
    // OffscreenPaint keeps the previous pen, font and bitmap but no brush, so the brush is put
    // back here.
    SelectObject(dc, previousBrush);
    endOffscreenPaint(hwnd, &paint, &clientRect);
    DeleteObject(thick);
    DeleteObject(thin);
    DeleteObject(white);
}

LRESULT MLARWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_PAINT:
        paintJoystick(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
        // DRAG_AREA_IS_CLIENT leaves the rows below 40 to DefWindowProc while the gadget is fixed,
        // so the stick can be pressed there too.
        return hitTestDragArea(hwnd, message, wParam, lParam, hitTestPoint(hwnd, lParam).y > 40, DRAG_AREA_IS_CLIENT);
    case WM_LBUTTONDOWN:
        pressStick(hwnd, lParam);
        return 0;
    case WM_MOUSEMOVE:
        if (held) moveStick(hwnd, lParam);
        return 0;
    case WM_LBUTTONUP:
        releaseStick(hwnd);
        ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        // Taken away while held: the release will not come here, so the stick goes back to rest now.
        if (held) releaseStick(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
