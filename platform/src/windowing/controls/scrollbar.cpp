// The "SCROLLBAR" class, and SetScrollPos, GetScrollPos, SetScrollRange, GetScrollRange on it.
//
// Styles: SBS_HORZ (reports WM_HSCROLL), SBS_VERT (WM_VSCROLL); WS_TABSTOP lets a click give it the focus.
// Messages: WM_PAINT, WM_ENABLE, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MOUSEMOVE, WM_LBUTTONUP, WM_TIMER,
//           WM_CAPTURECHANGED, WM_KEYDOWN (arrows, Page Up/Down, Home, End), WM_MOUSEWHEEL, WM_GETDLGCODE,
//           SBM_SETPOS, SBM_GETPOS, SBM_SETRANGE, SBM_SETRANGEREDRAW, SBM_GETRANGE.
// Notifications to the parent, wParam MAKEWPARAM(code, position), lParam the bar: SB_LINEUP and SB_LINEDOWN
// from the arrows, SB_PAGEUP and SB_PAGEDOWN from the page areas (both repeat while held), SB_THUMBTRACK
// with the dragged position, SB_THUMBPOSITION with the position where the thumb was let go, SB_ENDSCROLL
// when the button is released; a notch of the wheel: SB_LINEUP (up) or SB_LINEDOWN (down), then SB_ENDSCROLL.
// The bar never moves its own thumb: the owner sets it with SetScrollPos.
#include <algorithm>
#include <cstdlib>

#include "controls.h"

namespace controls {

namespace {

enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct BarState {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    Part held = Part::None;
    int lastAlong = 0;      // where the mouse was last, along the bar
    int grabOffset = 0;     // from the thumb's start to the point where it was grabbed
    int trackPosition = 0;  // the dragged thumb's position
};

WindowStates<BarState> states;

constexpr UINT repeatTimer = 1;
constexpr UINT firstRepeatMs = 200;
constexpr UINT repeatMs = 50;

bool vertical(HWND hwnd) {
    return styleOf(hwnd) & SBS_VERT;
}

// The bar's geometry along its length: two square arrows, a square thumb on the track between them.
struct Layout {
    int length = 0;
    int thickness = 0;
    int arrow = 0;
    int trackStart = 0;
    int trackLength = 0;
    int thumbLength = 0;
    bool hasThumb = false;
    int thumbStart = 0;
};

bool enabled(HWND hwnd, const BarState& state) {
    return IsWindowEnabled(hwnd) && state.maximum != state.minimum;
}

int clampPosition(const BarState& state, int position) {
    int low = std::min(state.minimum, state.maximum), high = std::max(state.minimum, state.maximum);
    return std::clamp(position, low, high);
}

Layout layoutOf(HWND hwnd, const BarState& state, int position) {
    RECT client{};
    GetClientRect(hwnd, &client);
    Layout layout;
    bool isVertical = vertical(hwnd);
    layout.length = isVertical ? client.bottom : client.right;
    layout.thickness = isVertical ? client.right : client.bottom;
    layout.arrow = std::min(layout.thickness, layout.length / 2);
    // The thumb and the arrows share their black edges with the track's ends.
    layout.trackStart = std::max(layout.arrow - 1, 0);
    layout.trackLength = layout.length - 2 * layout.trackStart;
    layout.thumbLength = layout.thickness;
    layout.hasThumb = enabled(hwnd, state) && layout.trackLength > layout.thumbLength;
    int span = state.maximum - state.minimum;
    int room = layout.trackLength - layout.thumbLength;
    layout.thumbStart = layout.trackStart;
    if (layout.hasThumb && span != 0) layout.thumbStart += mulDiv(clampPosition(state, position) - state.minimum, room, span);
    return layout;
}

int alongOf(HWND hwnd, LPARAM lParam) {
    return vertical(hwnd) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
}

Part partAt(HWND hwnd, const BarState& state, int along) {
    if (!enabled(hwnd, state)) return Part::None;
    Layout layout = layoutOf(hwnd, state, state.position);
    if (along < layout.arrow) return Part::LineUp;
    if (along >= layout.length - layout.arrow) return Part::LineDown;
    if (!layout.hasThumb) return Part::None;
    if (along < layout.thumbStart) return Part::PageUp;
    if (along >= layout.thumbStart + layout.thumbLength) return Part::PageDown;
    return Part::Thumb;
}

void notify(HWND hwnd, int code, int position) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    UINT message = vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(parent, message, MAKEWPARAM(code, static_cast<WORD>(position)), reinterpret_cast<LPARAM>(hwnd));
}

int codeOf(Part part) {
    switch (part) {
    case Part::LineUp: return SB_LINEUP;
    case Part::LineDown: return SB_LINEDOWN;
    case Part::PageUp: return SB_PAGEUP;
    case Part::PageDown: return SB_PAGEDOWN;
    default: return -1;
    }
}

// A rectangle given along and across the bar.
RECT barRect(HWND hwnd, int alongStart, int alongEnd, int acrossStart, int acrossEnd) {
    if (vertical(hwnd)) return RECT{acrossStart, alongStart, acrossEnd, alongEnd};
    return RECT{alongStart, acrossStart, alongEnd, acrossEnd};
}

void drawTrack(HDC hdc, const RECT& r, bool pressed) {
    if (pressed) {
        fill(hdc, r, RGB(0, 0, 0));
        return;
    }
    // The platform's track: a fine dither of white and the button face.
    fill(hdc, r, sysColor(COLOR_BTNFACE));
    COLORREF white = RGB(255, 255, 255);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left + ((r.left + y) & 1); x < r.right; x += 2) SetPixel(hdc, x, y, white);
}

void drawBox(HDC hdc, const RECT& r, bool pressed) {
    drawEdge(hdc, r, RGB(0, 0, 0), RGB(0, 0, 0));
    RECT face = r;
    InflateRect(&face, -1, -1);
    drawRaisedFace(hdc, face, pressed);
}

void paint(HWND hwnd, BarState& state, HDC hdc) {
    RECT client{};
    GetClientRect(hwnd, &client);
    bool isEnabled = enabled(hwnd, state);
    bool tracking = state.held == Part::Thumb;
    Layout layout = layoutOf(hwnd, state, tracking ? state.trackPosition : state.position);
    bool isVertical = vertical(hwnd);
    Part under = state.held != Part::None && state.held != Part::Thumb ? partAt(hwnd, state, state.lastAlong) : Part::None;
    int across = layout.thickness;

    RECT track = barRect(hwnd, layout.trackStart, layout.length - layout.trackStart, 0, across);
    drawTrack(hdc, track, false);
    if (layout.hasThumb && (under == Part::PageUp || under == Part::PageDown) && under == state.held) {
        RECT page = under == Part::PageUp ? barRect(hwnd, layout.trackStart + 1, layout.thumbStart, 1, across - 1)
                                          : barRect(hwnd, layout.thumbStart + layout.thumbLength, layout.length - layout.trackStart - 1, 1, across - 1);
        drawTrack(hdc, page, true);
    }
    drawEdge(hdc, client, RGB(0, 0, 0), RGB(0, 0, 0));

    COLORREF arrowColor = isEnabled ? RGB(0, 0, 0) : sysColor(COLOR_GRAYTEXT);
    bool upPressed = state.held == Part::LineUp && under == Part::LineUp;
    bool downPressed = state.held == Part::LineDown && under == Part::LineDown;
    RECT up = barRect(hwnd, 0, layout.arrow, 0, across);
    RECT down = barRect(hwnd, layout.length - layout.arrow, layout.length, 0, across);
    drawBox(hdc, up, upPressed);
    drawBox(hdc, down, downPressed);
    if (upPressed) OffsetRect(&up, 1, 1);
    if (downPressed) OffsetRect(&down, 1, 1);
    drawArrow(hdc, up, isVertical ? Arrow::Up : Arrow::Left, arrowColor);
    drawArrow(hdc, down, isVertical ? Arrow::Down : Arrow::Right, arrowColor);
    if (layout.hasThumb) drawBox(hdc, barRect(hwnd, layout.thumbStart, layout.thumbStart + layout.thumbLength, 0, across), false);
}

void endHold(HWND hwnd, BarState& state) {
    KillTimer(hwnd, repeatTimer);
    state.held = Part::None;
    InvalidateRect(hwnd, nullptr, FALSE);
}

void keyScroll(HWND hwnd, BarState& state, WPARAM key) {
    int code = -1;
    switch (key) {
    case VK_LEFT:
    case VK_UP: code = SB_LINEUP; break;
    case VK_RIGHT:
    case VK_DOWN: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return;
    }
    if (!enabled(hwnd, state)) return;
    notify(hwnd, code, state.position);
    notify(hwnd, SB_ENDSCROLL, state.position);
}

// A notch of the wheel is a line step and its end, as a click on an arrow gives them; the wheel stops
// at the end of the range and while the mouse holds a part of the bar. The bar of a list box is part of
// the list, which takes the wheel itself.
void wheel(HWND hwnd, const std::shared_ptr<BarState>& state, WPARAM wParam, LPARAM lParam) {
    HWND parent = GetParent(hwnd);
    if (parent && isClass(parent, "LISTBOX")) {
        SendMessage(parent, WM_MOUSEWHEEL, wParam, lParam);
        return;
    }
    int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    int code = delta > 0 ? SB_LINEUP : SB_LINEDOWN;
    for (int notch = 0; notch < std::abs(delta) / WHEEL_DELTA; ++notch) {
        if (!IsWindow(hwnd) || !enabled(hwnd, *state) || state->held != Part::None) return;
        int end = delta > 0 ? std::min(state->minimum, state->maximum) : std::max(state->minimum, state->maximum);
        if (state->position == end) return;
        notify(hwnd, code, state->position);
        if (IsWindow(hwnd)) notify(hwnd, SB_ENDSCROLL, state->position);
    }
}

}  // namespace

LRESULT scrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        states.create(hwnd);
        return 0;
    }
    auto state = states.find(hwnd);
    if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        states.erase(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT:
        return paintControl(hwnd, *state, paint);
    case WM_ERASEBKGND:
        return 1;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        int along = alongOf(hwnd, lParam);
        Part part = partAt(hwnd, *state, along);
        if (part == Part::None) return 0;
        if ((styleOf(hwnd) & WS_TABSTOP) && GetFocus() != hwnd) SetFocus(hwnd);
        SetCapture(hwnd);
        state->held = part;
        state->lastAlong = along;
        if (part == Part::Thumb) {
            state->grabOffset = along - layoutOf(hwnd, *state, state->position).thumbStart;
            state->trackPosition = state->position;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        notify(hwnd, codeOf(part), state->position);
        if (state->held == part) SetTimer(hwnd, repeatTimer, firstRepeatMs, nullptr);
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (state->held == Part::None) return 0;
        int along = alongOf(hwnd, lParam);
        state->lastAlong = along;
        if (state->held != Part::Thumb) {
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        Layout layout = layoutOf(hwnd, *state, state->position);
        int room = layout.trackLength - layout.thumbLength;
        if (room <= 0) return 0;
        int dragged = state->minimum + mulDiv(along - state->grabOffset - layout.trackStart, state->maximum - state->minimum, room);
        dragged = clampPosition(*state, dragged);
        if (dragged != state->trackPosition) {
            state->trackPosition = dragged;
            InvalidateRect(hwnd, nullptr, FALSE);
            notify(hwnd, SB_THUMBTRACK, dragged);
        }
        return 0;
    }
    case WM_TIMER: {
        if (wParam != repeatTimer) return 0;
        Part part = state->held;
        if (part == Part::None || part == Part::Thumb) {
            KillTimer(hwnd, repeatTimer);
            return 0;
        }
        SetTimer(hwnd, repeatTimer, repeatMs, nullptr);
        // The page areas repeat only while the pointer stays on the same side of the thumb.
        if (partAt(hwnd, *state, state->lastAlong) == part) {
            InvalidateRect(hwnd, nullptr, FALSE);
            notify(hwnd, codeOf(part), state->position);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        if (state->held == Part::None) return 0;
        Part part = state->held;
        int released = state->trackPosition;
        endHold(hwnd, *state);
        if (GetCapture() == hwnd) ReleaseCapture();
        if (part == Part::Thumb) notify(hwnd, SB_THUMBPOSITION, released);
        notify(hwnd, SB_ENDSCROLL, state->position);
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (state->held != Part::None && reinterpret_cast<HWND>(lParam) != hwnd) {
            endHold(hwnd, *state);
            notify(hwnd, SB_ENDSCROLL, state->position);
        }
        return 0;
    case WM_KEYDOWN:
        keyScroll(hwnd, *state, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        wheel(hwnd, state, wParam, lParam);
        return 0;
    case SBM_SETPOS: {
        int previous = state->position;
        state->position = clampPosition(*state, static_cast<int>(static_cast<intptr_t>(wParam)));
        if (lParam && state->position != previous) InvalidateRect(hwnd, nullptr, FALSE);
        return previous;
    }
    case SBM_GETPOS:
        return state->position;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        int previous = state->position;
        state->minimum = static_cast<int>(static_cast<intptr_t>(wParam));
        state->maximum = static_cast<int>(lParam);
        state->position = clampPosition(*state, state->position);
        if (message == SBM_SETRANGEREDRAW) InvalidateRect(hwnd, nullptr, FALSE);
        return previous;
    }
    case SBM_GETRANGE:
        if (wParam) *reinterpret_cast<int*>(wParam) = state->minimum;
        if (lParam) *reinterpret_cast<int*>(lParam) = state->maximum;
        return 0;
    case SBM_USERSCROLL:
        notify(hwnd, static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace controls

// The scroll-bar functions. SB_CTL addresses a scroll bar control; the bars of a window's own frame
// (SB_HORZ, SB_VERT) are not kept by the layer and answer 0.
using namespace controls;

int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw) {
    if (bar != SB_CTL || !isClass(hwnd, "SCROLLBAR")) return 0;
    return static_cast<int>(SendMessage(hwnd, SBM_SETPOS, static_cast<WPARAM>(position), redraw));
}

int GetScrollPos(HWND hwnd, int bar) {
    if (bar != SB_CTL || !isClass(hwnd, "SCROLLBAR")) return 0;
    return static_cast<int>(SendMessage(hwnd, SBM_GETPOS, 0, 0));
}

BOOL SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw) {
    if (bar != SB_CTL || !isClass(hwnd, "SCROLLBAR")) return FALSE;
    SendMessage(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(minimum), maximum);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum) {
    if (bar != SB_CTL || !isClass(hwnd, "SCROLLBAR")) {
        if (minimum) *minimum = 0;
        if (maximum) *maximum = 0;
        return FALSE;
    }
    SendMessage(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(minimum), reinterpret_cast<LPARAM>(maximum));
    return TRUE;
}
