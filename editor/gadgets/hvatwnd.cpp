// HVATWND, the Velocity and Aftertouch gadget: the left button sets the key velocity by the position in
// the bar and plays the current note at it; the right button plays the note and sends channel pressure.
#include "gadgets/drawing.h"
#include "gadgets/gadgets.h"
#include "midi/midiout.h"

// Maps the pointer's client x straight to a MIDI value, one pixel per unit from 0 to 127. A press
// sets velocityMode or pressureMode, captures the mouse and starts currentNote. Moves then feed
// the value of the mode that is on, and the release or a lost capture ends it. Each press handler
// refuses to start while the other mode is on, so one note-on is paired with one note-off. The end
// functions clear their flag before the mouse is released, because ReleaseCapture itself brings
// WM_CAPTURECHANGED, which would otherwise end the note twice.
static RECT clientRect;  // as the last paint read it; clamps the pressed row
static short barValue;
static short pressedRow;
static BOOL velocityMode, pressureMode;

// With the mouse captured, x can lie outside the window and even be negative: -15 gives 0 and 200
// gives 127.
static short clampToBar(LPARAM lParam) {
    short x = (short)GET_X_LPARAM(lParam);
    if (x > 127) x = 127;
    if (x < 0) x = 0;
    return x;
}

static void pressVelocity(HWND hwnd, LPARAM lParam) {
    if (pressureMode) return;
    velocityMode = TRUE;
    SetCapture(hwnd);
    barValue = clampToBar(lParam);
    // Set before noteOn, so the note starts at the velocity just chosen.
    keyVelocity = (unsigned char)barValue;
    noteOn(currentNote);
    InvalidateRect(hwnd, NULL, TRUE);
}

static void endVelocity(HWND hwnd) {
    velocityMode = FALSE;
    noteOff(currentNote);
}

static void pressPressure(HWND hwnd, LPARAM lParam) {
    if (velocityMode) return;
    pressureMode = TRUE;
    SetCapture(hwnd);
    barValue = clampToBar(lParam);
    pressedRow = (short)GET_Y_LPARAM(lParam);
    if (pressedRow > clientRect.bottom) pressedRow = (short)clientRect.bottom;
    if (pressedRow < clientRect.top) pressedRow = (short)clientRect.top;
    noteOn(currentNote);
    // The pressure starts from the left end of the bar.
    POINT start = {0, pressedRow};
    // SetCursorPos takes screen coordinates. The row is kept, so the pointer only jumps sideways
    // to x = 0.
    ClientToScreen(hwnd, &start);
    SetCursorPos(start.x, start.y);
    InvalidateRect(hwnd, NULL, TRUE);
}

static void endPressure(HWND hwnd) {
    pressureMode = FALSE;
    noteOff(currentNote);
    InvalidateRect(hwnd, NULL, TRUE);
}

static void moveInBar(HWND hwnd, LPARAM lParam) {
    if (pressureMode) {
        barValue = clampToBar(lParam);
        // Channel pressure has one data byte, placed above the status byte: value 100 with
        // destinationChannel() at 2 gives 0x64D2.
        sendShortMessage((DWORD)(0xD0 + destinationChannel()) | ((DWORD)barValue << 8));
        InvalidateRect(hwnd, NULL, TRUE);
    } else if (velocityMode) {
        barValue = clampToBar(lParam);
        keyVelocity = (unsigned char)barValue;
        InvalidateRect(hwnd, NULL, TRUE);
    }
}

static void paintVelocity(HWND hwnd) {
    // A COLORREF holds blue, green, red from the high byte down, so 0x800000 is a dark blue.
    HPEN cyan = CreatePen(PS_SOLID, 6, 0x808000);
    HPEN blue = CreatePen(PS_SOLID, 6, 0x800000);
    OffscreenPaint paint;
    beginOffscreenPaint(hwnd, &paint, &clientRect, cyan);
    HDC dc = paint.dc;
    char caption[32];
    int length = pressureMode ? wsprintf(caption, "After touch %d", barValue)
                              : wsprintf(caption, "Key velocity %d", keyVelocity);
    ExtTextOut(dc, 5, 11, 0, NULL, caption, length, NULL);
    MoveTo(dc, 0, 5);
    LineTo(dc, keyVelocity, 5);
    if (pressureMode) {
        // Drawn over the cyan velocity line, which stays visible to the right where the pressure
        // is lower.
        SelectObject(dc, blue);
        MoveTo(dc, 0, 5);
        LineTo(dc, barValue, 5);
    }
    RECT frame = {clientRect.left, clientRect.top, clientRect.right - 1, 10};
    drawFrame3D(dc, &frame, FRAME_ETCHED);
    endOffscreenPaint(hwnd, &paint, &clientRect);
    // A pen can go only once no device context holds it; endOffscreenPaint has just put the
    // previous one back.
    DeleteObject(cyan);
    DeleteObject(blue);
}

LRESULT HVATWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_PAINT:
        paintVelocity(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
        // Rows from 9 down never start a note: they answer as caption or as HTNOWHERE, and neither
        // brings client button messages.
        return hitTestDragArea(hwnd, message, wParam, lParam, hitTestPoint(hwnd, lParam).y > 8, HTNOWHERE);
    case WM_LBUTTONDOWN:
        pressVelocity(hwnd, lParam);
        return 0;
    case WM_LBUTTONUP:
        if (velocityMode) {
            endVelocity(hwnd);
            ReleaseCapture();
            InvalidateRect(hwnd, NULL, TRUE);
        }
        return 0;
    case WM_RBUTTONDOWN:
        pressPressure(hwnd, lParam);
        return 0;
    case WM_RBUTTONUP:
        if (pressureMode) {
            endPressure(hwnd);
            ReleaseCapture();
        }
        return 0;
    case WM_MOUSEMOVE:
        moveInBar(hwnd, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        // Taken away while a note sounds: the release will not come here, so the note stops now.
        if (velocityMode) endVelocity(hwnd);
        if (pressureMode) endPressure(hwnd);
        InvalidateRect(hwnd, NULL, TRUE);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
