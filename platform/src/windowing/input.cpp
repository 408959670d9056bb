// Mouse and keyboard: routing queued input (hit test, capture, the caption move loop), focus,
// activation, key state and the pointer position.
//
// A press asks WM_NCHITTEST of the window under the pointer: HTCAPTION starts a move of the window
// inside its parent (the procedure sees nothing of it but WM_MOVE), HTNOWHERE drops the press,
// HTTRANSPARENT passes it to the window below, HTCLIENT delivers the client message, HTMENU (a
// left press on the menu bar) gives the top-level window WM_SYSCOMMAND SC_MOUSEMENU. With a capture
// every mouse event goes to the capturing window, without a hit test, wherever the pointer is.
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "automation.h"
#include "codepage.h"
#include "window_internal.h"

namespace {

HWND capture = nullptr;
HWND focus = nullptr;
HWND active = nullptr;
BYTE keyState[256];       // as of the last message taken from the queue
std::atomic<BYTE> asyncState[256];  // as of the last input that arrived
POINT cursorPos{0, 0};
POINT lastQtMove{-100000, -100000};
bool suppressMove = false;
POINT suppressAt{0, 0};
// The part of a notch that the wheel has turned over wheelWindow and that has not yet made one.
HWND wheelWindow = nullptr;
int wheelRest = 0;

struct MoveLoop {
    bool active = false;
    HWND window = nullptr;
    POINT start{};
    RECT startRect{};
} moveLoop;

bool contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The windows under a point, the topmost and deepest first, then those below it.
void collectAt(HWND hwnd, POINT point, std::vector<HWND>& out) {
    Window* w = wm::fromHandle(hwnd);
    if (!w) return;
    std::vector<HWND> children = w->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Window* c = wm::fromHandle(*it);
        if (!c || !(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
        RECT r;
        GetWindowRect(*it, &r);
        if (contains(r, point)) collectAt(*it, point, out);
    }
    out.push_back(hwnd);
}

std::vector<HWND> windowsAt(POINT point) {
    std::vector<HWND> out;
    HWND top = wm::windowFromScreenPoint(point, false);
    if (top) collectAt(wm::topLevelOf(top), point, out);
    return out;
}

UINT mouseMessage(const wm::InputEvent& e, HWND target) {
    switch (e.kind) {
    case wm::InputEvent::MousePress:
        return e.button ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    case wm::InputEvent::MouseRelease:
        return e.button ? WM_RBUTTONUP : WM_LBUTTONUP;
    case wm::InputEvent::MouseDoubleClick: {
        Window* w = wm::fromHandle(target);
        bool wantsDouble = w && (w->windowClass->style & CS_DBLCLKS);
        if (e.button) return wantsDouble ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
        return wantsDouble ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    }
    default:
        return WM_MOUSEMOVE;
    }
}

void setKey(BYTE* table, int vk, bool down) {
    if (vk <= 0 || vk > 255) return;
    if (down && !(table[vk] & 0x80)) table[vk] ^= 1;  // the toggle bit flips on each press
    table[vk] = static_cast<BYTE>((table[vk] & 1) | (down ? 0x80 : 0));
}

void applyModifiers(const wm::InputEvent& e) {
    setKey(keyState, VK_CONTROL, e.ctrl);
    setKey(keyState, VK_SHIFT, e.shift);
    setKey(keyState, VK_MENU, e.alt);
}

void continueMove(const wm::InputEvent& e) {
    Window* w = wm::fromHandle(moveLoop.window);
    if (!w) {
        moveLoop.active = false;
        return;
    }
    if (e.kind == wm::InputEvent::MouseMove || e.kind == wm::InputEvent::MouseRelease) {
        POINT p = e.screen;
        if (Window* parent = wm::fromHandle(w->parent)) {
            // The pointer stays inside the parent's client area while it drags.
            POINT origin = wm::clientOrigin(parent);
            QSize size = wm::clientSize(parent);
            p.x = std::clamp<LONG>(p.x, origin.x, origin.x + std::max(0, size.width() - 1));
            p.y = std::clamp<LONG>(p.y, origin.y, origin.y + std::max(0, size.height() - 1));
        }
        LONG x = moveLoop.startRect.left + p.x - moveLoop.start.x;
        LONG y = moveLoop.startRect.top + p.y - moveLoop.start.y;
        if (x != w->rect.left || y != w->rect.top)
            MoveWindow(moveLoop.window, x, y, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top, TRUE);
    }
    if (e.kind == wm::InputEvent::MouseRelease && e.button == 0) moveLoop.active = false;
}

bool routeMouse(const wm::InputEvent& e, MSG& msg) {
    setKey(keyState, VK_LBUTTON, e.keyFlags & MK_LBUTTON);
    setKey(keyState, VK_RBUTTON, e.keyFlags & MK_RBUTTON);
    applyModifiers(e);
    cursorPos = e.screen;
    if (moveLoop.active) {
        continueMove(e);
        return false;
    }
    bool press = e.kind == wm::InputEvent::MousePress || e.kind == wm::InputEvent::MouseDoubleClick;
    HWND target = nullptr;
    if (wm::fromHandle(capture)) {
        target = capture;
    } else {
        std::vector<HWND> under = windowsAt(e.screen);
        if (under.empty()) return false;
        HWND top = wm::topLevelOf(under.front());
        if (!IsWindowEnabled(top)) return false;
        LPARAM screen = MAKELPARAM(e.screen.x, e.screen.y);
        LRESULT hit = HTNOWHERE;
        for (HWND candidate : under) {
            if (!wm::fromHandle(candidate)) continue;
            hit = SendMessage(candidate, WM_NCHITTEST, 0, screen);
            if (hit != HTTRANSPARENT) {
                target = candidate;
                break;
            }
        }
        if (!target || !wm::fromHandle(target)) return false;
        // The wheel goes to the window under the pointer as it is: no activation, no cursor, no caption.
        bool wheel = e.kind == wm::InputEvent::MouseWheel;
        if (wheel && hit != HTCLIENT) return false;
        if (!wheel)
            SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                        MAKELPARAM(static_cast<WORD>(hit), mouseMessage(e, target)));
        if (press && GetActiveWindow() != top && wm::fromHandle(top)) SetActiveWindow(top);
        Window* w = wm::fromHandle(target);
        if (!w) return false;
        if (press && hit == HTCAPTION && e.button == 0) {
            moveLoop.active = true;
            moveLoop.window = target;
            moveLoop.start = e.screen;
            moveLoop.startRect = w->rect;
            return false;
        }
        if (hit == HTMENU) {
            // A left press on the menu bar opens a title's pop-up, through the window's system command.
            if (!press || e.button != 0) return false;
            msg = MSG{};
            msg.hwnd = target;
            msg.message = WM_SYSCOMMAND;
            msg.wParam = SC_MOUSEMENU;
            msg.lParam = screen;
            msg.time = e.time;
            msg.pt = e.screen;
            return true;
        }
        if (hit != HTCLIENT) return false;
    }
    Window* w = wm::fromHandle(target);
    if (e.kind == wm::InputEvent::MouseWheel) {
        msg = MSG{};
        msg.hwnd = target;
        msg.message = WM_MOUSEWHEEL;
        msg.wParam = MAKEWPARAM(static_cast<WORD>(e.keyFlags), static_cast<WORD>(static_cast<short>(e.wheel)));
        msg.lParam = MAKELPARAM(static_cast<WORD>(static_cast<short>(e.screen.x)), static_cast<WORD>(static_cast<short>(e.screen.y)));
        msg.time = e.time;
        msg.pt = e.screen;
        return true;
    }
    POINT origin = wm::clientOrigin(w);
    msg = MSG{};
    msg.hwnd = target;
    msg.message = mouseMessage(e, target);
    msg.wParam = e.keyFlags;
    msg.lParam = MAKELPARAM(static_cast<WORD>(static_cast<short>(e.screen.x - origin.x)),
                            static_cast<WORD>(static_cast<short>(e.screen.y - origin.y)));
    msg.time = e.time;
    msg.pt = e.screen;
    return true;
}

bool routeKey(const wm::InputEvent& e, MSG& msg) {
    bool down = e.kind == wm::InputEvent::KeyDown;
    applyModifiers(e);
    setKey(keyState, e.virtualKey, down);
    HWND target = wm::fromHandle(focus) ? focus : wm::fromHandle(active) ? active : nullptr;
    if (!target) return false;
    bool system = e.alt && !e.ctrl;
    msg = MSG{};
    msg.hwnd = target;
    msg.message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    msg.wParam = static_cast<WPARAM>(e.virtualKey);
    DWORD lParam = 1 | (static_cast<DWORD>(e.character & 0xFF) << 16);
    if (e.alt) lParam |= 1u << 29;
    if (!down) lParam |= 0xC0000000u;
    msg.lParam = static_cast<LPARAM>(lParam);
    msg.time = e.time;
    msg.pt = cursorPos;
    return true;
}

int virtualKeyOf(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return VK_F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    default: return 0;
    }
}

}  // namespace

namespace wm {

bool routeInput(const InputEvent& event, MSG& msg) {
    if (event.kind == InputEvent::KeyDown || event.kind == InputEvent::KeyUp) return routeKey(event, msg);
    return routeMouse(event, msg);
}

UINT updateButtonState(const InputEvent& e) {
    auto set = [](int vk, bool down) { asyncState[vk] = down ? 0x80 : 0; };
    if (e.kind == InputEvent::MousePress || e.kind == InputEvent::MouseDoubleClick)
        set(e.button ? VK_RBUTTON : VK_LBUTTON, true);
    else if (e.kind == InputEvent::MouseRelease)
        set(e.button ? VK_RBUTTON : VK_LBUTTON, false);
    else if (e.kind == InputEvent::KeyDown || e.kind == InputEvent::KeyUp)
        if (e.virtualKey > 0 && e.virtualKey < 256) set(e.virtualKey, e.kind == InputEvent::KeyDown);
    set(VK_CONTROL, e.ctrl);
    set(VK_SHIFT, e.shift);
    set(VK_MENU, e.alt);
    UINT flags = 0;
    if (asyncState[VK_LBUTTON] & 0x80) flags |= MK_LBUTTON;
    if (asyncState[VK_RBUTTON] & 0x80) flags |= MK_RBUTTON;
    if (e.shift) flags |= MK_SHIFT;
    if (e.ctrl) flags |= MK_CONTROL;
    return flags;
}

void forgetWindowInput(HWND hwnd) {
    auto within = [&](HWND h) { return h && (h == hwnd || IsChild(hwnd, h)); };
    if (within(capture) || (capture && !fromHandle(capture))) {
        if (Window* w = fromHandle(capture); w && w->client) w->client->releaseMouse();
        capture = nullptr;
    }
    if (within(focus)) focus = nullptr;
    if (moveLoop.active && within(moveLoop.window)) moveLoop.active = false;
    if (active == hwnd) activateNext(hwnd);
}

void releaseCaptureWithin(HWND hwnd) {
    HWND held = GetCapture();
    if (held && (!hwnd || held == hwnd || IsChild(hwnd, held))) ReleaseCapture();
}

void activateNext(HWND leaving) {
    if (active != leaving) return;
    active = nullptr;
    // The owner takes over, as when a dialog ends; else the newest other window that is shown.
    auto usable = [&](Window* w) { return w && w != leaving && !w->destroying && isShown(w); };
    Window* w = fromHandle(leaving);
    Window* next = w ? fromHandle(w->owner) : nullptr;
    if (!usable(next)) {
        next = nullptr;
        const std::vector<HWND>& tops = topLevelWindows();
        for (auto it = tops.rbegin(); it != tops.rend() && !next; ++it)
            if (usable(fromHandle(*it))) next = fromHandle(*it);
    }
    if (next) SetActiveWindow(next);
}

void mouseFromQt(HWND hwnd, QMouseEvent* event, InputEvent::Kind kind, bool onMenuBar) {
    Window* w = fromHandle(hwnd);
    if (!w) return;
    event->accept();
    if (kind != InputEvent::MouseMove && event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    QPoint local = event->position().toPoint();
    POINT origin = onMenuBar ? innerOrigin(w) : clientOrigin(w);
    InputEvent e;
    e.kind = kind;
    e.button = event->button() == Qt::RightButton ? 1 : 0;
    e.screen = POINT{origin.x + local.x(), origin.y + local.y()};
    Qt::KeyboardModifiers modifiers = event->modifiers();
    e.ctrl = modifiers & Qt::ControlModifier;
    e.shift = modifiers & Qt::ShiftModifier;
    e.alt = modifiers & Qt::AltModifier;
    if (kind == InputEvent::MouseMove) {
        // The pointer placed by SetCursorPos is not a move of the user's.
        if (suppressMove && e.screen.x == suppressAt.x && e.screen.y == suppressAt.y) {
            suppressMove = false;
            return;
        }
        if (e.screen.x == lastQtMove.x && e.screen.y == lastQtMove.y) return;
        lastQtMove = e.screen;
    }
    suppressMove = false;
    queueInput(e);
}

void keyFromQt(QKeyEvent* event, bool down) {
    event->accept();
    InputEvent e;
    e.kind = down ? InputEvent::KeyDown : InputEvent::KeyUp;
    e.virtualKey = virtualKeyOf(event->key());
    QString text = event->text();
    // A typed character reaches the program in its code page; one the code page lacks is not typed.
    std::u32string characters = text.toStdU32String();
    if (characters.size() == 1 && codeOfCharacter(characters[0]) > 0) e.character = codeOfCharacter(characters[0]);
    if (e.virtualKey == 0 && e.character == 0) return;
    Qt::KeyboardModifiers modifiers = event->modifiers();
    e.ctrl = modifiers & Qt::ControlModifier;
    e.shift = modifiers & Qt::ShiftModifier;
    e.alt = modifiers & Qt::AltModifier;
    queueInput(e);
}

void wheelFromQt(HWND hwnd, QWheelEvent* event) {
    Window* w = fromHandle(hwnd);
    if (!w) return;
    event->accept();
    // The vertical wheel, else a horizontal one (a tilt, a sideways swipe): away from the user and to the
    // left are both toward the lower value, as Qt gives them, positive.
    QPoint angle = event->angleDelta();
    int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (delta == 0) return;
    // A turn the other way, a new gesture or another window starts the count again.
    bool turnedBack = wheelRest != 0 && (delta > 0) != (wheelRest > 0);
    if (turnedBack || event->phase() == Qt::ScrollBegin || hwnd != wheelWindow) wheelRest = 0;
    wheelWindow = hwnd;
    wheelRest += delta;
    QPoint local = event->position().toPoint();
    POINT origin = clientOrigin(w);
    InputEvent e;
    e.kind = InputEvent::MouseWheel;
    e.screen = POINT{origin.x + local.x(), origin.y + local.y()};
    Qt::KeyboardModifiers modifiers = event->modifiers();
    e.ctrl = modifiers & Qt::ControlModifier;
    e.shift = modifiers & Qt::ShiftModifier;
    e.alt = modifiers & Qt::AltModifier;
    while (wheelRest >= WHEEL_DELTA || wheelRest <= -WHEEL_DELTA) {
        e.wheel = wheelRest > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
        wheelRest -= e.wheel;
        queueInput(e);
    }
}

}  // namespace wm

namespace automation {

bool injectMouse(HWND hwnd, int x, int y, int button, MouseAction action, bool ctrl, bool shift) {
    Window* w = wm::fromHandle(hwnd);
    if (!w) return false;
    POINT origin = wm::clientOrigin(w);
    wm::InputEvent e;
    e.screen = POINT{origin.x + x, origin.y + y};
    e.button = button ? 1 : 0;
    e.ctrl = ctrl;
    e.shift = shift;
    switch (action) {
    case MouseAction::press:
        e.kind = wm::InputEvent::MousePress;
        break;
    case MouseAction::release:
        e.kind = wm::InputEvent::MouseRelease;
        break;
    case MouseAction::doubleClick:
        e.kind = wm::InputEvent::MouseDoubleClick;
        break;
    case MouseAction::move:
        e.kind = wm::InputEvent::MouseMove;
        break;
    }
    wm::queueInput(e);
    return true;
}

void injectWheel(HWND hwnd, int x, int y, int notches) {
    Window* w = wm::fromHandle(hwnd);
    if (!w) return;
    POINT origin = wm::clientOrigin(w);
    wm::InputEvent e;
    e.kind = wm::InputEvent::MouseWheel;
    e.screen = POINT{origin.x + x, origin.y + y};
    e.wheel = notches < 0 ? WHEEL_DELTA : -WHEEL_DELTA;
    for (int i = 0; i < std::abs(notches); ++i) wm::queueInput(e);
}

void injectKey(int virtualKey, int character, bool ctrl, bool shift, bool alt) {
    wm::InputEvent e;
    e.ctrl = ctrl;
    e.shift = shift;
    e.alt = alt;
    auto modifier = [&](int vk, bool down) {
        wm::InputEvent m = e;
        m.kind = down ? wm::InputEvent::KeyDown : wm::InputEvent::KeyUp;
        m.virtualKey = vk;
        wm::queueInput(m);
    };
    if (ctrl) modifier(VK_CONTROL, true);
    if (shift) modifier(VK_SHIFT, true);
    if (alt) modifier(VK_MENU, true);
    e.virtualKey = virtualKey;
    e.character = character;
    e.kind = wm::InputEvent::KeyDown;
    wm::queueInput(e);
    e.kind = wm::InputEvent::KeyUp;
    wm::queueInput(e);
    if (alt) modifier(VK_MENU, false);
    if (shift) modifier(VK_SHIFT, false);
    if (ctrl) modifier(VK_CONTROL, false);
}

}  // namespace automation

HWND SetCapture(HWND hwnd) {
    HWND old = capture;
    Window* w = wm::fromHandle(hwnd);
    if (!w) return old;
    capture = hwnd;
    // On a desktop the grab brings presses from outside the program's windows as well.
    if (!automation::active() && w->client && w->client->isVisible()) w->client->grabMouse();
    if (old && old != hwnd && wm::fromHandle(old)) {
        if (Window* o = wm::fromHandle(old); o->client && !automation::active()) o->client->releaseMouse();
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    }
    return old;
}

BOOL ReleaseCapture() {
    HWND old = capture;
    capture = nullptr;
    if (Window* w = wm::fromHandle(old)) {
        if (w->client && !automation::active()) w->client->releaseMouse();
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture() { return wm::fromHandle(capture) ? capture : nullptr; }

HWND SetFocus(HWND hwnd) {
    HWND old = wm::fromHandle(focus) ? focus : nullptr;
    if (hwnd && !wm::fromHandle(hwnd)) return nullptr;
    if (hwnd == old) return old;
    if (hwnd) {
        HWND top = wm::topLevelOf(hwnd);
        if (top != active) SetActiveWindow(top);
        old = wm::fromHandle(focus) ? focus : nullptr;
        if (hwnd == old) return old;
    }
    focus = hwnd;
    if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && focus == hwnd && wm::fromHandle(hwnd))
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() { return wm::fromHandle(focus) ? focus : nullptr; }

namespace {

// Makes top the active window and tells both windows. The desktop is asked to activate its frame only
// when the change is the program's: asking for what the desktop has just done starts a loop with it.
HWND activate(HWND top, bool askDesktop) {
    Window* w = wm::fromHandle(top);
    HWND old = wm::fromHandle(active) ? active : nullptr;
    if (!w || w->destroying || top == old) return old;
    active = top;
    if (askDesktop && w->frame && w->frame->isVisible() && !automation::active()) w->frame->activateWindow();
    if (old) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
    if (active == top && wm::fromHandle(top)) {
        wm::countActivation();
        SendMessage(top, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    }
    return old;
}

// The enabled, shown window that a disabled owner waits for: its newest enabled owned window, else one
// further down a chain of modal dialogs (a dialog waiting for its own).
HWND enabledPopupOf(HWND owner) {
    for (int depth = 0; owner && depth < 16; ++depth) {
        HWND waiting = nullptr;
        const std::vector<HWND>& tops = wm::topLevelWindows();
        for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
            Window* w = wm::fromHandle(*it);
            if (!w || w->owner != owner || w->destroying || !wm::isShown(w)) continue;
            if (!(w->style & WS_DISABLED)) return *it;
            if (!waiting) waiting = *it;
        }
        owner = waiting;
    }
    return nullptr;
}

}  // namespace

namespace wm {

void desktopActivated(HWND hwnd) {
    Window* w = fromHandle(hwnd);
    if (!w || w->destroying) return;
    countDesktopActivation();
    // A modal loop of Qt's own (a message box, the file chooser) keeps the activation.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != w->frame.get()) {
        modal->raise();
        modal->activateWindow();
        return;
    }
    HWND popup = (w->style & WS_DISABLED) ? enabledPopupOf(hwnd) : nullptr;
    if (!popup) {
        activate(hwnd, false);
        return;
    }
    // The owner of a modal dialog was chosen: the dialog comes forward instead, once.
    if (Window* p = fromHandle(popup); p && p->frame) {
        p->frame->raise();
        p->frame->activateWindow();
    }
    activate(popup, false);
}

}  // namespace wm

HWND SetActiveWindow(HWND hwnd) {
    if (wm::isForeign(hwnd)) {
        registry::raiseForeignWindow(hwnd->foreignWindow);
        return GetActiveWindow();
    }
    return activate(wm::topLevelOf(hwnd), true);
}

HWND GetActiveWindow() { return wm::fromHandle(active) ? active : nullptr; }

short GetKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 255) return 0;
    BYTE state = keyState[virtualKey];
    return static_cast<short>(((state & 0x80) ? 0x8000 : 0) | (state & 1));
}

BOOL SetCursorPos(int x, int y) {
    cursorPos = POINT{x, y};
    suppressMove = true;
    suppressAt = cursorPos;
    if (!automation::active()) QCursor::setPos(x, y);
    return TRUE;
}
