// Default window processing: what DefWindowProc does for the messages a procedure leaves to it.
#include <algorithm>
#include <cstring>

#include "automation.h"
#include "registry.h"
#include "codepage.h"
#include "window_internal.h"

namespace {

// Gives the default answer to messages a window procedure passes on. DefWindowProc picks the
// helper by message; the helpers look the Window up from its handle and answer 0, FALSE or
// HTNOWHERE when they cannot act. Some answers start further messages: Alt+F4 and Alt with a
// letter become WM_SYSCOMMAND for the top-level window, and its SC_CLOSE becomes WM_CLOSE, which
// destroys the window unless the procedure handles it.
LRESULT setText(HWND hwnd, LPCSTR text) {
    Window* w = wm::fromHandle(hwnd);
    if (!w) return FALSE;
    w->title = text ? text : "";
    // A child's title is only stored; a top-level one must also reach the desktop frame, the
    // registry and the transcript.
    if (wm::isTopLevel(w)) {
        if (w->frame) w->frame->setWindowTitle(wm::toDesktopText(w->title));
        registry::publishWindow(w->registryId, w->windowClass->name, w->title);
        automation::transcribe({"title", w->windowClass->name, w->title});
    }
    return TRUE;
}

LRESULT getText(HWND hwnd, WPARAM size, LPSTR buffer) {
    Window* w = wm::fromHandle(hwnd);
    if (!w || !buffer || size == 0) return 0;
    // The size counts the terminating zero: "Cancel" into 5 bytes copies "Canc" and returns 4. A
    // size of 0 was turned away above, so the subtraction cannot wrap.
    size_t count = std::min(w->title.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, w->title.data(), count);
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

LRESULT eraseBackground(HWND hwnd, HDC hdc) {
    Window* w = wm::fromHandle(hwnd);
    if (!w || !hdc) return 0;
    HBRUSH brush = w->windowClass->background;
    if (!brush) return 0;
    uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    // A class may give a system colour's index plus one in place of a brush: 6 here means colour
    // 5. The plus one keeps colour 0 apart from no brush.
    if (value <= 64) brush = GetSysColorBrush(static_cast<int>(value) - 1);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, brush);
    return 1;
}

LRESULT hitTest(HWND hwnd, LPARAM lParam) {
    RECT rect;
    if (!GetWindowRect(hwnd, &rect)) return HTNOWHERE;
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The right and bottom edges lie outside: a window from 0 to 100 contains 99 but not 100.
    if (point.x < rect.left || point.x >= rect.right || point.y < rect.top || point.y >= rect.bottom)
        return HTNOWHERE;
    Window* w = wm::fromHandle(hwnd);
    if (w && wm::isTopLevel(w)) {
        // The desktop's frame is its own: nothing of it comes here.
        POINT inner = wm::innerOrigin(w);
        if (point.x < inner.x || point.y < inner.y || point.x >= rect.right - w->desktopFrame.right() ||
            point.y >= rect.bottom - w->desktopFrame.bottom())
            return HTNOWHERE;
        if (point.y < inner.y + wm::menuBarHeight(w)) return HTMENU;
    }
    return HTCLIENT;
}

LRESULT setCursor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Window* w = wm::fromHandle(hwnd);
    if (!w) return FALSE;
    // The parent decides first, so a dialog or a frame can keep one cursor over its children.
    if (w->parent && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    // The low word is the hit-test code; the cast to short keeps negative codes negative.
    if (static_cast<short>(LOWORD(lParam)) == HTCLIENT && w->windowClass->cursor) {
        SetCursor(w->windowClass->cursor);
        return TRUE;
    }
    return FALSE;
}

LRESULT systemCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // Only bits 4 to 15 choose the command, so the low four bits of wParam do not disturb the
    // match.
    switch (wParam & 0xFFF0) {
    case SC_MOUSEMENU:
        wm::menuBarPress(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        break;
    case SC_KEYMENU:
        // A key that is no title's mnemonic beeps, as the platform does.
        if (!wm::menuBarKey(hwnd, static_cast<int>(lParam))) MessageBeep(0);
        break;
    case SC_CLOSE:
        // A close marked as the user's is dropped while the window is disabled, as an owner is
        // during its modal dialog. Without the mark the close goes through.
        if ((wParam & wm::userCommand) && !IsWindowEnabled(hwnd)) break;
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        break;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_NCHITTEST:
        return hitTest(hwnd, lParam);
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        return systemCommand(hwnd, wParam, lParam);
    // Bit 29 of lParam says that Alt is down. The close is posted, so this key message is finished
    // before the window can go.
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window, as its system menu would.
        if (wParam == VK_F4 && (lParam & (1 << 29)))
            PostMessage(wm::topLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE | wm::userCommand, 0);
        return 0;
    case WM_SYSCHAR:
        // Alt with a printable key asks the menu of the top-level window for the title it names.
        if (wParam > ' ' && wParam < 0x100 && GetMenu(wm::topLevelOf(hwnd)))
            SendMessage(wm::topLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    case WM_SETTEXT:
        return setText(hwnd, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
        return getText(hwnd, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH: {
        Window* w = wm::fromHandle(hwnd);
        return w ? static_cast<LRESULT>(w->title.size()) : 0;
    }
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ERASEBKGND:
        return eraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // The empty paint validates the update region; without it WM_PAINT would keep coming back.
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_SETCURSOR:
        return setCursor(hwnd, wParam, lParam);
    case WM_ACTIVATE:
        // The low word is the activation state. A minimised window is activated without taking the
        // focus.
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd)) SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    case WM_CTLCOLOR:
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    default:
        return 0;
    }
}
