// KEYBWND, the Keyboard gadget: all 128 notes on a piano keyboard, with a strip of buttons that repeat
// main-window commands and show, as lamps, which panels are open.
#include "gadgets/drawing.h"
#include "gadgets/gadgets.h"
#include "shell/midifile.h"
#include "midi/midiout.h"
#include "resources/resources.h"
#include "shell/state.h"

// The nine bitmaps in their loading order.
enum { FACE, LAMP_LIT, LAMP_DARK, MIXER_DOWN, MIXER_UP, FILE_DOWN, FILE_UP, PLAY_DOWN, PLAY_UP, BITMAP_COUNT };
// Indexed by the enum above, so both must keep the same order.
static const int bitmapResource[BITMAP_COUNT] = {BITMAP_KEYBOARD, BITMAP_LAMP_LIT,  BITMAP_LAMP_DARK,
                                                 BITMAP_MIXER_DOWN, BITMAP_MIXER_UP, BITMAP_FILE_DOWN,
                                                 BITMAP_FILE_UP,   BITMAP_PLAY_DOWN, BITMAP_PLAY_UP};
static HBITMAP bitmaps[BITMAP_COUNT];

// The buttons in their creation order; a panel button's id is its panel's command.
#define FILE_BUTTON_ID 121
#define PLAY_BUTTON_ID 2332
// Drives creation, drawing and clean-up of the buttons. The -1 pictures are never used as an
// index, because drawButton picks a lamp for a panel button before it looks at them. Each handle
// points to the variable that receives the button's window.
static const struct {
    int id;
    int x, y, width, height;
    int released, pressed;  // pictures; a panel button shows its lamp instead
    HWND* handle;
} buttonTable[] = {
    {FILE_BUTTON_ID, 5, 5, 10, 8, FILE_UP, FILE_DOWN, &fileButtonHandle},
    {PLAY_BUTTON_ID, 20, 5, 20, 16, PLAY_UP, PLAY_DOWN, &playButtonHandle},
    {CMD_NAME, 280, 6, 20, 16, LAMP_DARK, LAMP_LIT, &nameButtonHandle},
    {CMD_LINKS_RANGES, 304, 6, 20, 16, -1, -1, &panelButtonHandle[LINKS_PANEL]},
    {CMD_SAMPLED_SOURCES, 326, 6, 20, 16, -1, -1, &panelButtonHandle[SS_PANEL]},
    {CMD_MODULATION_SOURCES, 348, 6, 20, 16, -1, -1, &panelButtonHandle[MS_PANEL]},
    {CMD_PRIMARY_MODULATIONS, 370, 6, 20, 16, -1, -1, &panelButtonHandle[MOD1_PANEL]},
    {CMD_SECONDARY_MODULATIONS, 392, 6, 20, 16, -1, -1, &panelButtonHandle[MOD2_PANEL]},
    {CMD_GENERAL_SETTINGS, 414, 6, 20, 16, -1, -1, &panelButtonHandle[GENERAL_PANEL]},
    {CMD_RUN_MIXER, 145, 6, 20, 16, MIXER_UP, MIXER_DOWN, &mixerButtonHandle},
};
#define BUTTON_COUNT (int)(sizeof buttonTable / sizeof buttonTable[0])

// Notes in an octave of the upper zone, by half-column r = 0 to 20, and of the white keys.
static const short upperNote[21] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 10, 11, 11};
// Semitones above C for C, D, E, F, G, A and B.
static const short whiteNote[7] = {0, 2, 4, 5, 7, 9, 11};

static void createKeyboard(HWND hwnd) {
    for (int i = 0; i < BITMAP_COUNT; ++i) bitmaps[i] = LoadBitmap(instanceHandle, MAKEINTRESOURCE(bitmapResource[i]));
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        HWND button = CreateWindow("button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, buttonTable[i].x,
                                   buttonTable[i].y, buttonTable[i].width, buttonTable[i].height, hwnd,
                                   (HMENU)(uintptr_t)buttonTable[i].id, instanceHandle, NULL);
        // The first failure ends the loop; the handles of the buttons not reached are left as they
        // were.
        if (!button) break;
        *buttonTable[i].handle = button;
    }
}

// The buttons are child windows, so Windows destroys them with the keyboard. Only the bitmaps need
// deleting here, and the handle variables are zeroed so that none keeps naming a window that is
// gone.
static void destroyKeyboard() {
    for (int i = 0; i < BITMAP_COUNT; ++i) {
        DeleteObject(bitmaps[i]);
        bitmaps[i] = 0;
    }
    for (int i = 0; i < BUTTON_COUNT; ++i) *buttonTable[i].handle = 0;
}

static void paintKeyboard(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    drawBitmap(dc, bitmaps[FACE], 0, 0);
    EndPaint(hwnd, &paint);
}

// Serves both as a lookup and as a test: -1 means the button belongs to no panel and has pictures
// of its own.
static int panelOfButton(int id) {
    for (int panel = 0; panel < PANEL_COUNT; ++panel)
        if (panelCommand[panel] == id) return panel;
    return -1;
}

static BOOL drawButton(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const DRAWITEMSTRUCT* item = (const DRAWITEMSTRUCT*)lParam;
    int row = 0;
    while (row < BUTTON_COUNT && buttonTable[row].id != (int)item->CtlID) ++row;
    if (row == BUTTON_COUNT) return (BOOL)DefWindowProc(hwnd, message, wParam, lParam);
    int panel = panelOfButton(buttonTable[row].id);
    int picture;
    if (item->itemAction == ODA_DRAWENTIRE) {
        // The lamp follows the panel's window handle at the moment of drawing, so it changes only
        // when the button is drawn again.
        if (panel >= 0) picture = panelHandle[panel] ? LAMP_LIT : LAMP_DARK;
        else picture = buttonTable[row].released;
    } else if (item->itemAction == ODA_SELECT) {
        // Pressing does not change a lamp, since it shows whether the panel is open and not the
        // state of the button. TRUE tells Windows the message was handled.
        if (panel >= 0) return TRUE;
        picture = (item->itemState & ODS_SELECTED) ? buttonTable[row].pressed : buttonTable[row].released;
    } else {
        return (BOOL)DefWindowProc(hwnd, message, wParam, lParam);
    }
    drawBitmap(item->hDC, bitmaps[picture], 0, 0);
    return TRUE;
}

static void runButton(int id) {
    switch (id) {
    case CMD_RUN_MIXER:
    case CMD_NAME:
    case CMD_LINKS_RANGES:
    case CMD_SAMPLED_SOURCES:
    case CMD_MODULATION_SOURCES:
    case CMD_PRIMARY_MODULATIONS:
    case CMD_SECONDARY_MODULATIONS:
    case CMD_GENERAL_SETTINGS:
        // These ids are main-window commands already and pass through unchanged; the file and play
        // buttons have private ids that are translated below.
        SendMessage(mainWindow, WM_COMMAND, id, 0);
        break;
    case FILE_BUTTON_ID:
        SendMessage(mainWindow, WM_COMMAND, CMD_SELECT_MIDI_FILE, 0);
        break;
    case PLAY_BUTTON_ID:
        // Without a chosen file the play button first offers the choice; cancelled, nothing plays.
        if (!chosenMidiFile[0]) SendMessage(mainWindow, WM_COMMAND, CMD_SELECT_MIDI_FILE, 0);
        // SendMessage returns only after the command has been handled, so this second test sees
        // the result of the choice.
        if (!chosenMidiFile[0]) break;
        SendMessage(mainWindow, WM_COMMAND, CMD_PLAY_MIDI_FILE, 0);
        break;
    }
}

// The key under a client point: upper zone (rows 26 to 47) tells black and white keys apart, the lower
// zone (rows 48 to 59) has white keys only; 0 when a press there plays nothing.
static BOOL pressKey(LPARAM lParam) {
    // Halving turns pixels into half-columns: a white key is 3 wide and an octave 21, or 42
    // pixels. The unsigned words suffice because this window takes no capture, so a press has no
    // negative coordinates.
    WORD h = LOWORD(lParam) / 2;
    WORD v = HIWORD(lParam) / 2;
    if (v >= 13 && v <= 23) {
        short a = (short)(h - 1);
        short octave = a / 21, r = a % 21;
        // For x = 100, h is 50 and a is 49, giving octave 2 and r = 7, so the note is 24 + 4 = 28.
        // At h = 0, a is -1 and the remainder is -1 too, which would index before the table; that
        // edge plays note 0.
        short note = r < 0 ? 0 : (short)(12 * octave + upperNote[r]);
        // The eleventh octave would run from 120 to 131, past the highest MIDI note.
        currentNote = note > 127 ? 127 : note;
    } else if (v >= 24 && v <= 29) {
        // The last column let through, h = 225, gives w = 74, which is 10 octaves and the fifth
        // white key: 120 + 7 = 127. One more would give 129.
        if (h == 0 || h >= 226) return FALSE;
        short w = (short)((h - 1) / 3);
        // For x = 100, w is 49 / 3 = 16, so the note is 12 * 2 + 4 = 28, the same key as in the
        // upper zone.
        currentNote = (short)(12 * (w / 7) + whiteNote[w % 7]);
    }
    // A row outside both zones also ends here with currentNote unchanged, so the press plays the
    // previous note again.
    return TRUE;
}

// Sends controller 123, all notes off, then 121, reset all controllers, on the destination
// channel. The third byte of each message stays 0.
static void panic() {
    int n = destinationChannel();
    sendShortMessage((DWORD)(0xB0 + n) | (123 << 8));
    sendShortMessage((DWORD)(0xB0 + n) | (121 << 8));
}

LRESULT KEYBWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        createKeyboard(hwnd);
        return 0;
    case WM_DESTROY:
        destroyKeyboard();
        break;
    case WM_PAINT:
        paintKeyboard(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_DRAWITEM:
        return drawButton(hwnd, message, wParam, lParam);
    case WM_NCHITTEST:
        // The strip above row 25 is the drag area. The buttons in it still work, because as child
        // windows they get their own hit test.
        return hitTestDragArea(hwnd, message, wParam, lParam, hitTestPoint(hwnd, lParam).y < 25, HTNOWHERE);
    case WM_COMMAND:
        runButton(LOWORD(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        // pressKey sets currentNote before noteOn reads it, and WM_LBUTTONUP stops that same
        // variable's note.
        if (pressKey(lParam)) noteOn(currentNote);
        return 0;
    case WM_LBUTTONUP:
        noteOff(currentNote);
        return 0;
    case WM_RBUTTONDOWN:
        panic();
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
