// TESTWND, the Staff gadget: a treble staff that plays the natural under the pointer (Ctrl: a semitone
// higher), with a range menu; its window is also the callback window of the MIDI devices.
#include "control/control.h"
#include "gadgets/drawing.h"
#include "gadgets/gadgets.h"
#include "midi/midiin.h"
#include "midi/midiout.h"
#include "resources/resources.h"
#include "shell/state.h"

static HBITMAP faceBitmap;
// The C of the lowest playable position, a multiple of 12 from 0 to 108.
static WORD staffBaseNote = 60;
// Set from the press to the release: the note-off owed when the capture goes.
static BOOL noteSounding;

// The lowest row of each band, from the top, and its offset above the staff base note.
static const struct {
    WORD lastRow;
    short offset;
} staffBands[] = {
    {5, 19}, {9, 17}, {14, 16}, {18, 14}, {22, 12}, {26, 11}, {30, 9}, {34, 7}, {39, 5}, {44, 4}, {47, 2}, {0xFFFF, 0},
};

static const char* const rangeText[STAFF_RANGE_COUNT] = {
    "C 0 - G 1", "C 1 - G 2", "C 2 - G 3", "C 3 - G 4", "C 4 - G 5",
    "C 5 - G 6", "C 6 - G 7", "C 7 - G 8", "C 8 - G 9", "C 9 - G 10",
};

static short naturalOffset(WORD row) {
    int band = 0;
    while (row > staffBands[band].lastRow) ++band;
    return staffBands[band].offset;
}

static void pressStaff(HWND hwnd, WPARAM keys, LPARAM lParam) {
    SetCapture(hwnd);
    currentNote = (short)(staffBaseNote + naturalOffset(HIWORD(lParam)));
    if ((keys & MK_CONTROL) && currentNote != 127) ++currentNote;
    noteOn(currentNote);
    noteSounding = TRUE;
}

static void releaseStaff() {
    noteSounding = FALSE;
    noteOff(currentNote);
    ReleaseCapture();
}

// A capture taken away while the note sounds (another window's, a dialog's, the gadget hidden): the
// release will not come here, so the note-off is sent now.
static void loseCapture() {
    if (noteSounding) {
        noteSounding = FALSE;
        noteOff(currentNote);
    }
}

static void showRangeMenu(HWND hwnd, WPARAM keys, LPARAM lParam) {
    if (keys & MK_LBUTTON) return;
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < STAFF_RANGE_COUNT; ++i)
        AppendMenu(menu, MF_STRING | MF_ENABLED | MF_UNCHECKED, CMD_STAFF_RANGE + i, rangeText[i]);
    CheckMenuItem(menu, CMD_STAFF_RANGE + staffBaseNote / 12, MF_BYCOMMAND | MF_CHECKED);
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hwnd, &point);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, point.x, point.y, 0, hwnd, NULL);
    DestroyMenu(menu);
}

static void paintStaff(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    drawBitmap(dc, faceBitmap, 0, 0);
    EndPaint(hwnd, &paint);
}

LRESULT TESTWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        faceBitmap = LoadBitmap(instanceHandle, MAKEINTRESOURCE(BITMAP_STAFF));
        return 0;
    case WM_DESTROY:
        DeleteObject(faceBitmap);
        faceBitmap = 0;
        break;
    case WM_PAINT:
        paintStaff(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
        return hitTestDragArea(hwnd, message, wParam, lParam, hitTestPoint(hwnd, lParam).x < 20, HTNOWHERE);
    case WM_COMMAND:
        if (LOWORD(wParam) >= CMD_STAFF_RANGE && LOWORD(wParam) < CMD_STAFF_RANGE + STAFF_RANGE_COUNT)
            staffBaseNote = (WORD)((LOWORD(wParam) - CMD_STAFF_RANGE) * 12);
        return 0;
    case WM_LBUTTONDOWN:
        pressStaff(hwnd, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        releaseStaff();
        return 0;
    case WM_CAPTURECHANGED:
        loseCapture();
        return 0;
    case WM_RBUTTONDOWN:
        showRangeMenu(hwnd, wParam, lParam);
        return 0;
    case MM_MIM_DATA:
        passMidiThru((DWORD)lParam);
        return 0;
    case MM_MOM_DONE:
        patchTransmitted();
        return 0;
    case MM_MOM_OPEN:
    case MM_MOM_CLOSE:
        return 0;
    case MM_MOM_GONE:
    case MM_MIM_GONE:
        midiPortGone(message == MM_MOM_GONE);
        return 0;
    case MM_MOM_BACK:
    case MM_MIM_BACK:
        midiPortBack(message == MM_MOM_BACK);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
