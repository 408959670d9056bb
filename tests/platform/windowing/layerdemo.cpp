// A small program of the layer for its end-to-end tests: a main window with a menu, accelerators and a
// movable child, whose procedures append what they receive to the file named by $LAYERDEMO_LOG.
//
// The command line picks a variant: "find" looks for another process's main window and raises it;
// "stubborn" refuses to close; "ask" asks before closing.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "../demo_log.h"
#include "platform.h"

namespace {

// The tree is written flat: the items after an MF_POPUP entry belong to it until one with MF_END,
// and MF_END on a popup itself marks the last one of its level. So File runs from Open to Exit,
// and Help closes the bar with Beep as its one item. The count of 9 in menus has to follow when a
// line is added or removed.
const MenuItemDef mainMenuItems[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, 101, "&Open...\bF2"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_CHECKED, 102, "&Checked item"},
    {MF_STRING | MF_GRAYED, 103, "&Grayed item"},
    {MF_STRING, 106, "&Toggle graying"},
    {MF_STRING | MF_END, 1, "E&xit"},
    {MF_POPUP | MF_END, 0, "&Help"},
    {MF_STRING | MF_END, 107, "&Beep"},
};
const MenuResource menus[] = {{MAKEINTRESOURCE(1), mainMenuItems, 9}};

// Key F2 shares id 101 with the Open item. Ctrl+G sends 104, which no menu item carries and
// runCommand has no case for, so its log line is all it leaves.
const AccelDef accelItems[] = {
    {FVIRTKEY, VK_F2, 101},
    {FVIRTKEY | FCONTROL, 'G', 104},
    {FVIRTKEY, VK_F4, 103},  // grayed in the menu: taken, but no command
};
const AcceleratorResource accelerators[] = {{MAKEINTRESOURCE(1), accelItems, 3}};

// A 32 by 32 picture whose column 15 and row 15 are inked; the 15, 15 beside it in cursors names
// that crossing, so move both together.
const char* const crossRows[32] = {
    "               #                ", "               #                ", "               #                ",
    "               #                ", "               #                ", "               #                ",
    "               #                ", "               #                ", "               #                ",
    "               #                ", "               #                ", "               #                ",
    "               #                ", "               #                ", "               #                ",
    "################################", "               #                ", "               #                ",
    "               #                ", "               #                ", "               #                ",
    "               #                ", "               #                ", "               #                ",
    "               #                ", "               #                ", "               #                ",
    "               #                ", "               #                ", "               #                ",
    "               #                ", "               #                ",
};
const CursorResource cursors[] = {{MAKEINTRESOURCE(1), 15, 15, crossRows}};

}  // namespace

// Each table is followed by its entry count, and a kind of resource this program lacks is nullptr
// with 0. It stands outside the unnamed namespaces, whose names other source files cannot refer
// to.
const ResourceTable programResources = {menus, 1, accelerators, 1, nullptr, 0, nullptr, 0, nullptr, 0, cursors, 1};

namespace {

HINSTANCE instance;
// Still null while MAINWND handles WM_CREATE, since CreateWindow has not returned yet; the
// procedures therefore work with their own hwnd.
HWND mainWindow;
HWND childWindow;
// Set only by the "owned" variant and not cleared when the window goes, so that IsWindow can be
// asked about the old handle.
HWND ownedWindow;
// The command line, cut to 31 characters and compared whole. Besides the words named at the top,
// "timer", "other" and "owned" are recognised; any other text gives the plain program.
char variant[32];
int timerTicks;

// The compiler sees no link between format and arguments here, so each caller must match them
// itself, as the casts to unsigned do.
void logLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    appendLogLine("LAYERDEMO_LOG", format, args);
    va_end(args);
}

// Gives nullptr for a message without a name here, which must not reach a %s; the caller in
// MAINWND passes only the two left button messages.
const char* mouseName(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_RBUTTONDOWN: return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP: return "WM_RBUTTONUP";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    default: return nullptr;
    }
}

// The click comes in client coordinates while TrackPopupMenu wants screen ones. The call returns
// once the menu is closed, so the popup, which belongs to no window, can be destroyed right after;
// choosing First reaches runCommand as 201.
void showPopup(HWND hwnd, LPARAM lParam) {
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 201, "&First");
    AppendMenu(popup, MF_STRING | MF_GRAYED, 202, "&Second");
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hwnd, &point);
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, 0, hwnd, nullptr);
    DestroyMenu(popup);
}

void runCommand(HWND hwnd, UINT id) {
    logLine("main WM_COMMAND %u", id);
    switch (id) {
    case 1:
        // Destroys the window without a WM_CLOSE, so Exit ends even the "stubborn" and "ask"
        // variants.
        DestroyWindow(hwnd);
        break;
    case 101:
        // The box runs before the line is written, so the log gets the answer only after the user
        // gives it: 6 for IDYES, 7 for IDNO.
        logLine("msgbox %d", MessageBox(hwnd, "Open a file?", "Layer Demo", MB_YESNO | MB_ICONQUESTION));
        break;
    case 102: {
        // Checks the item, or unchecks it when it was checked already.
        HMENU menu = GetMenu(hwnd);
        // The old state is known only from the call that changes it, hence set first and take back
        // if needed. The item starts checked, so the first use logs 8 (MF_CHECKED) and leaves it
        // unchecked; the second logs 0.
        DWORD previous = CheckMenuItem(menu, 102, MF_CHECKED);
        if (previous & MF_CHECKED) CheckMenuItem(menu, 102, MF_UNCHECKED);
        logLine("check previous %lu", static_cast<unsigned long>(previous));
        break;
    }
    case 106: {
        // Grays the item, or enables it when it was grayed already.
        HMENU menu = GetMenu(hwnd);
        // Acts on item 103, not on 106 itself. As 103 starts grayed, the first use logs 1 and
        // enables it, after which F4 gives a command too.
        BOOL previous = EnableMenuItem(menu, 103, MF_GRAYED);
        if (previous & MF_GRAYED) EnableMenuItem(menu, 103, MF_ENABLED);
        logLine("enable previous %d", previous);
        break;
    }
    case 107:
        MessageBeep(MB_ICONHAND);
        break;
    default:
        break;
    }
}

LRESULT CALLBACK MAINWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // Made while the main window is itself being created, so LayerChild must be registered and
        // instance set before that.
        childWindow = CreateWindow("LayerChild", "", WS_CHILD | WS_VISIBLE, 50, 40, 100, 60, hwnd, nullptr, instance,
                                   nullptr);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint also marks the area as painted; without the pair WM_PAINT would keep coming.
        HDC hdc = BeginPaint(hwnd, &paint);
        RECT mark{10, 10, 20, 20};
        FillRect(hdc, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_COMMAND:
        runCommand(hwnd, static_cast<UINT>(wParam));
        return 0;
    case WM_KEYDOWN:
        logLine("main WM_KEYDOWN %u", static_cast<unsigned>(wParam));
        return 0;
    case WM_CHAR:
        logLine("main WM_CHAR %u", static_cast<unsigned>(wParam));
        return 0;
    case WM_RBUTTONDOWN:
        logLine("main WM_RBUTTONDOWN %d %d", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        showPopup(hwnd, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        logLine("main %s %d %d %u", mouseName(message), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam),
                static_cast<unsigned>(wParam));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) logLine("main activated");
        // The default handling gives the activated window the keyboard focus, which the WM_KEYDOWN
        // and WM_CHAR cases depend on.
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_TIMER:
        // The third tick ends the timer and the program.
        logLine("main WM_TIMER %u", static_cast<unsigned>(wParam));
        if (++timerTicks == 3) {
            KillTimer(hwnd, wParam);
            DestroyWindow(hwnd);
        }
        return 0;
    case WM_CLOSE:
        logLine("main WM_CLOSE");
        // Returning 0 keeps the window open; only DefWindowProc goes on to destroy it.
        if (std::strcmp(variant, "stubborn") == 0) return 0;
        if (std::strcmp(variant, "ask") == 0 &&
            MessageBox(hwnd, "Really quit?", "Layer Demo", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_DESTROY:
        logLine("main WM_DESTROY");
        // Asked here and again after the message loop, so the log shows at which point the owned
        // window ceased to exist.
        if (ownedWindow) logLine("owned alive %s", IsWindow(ownedWindow) ? "yes" : "no");
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// The child: a caption strip (y < 10) drags it, its bottom-right corner ignores presses, the rest is
// client area that captures the mouse from press to release.
LRESULT CALLBACK CHILDWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST: {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Hit tests carry screen coordinates, and the child can have been dragged anywhere. Within
        // its 100 by 60 area, (5, 5) is caption and (95, 55) is nowhere.
        ScreenToClient(hwnd, &point);
        if (point.y < 10) return HTCAPTION;
        if (point.x >= 90 && point.y >= 50) return HTNOWHERE;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_LBUTTONDOWN:
        logLine("child WM_LBUTTONDOWN %d %d", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // With the capture a release outside the child still arrives here, possibly with negative
        // coordinates.
        SetCapture(hwnd);
        return 0;
    case WM_LBUTTONUP:
        logLine("child WM_LBUTTONUP %d %d", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        ReleaseCapture();
        return 0;
    case WM_MOVE:
        logLine("child WM_MOVE %d %d", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_DESTROY:
        logLine("child WM_DESTROY");
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC hdc = BeginPaint(hwnd, &paint);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(hdc, &client, blue);
        DeleteObject(blue);
        EndPaint(hwnd, &paint);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// One structure serves all three classes, so a field not set again carries over: LayerOther keeps
// the null background and menu of LayerChild.
BOOL registerClasses() {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MAINWND;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // The 1 added keeps colour index 0 apart from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszMenuName = MAKEINTRESOURCE(1);
    wc.lpszClassName = "LayerDemo";
    if (!RegisterClass(&wc)) return FALSE;
    wc.lpfnWndProc = CHILDWND;
    wc.hCursor = LoadCursor(instance, MAKEINTRESOURCE(1));
    // No background is erased, as the child's WM_PAINT fills its whole client area.
    wc.hbrBackground = nullptr;
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = "LayerChild";
    if (!RegisterClass(&wc)) return FALSE;
    // With the default procedure these windows log nothing, and closing one does not end the
    // program.
    wc.lpfnWndProc = DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "LayerOther";
    return RegisterClass(&wc);
}

// Runs before this process has made a window, so a match belongs to another one. The result is the
// exit code: 0 when found, 1 when not.
int findOther() {
    HWND other = FindWindow("LayerDemo", "Layer Demo");
    if (!other) {
        logLine("found nothing");
        return 1;
    }
    char title[64];
    GetWindowText(other, title, sizeof title);
    logLine("found %s", title);
    SetForegroundWindow(other);
    return 0;
}

}  // namespace

// The instance and variant are set before any window exists because the procedures read them. Exit
// code 2 means a class or the main window could not be made.
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    instance = hInstance;
    std::snprintf(variant, sizeof variant, "%s", lpCmdLine);
    logLine("start prev %s", hPrevInstance ? "yes" : "no");
    if (std::strcmp(variant, "find") == 0) return findOther();
    if (!registerClasses()) return 2;
    mainWindow = CreateWindow("LayerDemo", "Layer Demo", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                              instance, nullptr);
    if (!mainWindow) return 2;
    ShowWindow(mainWindow, nCmdShow);
    UpdateWindow(mainWindow);
    if (std::strcmp(variant, "timer") == 0) SetTimer(mainWindow, 5, 50, nullptr);
    if (std::strcmp(variant, "other") == 0) {
        // A second top-level window takes the activation, so a raise of the main window shows.
        HWND other = CreateWindow("LayerOther", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 100, 100, nullptr,
                                  nullptr, instance, nullptr);
        (void)other;
    }
    if (std::strcmp(variant, "owned") == 0)
        ownedWindow = CreateWindow("LayerOther", "Owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 30, 30, 80, 60,
                                   mainWindow, nullptr, instance, nullptr);
    // Written once the windows are up and before the first message is fetched.
    logLine("ready");
    HACCEL accel = LoadAccelerators(instance, MAKEINTRESOURCE(1));
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        // A key taken as an accelerator has already been sent on as a command, so it is skipped
        // here and F2 does not also show up as WM_KEYDOWN.
        if (TranslateAccelerator(mainWindow, accel, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (ownedWindow) logLine("owned after %s", IsWindow(ownedWindow) ? "yes" : "no");
    // The loop ends on WM_QUIT, whose wParam is the 0 given to PostQuitMessage.
    return static_cast<int>(msg.wParam);
}
