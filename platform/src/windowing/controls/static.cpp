// The "STATIC" class: texts, icons, frames and filled rectangles.
//
// Styles: SS_LEFT, SS_CENTER, SS_RIGHT (broken into lines at blanks), SS_LEFTNOWORDWRAP, SS_SIMPLE,
//         SS_NOPREFIX; SS_ICON (the text names the icon resource: a name, "#7" or "7"; the control takes
//         the icon's size); SS_BLACKRECT, SS_GRAYRECT, SS_WHITERECT; SS_BLACKFRAME, SS_GRAYFRAME,
//         SS_WHITEFRAME. WS_DISABLED grays the text.
// Messages: WM_PAINT, WM_SETTEXT, WM_ENABLE, WM_SETFONT, WM_GETFONT, WM_GETDLGCODE, WM_NCHITTEST
//           (transparent: clicks reach the window below), STM_SETICON.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "resource_lookup.h"
#include "controls.h"

namespace controls {

namespace {

struct StaticState {
    HFONT font = nullptr;
    HICON icon = nullptr;
    HINSTANCE instance = nullptr;
};

WindowStates<StaticState> states;

UINT kindOf(HWND hwnd) {
    return styleOf(hwnd) & 0x1F;
}

// The resource name an icon static's text stands for: "#7" and "7" are the number 7.
LPCSTR iconName(const std::string& text, std::string& storage) {
    std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    bool numeric = !digits.empty() && digits.size() <= 5;
    for (char c : digits) numeric = numeric && std::isdigit(static_cast<unsigned char>(c));
    if (numeric) {
        long number = std::strtol(digits.c_str(), nullptr, 10);
        if (number > 0 && number < 65536) return MAKEINTRESOURCE(number);
    }
    storage = text;
    return storage.c_str();
}

void loadIcon(HWND hwnd, StaticState& state, const std::string& text) {
    std::string storage;
    LPCSTR name = iconName(text, storage);
    state.icon = LoadIcon(state.instance, name);
    if (const IconResource* resource = resources::findIcon(name))
        SetWindowPos(hwnd, nullptr, 0, 0, resource->width, resource->height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void paint(HWND hwnd, StaticState& state, HDC hdc) {
    RECT client{};
    GetClientRect(hwnd, &client);
    COLORREF face = sysColor(COLOR_BTNFACE);
    COLORREF black = RGB(0, 0, 0), gray = sysColor(COLOR_BTNSHADOW), white = RGB(255, 255, 255);
    UINT kind = kindOf(hwnd);
    switch (kind) {
    case SS_BLACKRECT:
        fill(hdc, client, black);
        return;
    case SS_GRAYRECT:
        fill(hdc, client, gray);
        return;
    case SS_WHITERECT:
        fill(hdc, client, white);
        return;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
        COLORREF color = kind == SS_BLACKFRAME ? black : kind == SS_GRAYFRAME ? gray : white;
        fill(hdc, client, face);
        drawEdge(hdc, client, color, color);
        return;
    }
    case SS_ICON:
        fill(hdc, client, face);
        if (state.icon) DrawIcon(hdc, 0, 0, state.icon);
        return;
    default:
        break;
    }
    fill(hdc, client, face);
    PaintFont font(hdc, state.font);
    UINT align = kind == SS_CENTER ? DT_CENTER : kind == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    bool wrap = kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT;
    bool prefixes = !(styleOf(hwnd) & SS_NOPREFIX);
    COLORREF color = IsWindowEnabled(hwnd) ? sysColor(COLOR_WINDOWTEXT) : sysColor(COLOR_GRAYTEXT);
    drawLabel(hdc, windowText(hwnd), client, align, wrap, prefixes, color);
}

}  // namespace

LRESULT staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        auto state = states.create(hwnd);
        auto create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        state->instance = create ? create->hInstance : nullptr;
        if (kindOf(hwnd) == SS_ICON && create && create->lpszName) loadIcon(hwnd, *state, create->lpszName);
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
    case WM_SETTEXT: {
        // The same text again changes nothing that shows: no repaint (a panel's refresh sets every label).
        char before[256];
        bool same = kindOf(hwnd) != SS_ICON && GetWindowTextLength(hwnd) < static_cast<int>(sizeof before) - 1 &&
                    GetWindowText(hwnd, before, sizeof before) >= 0 &&
                    std::strcmp(before, lParam ? reinterpret_cast<LPCSTR>(lParam) : "") == 0;
        LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        if (kindOf(hwnd) == SS_ICON && lParam) loadIcon(hwnd, *state, reinterpret_cast<LPCSTR>(lParam));
        if (!same) InvalidateRect(hwnd, nullptr, FALSE);
        return result;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        state->font = reinterpret_cast<HFONT>(wParam);
        if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state->font);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        // Clicks pass through to the window below, as on the platform.
        return HTTRANSPARENT;
    case STM_SETICON: {
        HICON previous = state->icon;
        state->icon = reinterpret_cast<HICON>(wParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return reinterpret_cast<LRESULT>(previous);
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace controls
