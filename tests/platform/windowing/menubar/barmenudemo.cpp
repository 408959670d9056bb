// A program of the layer for the menu bar's end-to-end tests: a main window with a menu of four
// titles (the third grayed), whose procedure appends the menu messages, clicks and sizes it receives
// to the file named by $BARMENUDEMO_LOG.
#include <cstdarg>

#include "../../demo_log.h"
#include "platform.h"

namespace {

// The tree is flat: a MF_POPUP entry is followed by its own items up to the one with MF_END, so
// &File holds 101 and 102. MF_END on "Wi&ndow" itself ends the bar, yet its item 401 still
// follows.
const MenuItemDef mainMenuItems[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, 101, "&Open...\bF2"},
    {MF_STRING | MF_END, 102, "E&xit"},
    {MF_POPUP, 0, "&Edit"},
    {MF_STRING, 201, "&Copy"},
    {MF_STRING | MF_GRAYED | MF_END, 202, "&Paste"},
    {MF_POPUP | MF_GRAYED, 0, "&Tools"},
    {MF_STRING | MF_END, 301, "&Run"},
    {MF_POPUP | MF_END, 0, "Wi&ndow"},
    {MF_STRING | MF_END, 401, "&Tile"},
};
// The 10 counts the entries of mainMenuItems, nested ones included, and must change with them.
const MenuResource menus[] = {{MAKEINTRESOURCE(1), mainMenuItems, 10}};

}  // namespace

const ResourceTable programResources = {menus, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

namespace {

// Null until WinMain has created the window, so messages sent during creation can't be matched to
// the bar.
HMENU mainMenu;

void logLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    appendLogLine("BARMENUDEMO_LOG", format, args);
    va_end(args);
}

// The position of a pop-up on the bar, -1 when it is none of its titles.
int positionOf(HMENU popup) {
    // Stops at the first position without a submenu, so a plain command among the titles would
    // hide those after it.
    for (int i = 0; HMENU title = GetSubMenu(mainMenu, i); ++i)
        if (title == popup) return i;
    return -1;
}

LRESULT CALLBACK MAINWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITMENU:
        logLine("WM_INITMENU %s", reinterpret_cast<HMENU>(wParam) == mainMenu ? "bar" : "other");
        return 0;
    case WM_INITMENUPOPUP:
        // Logs the position found by handle beside the one the message carries, so that a mismatch
        // shows; &Edit should give "1 1".
        logLine("WM_INITMENUPOPUP %d %d", positionOf(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam));
        return 0;
    case WM_COMMAND:
        // Commands are only logged: even E&xit (102) leaves the window open.
        logLine("WM_COMMAND %d", static_cast<int>(LOWORD(wParam)));
        return 0;
    case WM_LBUTTONDOWN:
        logLine("WM_LBUTTONDOWN %d %d", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_SIZE: {
        RECT client;
        GetClientRect(hwnd, &client);
        POINT origin{0, 0};
        // Client 0,0 in screen coordinates shows where the client area begins.
        ClientToScreen(hwnd, &origin);
        logLine("WM_SIZE %d %d client %d %d origin %d %d", LOWORD(lParam), HIWORD(lParam),
                static_cast<int>(client.right), static_cast<int>(client.bottom), static_cast<int>(origin.x),
                static_cast<int>(origin.y));
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    WNDCLASS wc{};
    wc.lpfnWndProc = MAINWND;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    // CreateWindow below passes no menu, so the window takes this one from its class.
    wc.lpszMenuName = MAKEINTRESOURCE(1);
    wc.lpszClassName = "BarMenuDemo";
    if (!RegisterClass(&wc)) return 2;
    HWND hwnd = CreateWindow("BarMenuDemo", "Bar Menu Demo", WS_OVERLAPPEDWINDOW, 30, 40, 400, 300, nullptr,
                             nullptr, hInstance, nullptr);
    if (!hwnd) return 2;
    mainMenu = GetMenu(hwnd);
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);
    MSG msg;
    // The WM_QUIT posted at WM_DESTROY makes GetMessage return 0 and ends the loop.
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}
