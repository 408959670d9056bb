// MAINWND: the main window's creation, painting, messages and shutdown.
#include "shell/mainwnd.h"
#include "shell/monitordlg.h"

#include <cstdlib>

#include "control/control.h"
#include "bank/bank.h"
#include "design/design.h"
#include "gadgets/drawing.h"
#include "library/library.h"
#include "midi/midiin.h"
#include "midi/midiout.h"
#include "patch/history.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/editmenu.h"
#include "shell/messages.h"
#include "shell/panelwindows.h"
#include "shell/midifile.h"
#include "shell/settings.h"
#include "shell/state.h"

// The Test menu items of the gadgets are checked in this order at creation.
static const int gadgetCheckOrder[GADGET_COUNT] = {KEYBOARD_GADGET, VELOCITY_GADGET, JOYSTICK_GADGET,
                                                   STAFF_GADGET,    SSGRAPH_GADGET,  AEGRAPH_GADGET};

// A creation that cannot go on: the message, then the shutdown; start-up finds no main window.
static LRESULT failCreation(HWND hwnd, LPCSTR text) {
    errorBox(hwnd, text);
    DestroyWindow(hwnd);
    return 0;
}

static LRESULT createMainWindow(HWND hwnd) {
    mainWindow = hwnd;
    HMENU menu = GetMenu(hwnd);
    if (savesettings == 1) CheckMenuItem(menu, CMD_SAVESETTINGS, MF_BYCOMMAND | MF_CHECKED);
    if (warnings == 1) CheckMenuItem(menu, CMD_WARNINGS, MF_BYCOMMAND | MF_CHECKED);
    if (testmove == 1) CheckMenuItem(menu, CMD_TESTMOVE, MF_BYCOMMAND | MF_CHECKED);
    EnableMenuItem(menu, CMD_PLAY_MIDI_FILE, MF_BYCOMMAND | MF_GRAYED);

    for (int frame = 0; frame < 3; ++frame)
        animationCursor[frame] = LoadCursor(instanceHandle, MAKEINTRESOURCE(CURSOR_PLAYING1 + frame));

    workingPatch = (unsigned char*)calloc(PATCH_SIZE, 1);
    if (!workingPatch) return failCreation(hwnd, "Not enough memory! Can not run.");
    if (allocateTransmissionBuffer() != 0) return failCreation(hwnd, "Not enough memory! Can not run.");
    referencePatch = (unsigned char*)malloc(PATCH_SIZE);
    if (!referencePatch) return failCreation(hwnd, "Not enough memory! Can not run.");
    if (allocateHistory() != 0) return failCreation(hwnd, "Not enough memory! Can not run.");
    setEditListener(noteEdit);
    workingPatch[0] = 0;
    makePanelProcedures();

    for (int gadget = 0; gadget < GADGET_COUNT; ++gadget) {
        const GadgetDef& def = gadgetTable[gadget];
        gadgetHandle[gadget] = CreateWindow(def.className, NULL, WS_CHILD | WS_CLIPSIBLINGS, gadgetPosition[gadget].x,
                                            gadgetPosition[gadget].y, def.width, def.height, hwnd, NULL,
                                            instanceHandle, NULL);
        if (!gadgetHandle[gadget]) return failCreation(hwnd, "Could not create window! Can not run.");
        if (gadgetOpenFlag[gadget]) ShowWindow(gadgetHandle[gadget], SW_SHOWNORMAL);
    }
    for (int i = 0; i < GADGET_COUNT; ++i) {
        int gadget = gadgetCheckOrder[i];
        if (gadgetOpenFlag[gadget]) CheckMenuItem(menu, gadgetTable[gadget].command, MF_BYCOMMAND | MF_CHECKED);
    }

    openMidiInput(gadgetHandle[STAFF_GADGET]);
    // The output prepares the transmission header whenever it opens.
    openMidiOutput(gadgetHandle[STAFF_GADGET]);
    return 0;
}

// Two etched lines across the client area, at its top and at its bottom.
static void paintMainWindow(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    drawEtchedLine(dc, 0, 0, (short)client.right, ETCHED_GROOVE);
    drawEtchedLine(dc, 0, (short)(client.bottom - 2), (short)client.right, ETCHED_GROOVE);
    EndPaint(hwnd, &paint);
}

// The change prompt comes before the window goes (closeMainWindow), so that a failed save leaves it
// open with the patch.
static void shutDown(HWND hwnd) {
    for (int frame = 0; frame < 3; ++frame) {
        if (animationCursor[frame]) DestroyCursor(animationCursor[frame]);
        animationCursor[frame] = 0;
    }
    // The synthesiser keeps the patch as last loaded or saved; unsaved edits are withdrawn from it.
    if (patchIsLoaded()) restoreSynthesiser();
    mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0);
    WinHelp(hwnd, "korvan.hlp", HELP_QUIT, 0);
    for (int panel = 0; panel < PANEL_COUNT; ++panel) panelOpenFlag[panel] = panelHandle[panel] != 0;
    for (int panel = 0; panel < PANEL_COUNT; ++panel) {
        if (!panelHandle[panel]) continue;
        DestroyWindow(panelHandle[panel]);
        panelHandle[panel] = 0;
    }
    closeMonitorAtShutdown();
    closeLibraryAtExit(hwnd);
    if (hillClimbHandle) DestroyWindow(hillClimbHandle);
    hillClimbHandle = 0;
    saveSettings(hwnd);
    freePanelProcedures();
    free(workingPatch);
    workingPatch = 0;
    // Waits until the driver has given the buffer back before freeing it.
    freeTransmissionBuffer();
    free(referencePatch);
    referencePatch = 0;
    closeMidiInput();
    freeHistory();
    closeMidiOutput();
    Ctl3dUnregister(instanceHandle);
    PostQuitMessage(0);
}

// The change prompt of Close, Alt+F4 and Exit: beyond Yes and No it offers Cancel, which keeps the
// editor open with the patch. -1 keeps the window: Cancel, or a save that failed.
static int closingPrompt(HWND hwnd) {
    if (!warnings || !patchIsLoaded() || !patchHasChanged()) return 0;
    MessageBeep(MB_ICONQUESTION);
    int answer = MessageBox(hwnd, "Patch has changed. Do you want to save the changes?", PROGRAM_TITLE,
                            MB_ICONQUESTION | MB_YESNOCANCEL);
    if (answer == IDCANCEL) return -1;
    if (answer != IDYES) return 0;
    SendMessage(hwnd, WM_COMMAND, CMD_SAVE_PATCH, 0);
    return patchHasChanged() ? -1 : 0;
}

void closeMainWindow(HWND hwnd) {
    if (closingPrompt(hwnd) != 0) return;
    if (libraryChangePrompt(hwnd) != 0) return;
    DestroyWindow(hwnd);
}

LRESULT MAINWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return createMainWindow(hwnd);
    case WM_PAINT:
        paintMainWindow(hwnd);
        return 0;
    case WM_COMMAND:
        runCommand(hwnd, LOWORD(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == SESSION_TIMER) {
            pollSession();
            return 0;
        }
        advanceAnimation();
        return 0;
    case MM_MCINOTIFY:
        endPlayback(hwnd);
        return 0;
    case WM_KEYDOWN:
        if (stopMidiFile()) return 0;
        break;
    case WM_LBUTTONDOWN:
        stopMidiFile();
        return 0;
    case WM_CLOSE:
        closeMainWindow(hwnd);
        return 0;
    case WM_QUERYENDSESSION:
        // A save that failed keeps the session from ending while the patch would be lost.
        return changePrompt(hwnd) == 0 && libraryChangePrompt(hwnd) == 0;
    case WM_ENDSESSION:
        // The session ends without asking (a logout, a closed terminal, a service manager): what Exit
        // does, with the unsaved patch kept as a recovery copy instead of the change prompt.
        if (wParam) {
            keepRecoveryCopy();
            shutDown(hwnd);
        }
        return 0;
    case WM_DESTROY:
        shutDown(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
