// The "EDIT" class: single-line edit fields.
//
// Styles: ES_LEFT, ES_AUTOHSCROLL (the text scrolls; without it typing stops when the field is full),
//         ES_UPPERCASE, ES_READONLY; WS_BORDER a sunken border.
// Messages: WM_PAINT, WM_SETFONT, WM_GETFONT, WM_ENABLE, WM_SETFOCUS, WM_KILLFOCUS, WM_GETDLGCODE,
//           WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH, WM_CHAR (typing, backspace), WM_KEYDOWN (Left, Right,
//           Home, End with Shift, Delete; Ctrl+V and Shift+Insert paste), WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
//           EM_LIMITTEXT, EM_GETSEL, EM_SETSEL (wParam start, lParam end; an end of -1 is the end of the
//           text, a start of -1 removes the selection).
// Notifications: EN_CHANGE after every change of the text (typing and WM_SETTEXT), EN_UPDATE before it,
//                EN_MAXTEXT when typing is refused because of the limit or the field's width.
#include <algorithm>
#include <cctype>

#include "controls.h"

namespace controls {

namespace {

// Keeps each field's text, selection and scroll offset in a per-window state that editProc creates
// at WM_CREATE and looks up for the messages after it. Typing, deleting and pasting meet in
// replaceSelection, which applies upper case, the limit and the width, then hands over to changed
// to scroll, repaint and tell the parent. Keys and mouse go through moveCaret, which changes only
// the selection and the scroll offset. Measuring, hit testing and painting share textRect and the
// same font, so a click lands on the character that is drawn there.
constexpr int defaultLimit = 30000;

struct EditState {
    std::string text;
    // Both are byte offsets from 0 to text.size(), and equal values mean no selection. The anchor
    // may lie after the caret: anchor 5 and caret 2 select bytes 2 to 4.
    int anchor = 0;  // the selection runs from anchor to caret
    int caret = 0;
    int limit = defaultLimit;
    int scrollX = 0;  // pixels of text scrolled out at the left
    HFONT font = nullptr;
    bool focused = false;
    // Set from the button's press to its release or the loss of focus; mouse moves extend the
    // selection only while it is set.
    bool tracking = false;
};

WindowStates<EditState> states;

int selectionStart(const EditState& state) {
    return std::min(state.anchor, state.caret);
}

int selectionEnd(const EditState& state) {
    return std::max(state.anchor, state.caret);
}

// The area the text may use: the client rectangle less the border and a 2-pixel margin at each
// side. A bordered field 100 pixels wide gives 4 to 96.
RECT textRect(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    if (styleOf(hwnd) & WS_BORDER) InflateRect(&r, -2, -2);
    InflateRect(&r, -2, 0);
    return r;
}

// Measures on a scratch DC with the field's font.
class Measure {
public:
    explicit Measure(HFONT font) : hdc(CreateCompatibleDC(nullptr)) {
        if (hdc) previous = SelectObject(hdc, font ? font : defaultFont());
    }
    ~Measure() {
        if (!hdc) return;
        // The field's font must leave the DC before the DC is deleted; the font itself belongs to
        // others and is not deleted here.
        if (previous) SelectObject(hdc, previous);
        DeleteDC(hdc);
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;
    // Without a DC each character counts as 6 pixels, so caret and scrolling still work roughly.
    int width(const std::string& text) const { return hdc ? textWidth(hdc, text) : 6 * static_cast<int>(text.size()); }

private:
    HDC hdc;
    HGDIOBJ previous = nullptr;
};

// Measured from the start of the text, with scrollX not yet subtracted.
int caretX(const EditState& state, int index) {
    Measure measure(state.font);
    return measure.width(state.text.substr(0, static_cast<size_t>(index)));
}

// The character boundary nearest to client x.
int indexAt(HWND hwnd, const EditState& state, int x) {
    RECT r = textRect(hwnd);
    // From client to text coordinates: x 14 with r.left 4 and scrollX 30 is pixel 40 of the text.
    int target = x - r.left + state.scrollX;
    Measure measure(state.font);
    // Boundary 0 is the first candidate, so an empty text answers 0. Only a strictly smaller
    // distance replaces it, so a tie goes to the left: with 6-pixel characters, target 9 is 3 away
    // from both boundaries 1 and 2 and answers 1.
    int best = 0, bestDistance = target < 0 ? -target : target;
    for (int i = 1; i <= static_cast<int>(state.text.size()); ++i) {
        int distance = measure.width(state.text.substr(0, static_cast<size_t>(i))) - target;
        if (distance < 0) distance = -distance;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Moves the text only when the caret has left the visible width, and then by a third more, so that
// the next keystrokes need no scrolling. With width 90 and scrollX 0, a caret at 200 gives 200 -
// 90 + 30 = 140 and shows at 60; going back to 130 gives 130 - 30 = 100 and shows at 30.
void scrollToCaret(HWND hwnd, EditState& state) {
    if (!(styleOf(hwnd) & ES_AUTOHSCROLL)) {
        state.scrollX = 0;
        return;
    }
    RECT r = textRect(hwnd);
    int width = std::max(1, static_cast<int>(r.right - r.left));
    int x = caretX(state, state.caret);
    if (x < state.scrollX)
        state.scrollX = std::max(0, x - width / 3);
    else if (x - state.scrollX >= width)
        state.scrollX = x - width + width / 3;
}

// Calls DefWindowProc directly: a WM_SETTEXT sent to the window would return to editProc, reset
// the caret and end up here again without end.
void syncText(HWND hwnd, const EditState& state) {
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state.text.c_str()));
}

// The text is synchronised before the parent hears of it, so a handler that reads the field gets
// the new text. The EN_UPDATE handler may destroy the window, hence the check before EN_CHANGE.
void changed(HWND hwnd, EditState& state) {
    syncText(hwnd, state);
    scrollToCaret(hwnd, state);
    InvalidateRect(hwnd, nullptr, FALSE);
    notifyParent(hwnd, EN_UPDATE);
    if (IsWindow(hwnd)) notifyParent(hwnd, EN_CHANGE);
}

// Replaces the selection with inserted: as much as the limit and, without ES_AUTOHSCROLL, the width allow.
bool replaceSelection(HWND hwnd, EditState& state, std::string inserted) {
    // Done before measuring, because capitals can be wider than the letters typed.
    if (styleOf(hwnd) & ES_UPPERCASE)
        for (char& c : inserted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int start = selectionStart(state), end = selectionEnd(state);
    std::string before = state.text.substr(0, static_cast<size_t>(start));
    std::string after = state.text.substr(static_cast<size_t>(end));
    // The selected text counts as already gone: limit 10, 8 characters and 3 of them selected
    // leave room for 5. A text set by the program may exceed the limit, and then the room is 0,
    // not negative.
    size_t room = static_cast<size_t>(std::max(0, state.limit - static_cast<int>(before.size() + after.size())));
    bool refused = false;
    if (inserted.size() > room) {
        inserted.resize(room);
        refused = true;
    }
    if (!(styleOf(hwnd) & ES_AUTOHSCROLL)) {
        RECT r = textRect(hwnd);
        Measure measure(state.font);
        // Gives up characters from the end of the insertion until the whole line fits; the text
        // around it is never shortened.
        while (!inserted.empty() && measure.width(before + inserted + after) > r.right - r.left) {
            inserted.pop_back();
            refused = true;
        }
    }
    if (refused) notifyParent(hwnd, EN_MAXTEXT);
    // An empty insertion still goes on when there is a selection; that is how deleteAround removes
    // text.
    if (inserted.empty() && start == end) return false;
    // The EN_MAXTEXT handler may have destroyed the window.
    if (!IsWindow(hwnd)) return false;
    state.text = before + inserted + after;
    state.caret = state.anchor = start + static_cast<int>(inserted.size());
    changed(hwnd, state);
    return true;
}

// Without a selection, makes one of the single character beside the caret and replaces it with
// nothing: Backspace at caret 3 sets the anchor to 2 and removes byte 2. At the ends of the text
// it returns early, so no EN_CHANGE is sent.
void deleteAround(HWND hwnd, EditState& state, bool backwards) {
    if (selectionStart(state) == selectionEnd(state)) {
        if (backwards && state.caret == 0) return;
        if (!backwards && state.caret >= static_cast<int>(state.text.size())) return;
        state.anchor = backwards ? state.caret - 1 : state.caret + 1;
    }
    replaceSelection(hwnd, state, std::string());
}

void moveCaret(HWND hwnd, EditState& state, int to, bool extend) {
    // The clamp lets callers pass caret - 1 or caret + 1 without looking at the ends of the text.
    to = std::clamp(to, 0, static_cast<int>(state.text.size()));
    state.caret = to;
    if (!extend) state.anchor = to;
    scrollToCaret(hwnd, state);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void paint(HWND hwnd, EditState& state, HDC hdc) {
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT inner = client;
    if (styleOf(hwnd) & WS_BORDER) inner = drawSunkenBorder(hdc, client);
    bool isEnabled = IsWindowEnabled(hwnd);
    fill(hdc, inner, isEnabled ? RGB(255, 255, 255) : sysColor(COLOR_BTNFACE));
    PaintFont font(hdc, state.font);
    TEXTMETRIC metrics{};
    if (!GetTextMetrics(hdc, &metrics)) metrics.tmHeight = 12;
    RECT r = textRect(hwnd);
    int y = inner.top + (inner.bottom - inner.top - metrics.tmHeight) / 2;
    // Where the first character would be drawn; left of the field once the text is scrolled.
    int x = r.left - state.scrollX;
    SetBkMode(hdc, TRANSPARENT);
    int start = selectionStart(state), end = selectionEnd(state);
    // The highlight shows only with the focus, but the selection itself is kept without it.
    bool showSelection = state.focused && start != end;
    struct Run {
        int from, to;
        bool selected;
    };
    // Before, inside and after the selection. Six characters with 2 to 4 selected give 0-2, 2-4
    // and 4-6; with no selection to show, the first run takes the whole text and the other two are
    // empty and skipped.
    Run runs[3] = {{0, showSelection ? start : static_cast<int>(state.text.size()), false},
                   {showSelection ? start : 0, showSelection ? end : 0, true},
                   {showSelection ? end : 0, showSelection ? static_cast<int>(state.text.size()) : 0, false}};
    for (const Run& run : runs) {
        if (run.to <= run.from) continue;
        std::string piece = state.text.substr(static_cast<size_t>(run.from), static_cast<size_t>(run.to - run.from));
        int left = x + textWidth(hdc, state.text.substr(0, static_cast<size_t>(run.from)));
        int width = textWidth(hdc, piece);
        if (run.selected) {
            RECT band{left, y, left + width, y + metrics.tmHeight};
            // Keeps the highlight of scrolled text off the border.
            IntersectRect(&band, &band, &inner);
            fill(hdc, band, sysColor(COLOR_HIGHLIGHT));
        }
        drawItemText(hdc, piece, left, y, inner, isEnabled, run.selected);
    }
    if (state.focused && !showSelection) {
        // The caret is a line painted one pixel wide with the text, so each move of it needs the
        // repaint that moveCaret asks for.
        int cx = x + textWidth(hdc, state.text.substr(0, static_cast<size_t>(state.caret)));
        if (cx >= inner.left && cx < inner.right) fill(hdc, cx, y, cx + 1, std::min(static_cast<int>(inner.bottom), y + static_cast<int>(metrics.tmHeight)), RGB(0, 0, 0));
    }
}

// Ctrl+V and Shift+Insert: the clipboard's line over the selection, without its control characters. What
// the field cannot take is refused with a beep, as typing beyond the limit is.
void paste(HWND hwnd, EditState& state) {
    if (styleOf(hwnd) & ES_READONLY) return;
    std::string text;
    // The unsigned comparison keeps characters above 0x7F, which a signed char would make
    // negative.
    for (char c : clipboardText())
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) text += c;
    if (text.empty()) return;
    size_t wanted = text.size();
    // The length without the selection; what the text has beyond it after the replacement is what
    // was accepted. With 8 characters, 3 selected and limit 10, pasting 7 ends at 10, so 10 - 5 =
    // 5 were taken and the beep sounds.
    int before = static_cast<int>(state.text.size()) - (selectionEnd(state) - selectionStart(state));
    replaceSelection(hwnd, state, text);
    if (IsWindow(hwnd) && static_cast<int>(state.text.size()) - before < static_cast<int>(wanted)) MessageBeep(MB_OK);
}

void keyDown(HWND hwnd, EditState& state, WPARAM key) {
    // GetKeyState sets the high bit of its short result while the key is down, which makes it
    // negative.
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if ((ctrl && key == 'V') || (shift && key == VK_INSERT)) {
        paste(hwnd, state);
        return;
    }
    switch (key) {
    case VK_LEFT: moveCaret(hwnd, state, state.caret - 1, shift); break;
    case VK_RIGHT: moveCaret(hwnd, state, state.caret + 1, shift); break;
    case VK_HOME: moveCaret(hwnd, state, 0, shift); break;
    case VK_END: moveCaret(hwnd, state, static_cast<int>(state.text.size()), shift); break;
    case VK_DELETE:
        // A read-only field still moves its caret and selects; only the deletion is blocked.
        if (!(styleOf(hwnd) & ES_READONLY)) deleteAround(hwnd, state, false);
        break;
    default: break;
    }
}

}  // namespace

LRESULT editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        auto state = states.create(hwnd);
        auto create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The initial text is taken without any notification to the parent.
        if (create && create->lpszName) state->text = create->lpszName;
        return 0;
    }
    auto state = states.find(hwnd);
    // Messages that come before WM_CREATE or after WM_NCDESTROY have no state and get the default
    // treatment.
    if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        states.erase(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT:
        return paintControl(hwnd, *state, paint);
    case WM_ERASEBKGND:
        // Claims the background as erased, since paint fills it itself and a separate erase would
        // flicker.
        return 1;
    case WM_SETFONT:
        // Only the handle is kept; null means the default font.
        state->font = reinterpret_cast<HFONT>(wParam);
        if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state->font);
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
        state->focused = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        notifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        state->focused = false;
        state->tracking = false;
        InvalidateRect(hwnd, nullptr, FALSE);
        notifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        // Asks the dialog manager to leave the arrow keys and characters to the field, and tells
        // it that EM_SETSEL is understood.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT:
        // Text set by the program is not held to the limit, as on the platform.
        state->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        // Must precede changed, which scrolls to the caret and runs the parent's handlers: old
        // offsets could lie beyond the new text, where substr throws.
        state->anchor = state->caret = 0;
        state->scrollX = 0;
        changed(hwnd, *state);
        return TRUE;
    case WM_GETTEXT:
        return copyText(state->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(state->text.size());
    case WM_CHAR: {
        if (styleOf(hwnd) & ES_READONLY) return 0;
        auto character = static_cast<unsigned char>(wParam & 0xFF);
        // Control characters other than Backspace are dropped, among them the 0x16 that Ctrl+V
        // produces after WM_KEYDOWN has already pasted.
        if (character == VK_BACK)
            deleteAround(hwnd, *state, true);
        else if (character >= 0x20 && character != 0x7F)
            replaceSelection(hwnd, *state, std::string(1, static_cast<char>(character)));
        return 0;
    }
    case WM_KEYDOWN:
        keyDown(hwnd, *state, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        if (GetFocus() != hwnd) SetFocus(hwnd);
        moveCaret(hwnd, *state, indexAt(hwnd, *state, GET_X_LPARAM(lParam)), GetKeyState(VK_SHIFT) < 0);
        state->tracking = true;
        // With the capture, moves outside the field still arrive, so dragging past an edge extends
        // the selection and scrolls the text.
        SetCapture(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (state->tracking) moveCaret(hwnd, *state, indexAt(hwnd, *state, GET_X_LPARAM(lParam)), true);
        return 0;
    case WM_LBUTTONUP:
        if (state->tracking) {
            state->tracking = false;
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        // A double-click selects the whole text, not a word.
        state->anchor = 0;
        moveCaret(hwnd, *state, static_cast<int>(state->text.size()), true);
        return 0;
    case EM_LIMITTEXT:
        // Zero restores the default, and the cap keeps the value positive as an int. Text already
        // longer than the new limit is not cut.
        state->limit = wParam ? static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE)) : defaultLimit;
        return 0;
    case EM_GETSEL:
        // Either pointer may be null. The smaller offset comes first whichever way the selection
        // was made.
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(selectionStart(*state));
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(selectionEnd(*state));
        return MAKELONG(selectionStart(*state), selectionEnd(*state));
    case EM_SETSEL: {
        int length = static_cast<int>(state->text.size());
        int start = static_cast<int>(static_cast<intptr_t>(wParam));
        int end = static_cast<int>(lParam);
        if (start < 0) {
            moveCaret(hwnd, *state, state->caret, false);
            return 0;
        }
        if (end < 0 || end > length) end = length;
        // The end becomes the caret: 0 and -1 on five characters give anchor 0 and caret 5, while
        // 3 and 1 give a selection that runs backwards.
        state->anchor = std::min(start, length);
        moveCaret(hwnd, *state, end, true);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace controls
