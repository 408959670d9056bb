// Where windows are: rectangles and client areas, showing, moving, stacking, and the window under a
// point.
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "registry.h"
#include "window_internal.h"

namespace {

// Closes the gap and keeps the order of the rest, which matters because these lists hold stacking
// order. A handle that is not in the list changes nothing.
void removeFrom(std::vector<HWND>& list, HWND hwnd) {
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

LRESULT send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(hwnd, message, wParam, lParam);
}

}  // namespace

namespace wm {

// Sets a window's rectangle and tells it, as MoveWindow and the move loop do.
void placeWindow(HWND hwnd, const RECT& rect) {
    Window* w = wm::fromHandle(hwnd);
    if (!w) return;
    // Both flags are worked out against the old rectangle, so they must be taken before w->rect is
    // overwritten below.
    bool moved = rect.left != w->rect.left || rect.top != w->rect.top;
    bool sized = rect.right - rect.left != w->rect.right - w->rect.left ||
                 rect.bottom - rect.top != w->rect.bottom - w->rect.top;
    if (moved || sized) {
        wm::uncover(w);
        wm::unshareImage(w);
    }
    w->rect = rect;
    // normalRect follows the rectangle only while the window is neither minimized nor maximized.
    // ShowWindow reads it back when a maximized window returns to its normal size.
    if (!w->minimized && !w->maximized) w->normalRect = rect;
    wm::applyGeometry(w);
    if (sized) {
        wm::ensureImage(w);
        wm::invalidate(w, QRect(QPoint(0, 0), wm::clientSize(w)), true);
    }
    if (moved) {
        // A top-level window is told the screen position of its client area, a child its position
        // within the parent. With the outer corner at (100, 50), a frame of 4 on the left and 24
        // on top and no menu bar, the message carries (104, 74).
        POINT origin = wm::isTopLevel(w) ? wm::clientOrigin(w) : POINT{w->rect.left, w->rect.top};
        send(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    }
    // The WM_MOVE handler may have destroyed the window, so the handle is looked up again before w
    // is used. The size is also read afresh, in case the handler changed it.
    if (sized && (w = wm::fromHandle(hwnd))) {
        QSize size = wm::clientSize(w);
        send(hwnd, WM_SIZE, w->maximized ? 2 : 0, MAKELPARAM(size.width(), size.height()));
    }
}

int menuBarHeight(const Window* w) {
    return w->menuBar ? menuBarPixels : 0;
}

// Takes the desktop's frame and the menu bar off the outer rectangle, and stops at zero when they
// are larger than the window. A 300 by 200 window with margins of 4 left, 24 top, 4 right and 4
// bottom and no menu bar has a client area of 292 by 172.
QSize clientSize(const Window* w) {
    const QMargins& m = w->desktopFrame;
    int width = std::max<LONG>(0, w->rect.right - w->rect.left - m.left() - m.right());
    int height = std::max<LONG>(0, w->rect.bottom - w->rect.top - m.top() - m.bottom() - menuBarHeight(w));
    return QSize(width, height);
}

POINT innerOrigin(const Window* w) {
    return POINT{w->rect.left + w->desktopFrame.left(), w->rect.top + w->desktopFrame.top()};
}

// A child's rectangle is relative to its parent's client area, so the offsets are added up the
// chain until a top-level window supplies its screen position. If that client area starts at (104,
// 74), a child at (10, 10) starts at (114, 84). A parent handle that no longer resolves counts as
// (0, 0).
POINT clientOrigin(const Window* w) {
    if (isTopLevel(w)) {
        POINT inner = innerOrigin(w);
        return POINT{inner.x, inner.y + menuBarHeight(w)};
    }
    Window* parent = fromHandle(w->parent);
    POINT origin = parent ? clientOrigin(parent) : POINT{0, 0};
    return POINT{origin.x + w->rect.left, origin.y + w->rect.top};
}

bool keepsItsSize(const Window* w) {
    return isTopLevel(w) && !(w->style & WS_THICKFRAME);
}

// One hidden or minimized ancestor is enough to make the answer false. A null window passes as
// shown, so callers check the pointer first.
bool isShown(const Window* w) {
    for (; w; w = fromHandle(w->parent))
        if (!(w->style & WS_VISIBLE) || w->minimized) return false;
    return true;
}

// Carries w->rect over to the Qt widgets. Qt's setGeometry counts without the desktop's frame, so
// a top-level window passes its inner corner and size, and its client widget sits below the menu
// bar. A child's rectangle is already in its parent's coordinates and is used as it stands.
void applyGeometry(Window* w) {
    if (w->frame) {
        const QMargins& m = w->desktopFrame;
        int width = std::max<LONG>(0, w->rect.right - w->rect.left - m.left() - m.right());
        int height = std::max<LONG>(0, w->rect.bottom - w->rect.top - m.top() - m.bottom());
        POINT inner = innerOrigin(w);
        int bar = menuBarHeight(w);
        // A maximized or minimized frame is not resized below, so its present size is passed on
        // instead of the one worked out from the rectangle.
        storeGeometryChanging(w, w->maximized || w->minimized ? w->frame->size() : QSize(width, height),
                              QRect(0, bar, width, std::max(0, height - bar)));
        // While this is set, FrameWidget's move and resize handlers return at once. Without it the
        // geometry set here would come back through frameGeometryChanged as if the desktop had
        // changed it.
        w->frame->settingGeometry = true;
        if (!w->maximized && !w->minimized) {
            // Equal minimum and maximum sizes tell the desktop that the window cannot be resized.
            if (keepsItsSize(w)) w->frame->setFixedSize(width, height);
            QPoint place(inner.x, inner.y);
            // Only a visible frame that really changes place is recorded, since no confirmation
            // would come for the others. The test has to run before setGeometry, which makes the
            // two places equal.
            if (hasDesktopFrames() && w->frame->isVisible() && w->frame->geometry().topLeft() != place) {
                // The desktop confirms each move later, in order; the few last are kept to know them.
                if (w->requestedPlaces.size() >= 8) w->requestedPlaces.erase(w->requestedPlaces.begin());
                w->requestedPlaces.push_back(place);
            }
            w->frame->setGeometry(inner.x, inner.y, width, height);
        }
        w->frame->settingGeometry = false;
        if (w->menuBar) w->menuBar->setGeometry(0, 0, width, bar);
        if (w->client) w->client->setGeometry(0, bar, width, std::max(0, height - bar));
    } else if (w->client) {
        int width = std::max<LONG>(0, w->rect.right - w->rect.left);
        int height = std::max<LONG>(0, w->rect.bottom - w->rect.top);
        w->client->setGeometry(w->rect.left, w->rect.top, width, height);
    }
}

namespace {
// The desktop's frame as last seen around a captioned window; the next ones are made to fit it.
QMargins lastDesktopFrame;
}  // namespace

// Until a frame with a top edge has been seen, the menu bar's height stands in for the caption's.
int captionPixels() {
    return lastDesktopFrame.top() > 0 ? lastDesktopFrame.top() : menuBarPixels;
}

// The answer is fixed by the first call, so that call must come after the QGuiApplication exists;
// before then the platform name is empty.
bool hasDesktopFrames() {
    // The offscreen platform's frame is a pretence of its own: headless windows have none.
    static const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    return !offscreen;
}

QMargins expectedDesktopFrame(const Window* w) {
    // WS_CAPTION is made of two bits, so both are compared; a window with only a border does not
    // match. A window without WS_POPUP counts as captioned whatever its other bits.
    bool captioned = (w->style & WS_CAPTION) == WS_CAPTION || !(w->style & WS_POPUP);
    return captioned ? lastDesktopFrame : QMargins();
}

// A move that the desktop confirms late: the place of a request older than the newest one. Once the
// newest is confirmed, the older ones are done with.
static bool staleConfirmation(Window* w, QPoint place) {
    auto& asked = w->requestedPlaces;
    // With A, B and C requested, a report of A leaves B and C and is stale; a report of C then
    // empties the list and is not. A place that was never requested leaves the list alone and is
    // taken as the desktop's own change.
    auto found = std::find(asked.begin(), asked.end(), place);
    if (found == asked.end()) return false;
    bool newest = found + 1 == asked.end();
    asked.erase(asked.begin(), found + 1);
    return !newest;
}

// A window shown and activated while the desktop's active window is another of the program's than its
// owner (the MIDI monitor opened from a panel): icewm gives a new dialog the focus only when the window
// it belongs to has it, and takes no activation that a program asks for. For its first mapping the
// window says it belongs to the active one; a moment later it belongs to its owner again.
void standByActiveWindow(Window* w) {
    Window* owner = fromHandle(w->owner);
    if (!hasDesktopFrames() || !w->frame || !owner || !owner->frame) return;
    // The desktop's active window: the layer's own has already moved to the new window.
    QWindow* by = QGuiApplication::focusWindow();
    // Asking for the id makes Qt create the native window, without which windowHandle may still be
    // null before the first showing.
    w->frame->winId();
    QWindow* shown = w->frame->windowHandle();
    QWindow* ownerWindow = owner->frame->windowHandle();
    if (!by || !shown || !ownerWindow || by == shown || by == ownerWindow) return;
    shown->setTransientParent(by);
    QPointer<QWindow> restored = ownerWindow;
    // With the frame as its context the timer dies with the frame. The owner's window may go
    // earlier, which is why it is held by a QPointer.
    QTimer::singleShot(2000, w->frame.get(), [shown, restored] {
        if (!restored) return;
        shown->setTransientParent(restored);
        announceOwner(shown, restored);
    });
}

// Measures the desktop's frame and compares it with the one on record. A new frame is adopted and
// the window placed again around it; with the same frame, a differing rectangle is taken over as
// the desktop's move or resize. watchFrame sets lastLook on its final try, and then a frame of
// none is accepted as the real answer.
void frameGeometryChanged(HWND hwnd, bool lastLook) {
    Window* w = fromHandle(hwnd);
    if (!w || !w->frame || !hasDesktopFrames()) return;
    QRect inner = w->frame->geometry();
    QRect outer = w->frame->frameGeometry();
    QMargins m(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
               outer.bottom() - inner.bottom());
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0) m = QMargins();
    // Qt reports a frame of none until the desktop has said which it drew; placing the window for that
    // would move it by the frame's width and height, and the desktop's late answer to that move would
    // then count as the user's.
    if (w->frameAwaited) {
        if (m.isNull() && !lastLook) return;
        w->frameAwaited = false;
    }
    if (staleConfirmation(w, inner.topLeft())) return;
    // QRect's right() and bottom() lie one pixel inside the exclusive edges a RECT uses, so left
    // plus width is taken: 100 and 300 give 400, where right() gives 399.
    RECT rect{outer.left(), outer.top(), outer.left() + outer.width(), outer.top() + outer.height()};
    if (m != w->desktopFrame) {
        // The frame's outer top left stays where the program put it.
        QMargins before = w->desktopFrame;
        w->desktopFrame = m;
        if (!m.isNull()) lastDesktopFrame = m;
        rect = w->rect;
        // A window that cannot be resized grows by the change in the frame, so that its client
        // area keeps its size. Going from no frame to 4 left, 24 top, 4 right and 4 bottom adds 8
        // to the right edge and 28 to the bottom.
        if (keepsItsSize(w)) {
            rect.right += m.left() + m.right() - before.left() - before.right();
            rect.bottom += m.top() + m.bottom() - before.top() - before.bottom();
        }
        QSize clientBefore = clientSize(w);
        placeWindow(hwnd, rect);
        if ((w = fromHandle(hwnd)) && clientSize(w) != clientBefore) {
            // The rectangle stayed while the client area changed: it is repainted and told.
            ensureImage(w);
            invalidate(w, QRect(QPoint(0, 0), clientSize(w)), true);
            QSize size = clientSize(w);
            send(hwnd, WM_SIZE, w->maximized ? 2 : 0, MAKELPARAM(size.width(), size.height()));
        }
        return;
    }
    // Nothing differs from the record, so no messages are sent.
    if (rect.left == w->rect.left && rect.top == w->rect.top && rect.right == w->rect.right &&
        rect.bottom == w->rect.bottom)
        return;
    placeWindow(hwnd, rect);
}

HWND windowFromScreenPoint(POINT point, bool enabledOnly) {
    std::function<HWND(HWND)> descend = [&](HWND hwnd) -> HWND {
        Window* w = fromHandle(hwnd);
        // Children are kept from bottom to top, so the walk runs backwards and the first hit is
        // the topmost. The search goes on inside that child alone; when no child is hit, the
        // window itself is the answer. With enabledOnly a disabled child is passed over and the
        // point falls to what lies beneath it.
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
            Window* c = fromHandle(*it);
            if (!c || !(c->style & WS_VISIBLE)) continue;
            if (enabledOnly && (c->style & WS_DISABLED)) continue;
            RECT r;
            GetWindowRect(*it, &r);
            if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return descend(*it);
        }
        return hwnd;
    };
    // The newest shown top-level window lies on top, except that the active one is raised.
    std::vector<HWND> order(topLevelWindows().rbegin(), topLevelWindows().rend());
    HWND active = GetActiveWindow();
    if (active) {
        removeFrom(order, active);
        order.insert(order.begin(), active);
    }
    for (HWND top : order) {
        Window* t = fromHandle(top);
        if (!t || !isShown(t)) continue;
        // Inside the desktop's frame, which is not the program's.
        POINT inner = innerOrigin(t);
        // The rectangle starts above the menu bar, so a point on the bar still belongs to this
        // window.
        RECT r{inner.x, inner.y, t->rect.right - t->desktopFrame.right(), t->rect.bottom - t->desktopFrame.bottom()};
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return descend(top);
    }
    return nullptr;
}

}  // namespace wm

BOOL ShowWindow(HWND hwnd, int cmdShow) {
    // A foreign window can only be raised here; a request to hide it does nothing and still
    // returns TRUE.
    if (wm::isForeign(hwnd)) {
        if (cmdShow != SW_HIDE) registry::raiseForeignWindow(hwnd->foreignWindow);
        return TRUE;
    }
    Window* w = wm::fromHandle(hwnd);
    if (!w) return FALSE;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool wasShown = wm::isShown(w);
    bool show = cmdShow != SW_HIDE;
    bool activate = show && cmdShow != SW_SHOWNOACTIVATE && cmdShow != SW_SHOWNA && cmdShow != SW_SHOWMINNOACTIVE &&
                    cmdShow != SW_MINIMIZE;
    // Sent only when visibility changes, and before the style bit does, so the handler still finds
    // the old state. It may destroy the window, hence the fresh lookup on the next line.
    if (show != wasVisible) send(hwnd, WM_SHOWWINDOW, show, 0);
    if (!(w = wm::fromHandle(hwnd))) return wasVisible;
    if (!show) {
        wm::uncover(w);
        wm::unshareImage(w);
    }
    if (show) w->style |= WS_VISIBLE;
    else w->style &= ~WS_VISIBLE;
    bool wasMaximized = w->maximized;
    if (wm::isTopLevel(w)) {
        switch (cmdShow) {
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            w->minimized = true;
            w->maximized = false;
            break;
        case SW_SHOWMAXIMIZED:
            w->minimized = false;
            w->maximized = true;
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            w->minimized = false;
            w->maximized = false;
            break;
        // The other commands, SW_SHOW and SW_HIDE among them, keep the minimized or maximized
        // state as it was.
        default:
            break;
        }
        if (!show) w->frame->hide();
        else if (w->minimized) w->frame->showMinimized();
        else if (w->maximized) w->frame->showMaximized();
        else {
            // The rectangle may have followed the maximized size in the meantime, so the normal
            // one is put back before it goes to Qt.
            if (wasMaximized) w->rect = w->normalRect;
            wm::applyGeometry(w);
            if (activate && !wasVisible) wm::standByActiveWindow(w);
            w->frame->showNormal();
        }
    } else {
        w->client->setVisible(show);
    }
    // A child shown inside a hidden parent is still not on screen and needs no repaint; showing
    // the parent later invalidates the whole tree.
    if (show && !wasShown && wm::isShown(w)) wm::invalidateTree(hwnd, true);
    if (!show || w->minimized) wm::releaseCaptureWithin(hwnd);
    if (!show) {
        HWND focus = GetFocus();
        // The focus must not stay inside a hidden window: it goes to the parent, or to no window
        // for one without a parent.
        if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(w->parent ? w->parent : nullptr);
        if (wm::isTopLevel(w)) wm::activateNext(hwnd);
    }
    if (activate && wm::isTopLevel(w) && !w->minimized) SetActiveWindow(hwnd);
    return wasVisible;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = wm::fromHandle(hwnd);
    if (!w) return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable) w->style &= ~WS_DISABLED;
    else w->style |= WS_DISABLED;
    // Equal values mean the state was already the one asked for: a disabled window that is
    // disabled again returns here, without WM_ENABLE or a change of focus.
    if (wasDisabled == !enable) return wasDisabled;
    if (!enable) {
        HWND focus = GetFocus();
        if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(nullptr);
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

// Negative sizes become zero, and the repaint argument is not used.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
    if (!wm::fromHandle(hwnd)) return FALSE;
    wm::placeWindow(hwnd, RECT{x, y, x + std::max(0, width), y + std::max(0, height)});
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = wm::fromHandle(hwnd);
    if (!w) return FALSE;
    RECT rect = w->rect;
    if (!(flags & SWP_NOMOVE)) {
        // The far edges shift by the same distance as the near ones, so they have to be moved
        // before left and top are overwritten. Moving 10..110 to x = 30 adds 20 and gives 30..130.
        rect.right += x - rect.left;
        rect.bottom += y - rect.top;
        rect.left = x;
        rect.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        // Measured from the left and top edges already moved above, so a combined move and resize
        // comes out right.
        rect.right = rect.left + std::max(0, cx);
        rect.bottom = rect.top + std::max(0, cy);
    }
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) {
            BringWindowToTop(hwnd);
        } else if (Window* after = wm::fromHandle(insertAfter); after && after->parent == w->parent && w->parent) {
            Window* parent = wm::fromHandle(w->parent);
            // The list runs from bottom to top, so inserting before insertAfter puts the window
            // directly beneath it: with A, B, C, placing A after C gives B, A, C. The removal
            // comes first because it would invalidate the position found.
            removeFrom(parent->children, hwnd);
            auto at = std::find(parent->children.begin(), parent->children.end(), insertAfter);
            parent->children.insert(at, hwnd);
            w->client->stackUnder(after->client.get());
        }
    }
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) wm::placeWindow(hwnd, rect);
    // The messages sent while placing may have destroyed the window. Showing comes after placing,
    // so the window appears at its new rectangle.
    if (!wm::fromHandle(hwnd)) return TRUE;
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
    if (wm::isForeign(hwnd)) return registry::raiseForeignWindow(hwnd->foreignWindow);
    Window* w = wm::fromHandle(hwnd);
    if (!w) return FALSE;
    if (Window* parent = wm::fromHandle(w->parent)) {
        // The end of the list is the top. The list and the Qt stacking are changed together, since
        // windowFromScreenPoint goes by the list while the screen shows Qt's order.
        removeFrom(parent->children, hwnd);
        parent->children.push_back(hwnd);
        w->client->raise();
    } else {
        w->frame->raise();
        SetActiveWindow(hwnd);
    }
    return TRUE;
}

BOOL SetForegroundWindow(HWND hwnd) {
    if (wm::isForeign(hwnd)) return registry::raiseForeignWindow(hwnd->foreignWindow);
    Window* w = wm::fromHandle(hwnd);
    if (!w) return FALSE;
    // A child cannot be in the foreground by itself, so its top-level window is raised and
    // activated in its place.
    HWND top = wm::topLevelOf(hwnd);
    if (Window* t = wm::fromHandle(top)) {
        t->frame->raise();
        t->frame->activateWindow();
    }
    SetActiveWindow(top);
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = wm::fromHandle(hwnd);
    if (!w || !rect) return FALSE;
    if (wm::isTopLevel(w)) {
        *rect = w->rect;
    } else {
        Window* parent = wm::fromHandle(w->parent);
        POINT origin = parent ? wm::clientOrigin(parent) : POINT{0, 0};
        *rect = RECT{w->rect.left + origin.x, w->rect.top + origin.y, w->rect.right + origin.x,
                     w->rect.bottom + origin.y};
    }
    return TRUE;
}

BOOL IsCaptionOnScreen(const RECT* windowRect) {
    if (!windowRect) return FALSE;
    // In 64 bits: the rectangle may come from any stored numbers.
    int64_t left = windowRect->left, top = windowRect->top, right = windowRect->right, bottom = windowRect->bottom;
    if (right <= left || bottom <= top) return FALSE;
    // The caption cannot reach below the window's own bottom edge. With a caption of 24 and a
    // screen starting at 0, a tall window at top -30 ends its caption at -6 and fails, although
    // its body is visible; at -10 it ends at 14 and passes.
    int64_t captionBottom = std::min<int64_t>(bottom, top + wm::captionPixels());
    for (QScreen* screen : QGuiApplication::screens()) {
        QRect area = screen->geometry();
        if (left < area.left() + int64_t{area.width()} && right > area.left() &&
            top < area.top() + int64_t{area.height()} && captionBottom > area.top())
            return TRUE;
    }
    return FALSE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = wm::fromHandle(hwnd);
    if (!w || !rect) return FALSE;
    QSize size = wm::clientSize(w);
    *rect = RECT{0, 0, size.width(), size.height()};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* w = wm::fromHandle(hwnd);
    if (!w || !point) return FALSE;
    POINT origin = wm::clientOrigin(w);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* w = wm::fromHandle(hwnd);
    if (!w || !point) return FALSE;
    POINT origin = wm::clientOrigin(w);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// Disabled windows are found too, since enabledOnly is false.
HWND WindowFromPoint(POINT point) { return wm::windowFromScreenPoint(point, false); }
