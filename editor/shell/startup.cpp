// The window classes, the single-instance test and the message loop of the editor.
#include "shell/startup.h"

#include "gadgets/gadgets.h"
#include "library/library.h"
#include "resources/resources.h"
#include "shell/mainwnd.h"
#include "shell/state.h"

struct ClassDef {
    const char* name;
    WNDPROC procedure;
    int cursor;  // a cursor resource, or 0 for the system arrow
    int menu;    // a menu resource, or 0
};

static const ClassDef classTable[7] = {
    {MAIN_CLASS, MAINWND, 0, IDM_MAIN},
    {STAFF_CLASS, TESTWND, CURSOR_NOTE, 0},
    {KEYBOARD_CLASS, KEYBWND, CURSOR_HAND, 0},
    {SSGRAPH_CLASS, GRAFWND, 0, 0},
    {AEGRAPH_CLASS, GRA2WND, 0, 0},
    {JOYSTICK_CLASS, MLARWND, CURSOR_DIAMOND, 0},
    {VELOCITY_CLASS, HVATWND, CURSOR_TRIANGLE, 0},
};

int registerWindowClasses(HINSTANCE instance) {
    for (const ClassDef& def : classTable) {
        WNDCLASS windowClass;
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = def.procedure;
        windowClass.cbClsExtra = 0;
        windowClass.cbWndExtra = 0;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIcon(instance, MAKEINTRESOURCE(IDI_KORVAN));
        windowClass.hCursor = def.cursor ? LoadCursor(instance, MAKEINTRESOURCE(def.cursor)) : LoadCursor(NULL, IDC_ARROW);
        windowClass.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
        windowClass.lpszMenuName = def.menu ? MAKEINTRESOURCE(def.menu) : NULL;
        windowClass.lpszClassName = def.name;
        if (!RegisterClass(&windowClass)) return 0;
    }
    return 1;
}

int isAlreadyRunning() {
    HWND running = FindWindow(MAIN_CLASS, NULL);
    if (!running) return 0;
    BringWindowToTop(running);
    return 1;
}

// Accelerators reach the main window whichever window of the editor has the focus; the bank window's
// own keys come first while it is active.
int runMessageLoop() {
    HACCEL accelerators = LoadAccelerators(instanceHandle, MAKEINTRESOURCE(IDA_MAIN));
    MSG msg;
    while (GetMessage(&msg, NULL, 0, 0)) {
        if (translateLibraryKey(&msg)) continue;
        if (TranslateAccelerator(mainWindow, accelerators, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
