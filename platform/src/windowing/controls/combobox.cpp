// The "COMBOBOX" class as a drop-down list (CBS_DROPDOWNLIST): a field showing the chosen row and a
// button that drops a pop-up list of the rows.
//
// Styles: CBS_DROPDOWNLIST (CBS_DROPDOWN and CBS_SIMPLE are shown the same way, without typing),
//         CBS_SORT. The height given at creation is that of the field and the dropped list together;
//         the window itself is the field.
// Messages: WM_PAINT, WM_SETFONT, WM_GETFONT, WM_ENABLE, WM_SETFOCUS, WM_KILLFOCUS, WM_GETDLGCODE,
//           WM_GETTEXT, WM_GETTEXTLENGTH, WM_SETTEXT (chooses the row of that text), WM_LBUTTONDOWN,
//           WM_LBUTTONDBLCLK, WM_KEYDOWN (arrows, Page Up/Down, Home, End, F4, Enter and Esc while dropped),
//           WM_SYSKEYDOWN (Alt+Down), WM_CHAR (first letter), WM_MOUSEWHEEL (a row a notch), CB_ADDSTRING, CB_INSERTSTRING,
//           CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT, CB_GETCURSEL, CB_SETCURSEL, CB_GETLBTEXT,
//           CB_GETLBTEXTLEN, CB_FINDSTRING, CB_SELECTSTRING, CB_SHOWDROPDOWN, CB_LIMITTEXT, CB_GETEDITSEL.
// Notifications: CBN_SELCHANGE for a user's choice only (never for CB_SETCURSEL), CBN_DROPDOWN and
//                CBN_CLOSEUP around the dropped list.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "controls.h"

namespace controls {

namespace {

// What one combo box window keeps between messages. A selection of -1 means no row is chosen; any
// other value is used unchecked as an index into items by syncText, paint and WM_GETTEXT, so code
// that changes the rows must leave it in range or at -1.
struct ComboState {
    std::vector<std::string> items;
    int selection = -1;
    // The full height asked for at creation, field and list together; measure shrinks the window
    // but leaves this alone, and openList derives the number of visible rows from it.
    int dropHeight = 100;
    int fieldHeight = 18;
    int itemHeight = 12;
    HFONT font = nullptr;
    HINSTANCE instance = nullptr;
    bool focused = false;
    HWND list = nullptr;  // the dropped list while it shows
};

// Entries are made in WM_CREATE and erased in WM_NCDESTROY.
WindowStates<ComboState> states;

int count(const ComboState& state) {
    return static_cast<int>(state.items.size());
}

// Stores the chosen row's text, or an empty one, as the window's own text. It calls DefWindowProc
// directly because WM_SETTEXT sent to the box itself is a search for a row, which would end in
// setSelection and come back here.
void syncText(HWND hwnd, const ComboState& state) {
    std::string text = state.selection >= 0 ? state.items[static_cast<size_t>(state.selection)] : std::string();
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The row already shown again changes nothing that shows: no repaint.
void setSelection(HWND hwnd, ComboState& state, int index) {
    // Compared before the index is overwritten. The text is stored even for an unchanged index;
    // just the repaint is skipped.
    bool same = state.selection == index;
    state.selection = index;
    syncText(hwnd, state);
    if (!same) InvalidateRect(hwnd, nullptr, FALSE);
}

// A user's choice: the row shown, and the parent told even when it was the row already shown.
void choose(HWND hwnd, ComboState& state, int index) {
    // The row and the window text are in place before the parent hears of them, so a handler that
    // asks for the selection gets the new one. That handler may also destroy the window, so check
    // IsWindow before using hwnd after this returns.
    setSelection(hwnd, state, index);
    notifyParent(hwnd, CBN_SELCHANGE);
}

// Fits the window to the font. The 6 extra pixels are the sunken border (2 above and 2 below) and
// the 1 pixel paint takes off each side of the text box, so a font 13 high gives a field of 19
// with exactly 13 left for text.
void measure(HWND hwnd, ComboState& state) {
    int width = 6, height = 12;
    fontUnits(state.font ? state.font : defaultFont(), width, height);
    state.itemHeight = height;
    state.fieldHeight = height + 6;
    RECT client{};
    GetClientRect(hwnd, &client);
    // Resized only when the height differs, and the width is kept.
    if (client.bottom != state.fieldHeight)
        SetWindowPos(hwnd, nullptr, 0, 0, client.right, state.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Takes the dropped list down, with or without accepting a row. The parent gets CBN_SELCHANGE
// first, if a row was accepted, and CBN_CLOSEUP last. With no list showing it does nothing, so
// callers need not check.
void closeList(HWND hwnd, ComboState& state, bool chosen, int index) {
    if (!state.list) return;
    HWND list = state.list;
    // Cleared before the list is destroyed: a message that arrives during the teardown, such as
    // WM_KILLFOCUS, then finds no list and does not close it a second time.
    state.list = nullptr;
    HWND capture = GetCapture();
    // Capture held by some unrelated window is left alone.
    if (capture && (capture == list || IsChild(list, capture))) ReleaseCapture();
    DestroyWindow(list);
    HWND top = topLevelOf(hwnd);
    if (GetActiveWindow() != top) SetActiveWindow(top);
    InvalidateRect(hwnd, nullptr, FALSE);
    // An index outside the rows, such as the -1 of a list with nothing highlighted, closes the
    // list without a choice.
    if (chosen && index >= 0 && index < count(state)) choose(hwnd, state, index);
    // The CBN_SELCHANGE handler may have destroyed the box.
    if (IsWindow(hwnd)) notifyParent(hwnd, CBN_CLOSEUP);
}

// The dropped list is as wide as the field, or wider where a row needs it, so that a long entry can be
// read whole: the widest row's text, the list's margins and border, and its scroll bar when it has one.
int listWidth(HWND hwnd, const ComboState& state, int fieldWidth, bool scrolls) {
    // Text is measured in the font the list will use; without a device context the field's width
    // has to do.
    HDC hdc = GetDC(hwnd);
    if (!hdc) return fieldWidth;
    HGDIOBJ previous = state.font ? SelectObject(hdc, state.font) : nullptr;
    int widest = 0;
    for (const std::string& item : state.items) widest = std::max(widest, textWidth(hdc, item));
    if (previous) SelectObject(hdc, previous);
    ReleaseDC(hwnd, hdc);
    // With no scroll bar, a widest row of 150 needs 150 + 4 + 2 = 156 pixels, so a field of 120
    // drops a list of 156 and a field of 200 one of 200.
    int needed = widest + 2 * 2 + 2 + (scrolls ? listScrollBarSize : 0);
    return std::max(fieldWidth, needed);
}

void openList(HWND hwnd, ComboState& state) {
    if (state.list && !IsWindow(state.list)) state.list = nullptr;  // gone with its owner
    if (state.list || !IsWindowEnabled(hwnd)) return;
    // Sent before the rows are counted or copied, so a parent that fills the box in its
    // CBN_DROPDOWN handler sees those rows in this same list. The handler can also destroy the
    // box, hence the check that follows.
    notifyParent(hwnd, CBN_DROPDOWN);
    if (!IsWindow(hwnd)) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    // Whole rows that fit under the field, less 2 pixels of list border: with heights 100, 18 and
    // 12 that is 80 / 12 = 6. The result is at least 1, which the clamp below needs as its upper
    // bound.
    int room = std::max(1, (state.dropHeight - state.fieldHeight - 2) / std::max(1, state.itemHeight));
    // Three rows give a list of 3, ten give 6 and a scroll bar, and an empty box still drops one
    // blank row.
    int rows = std::clamp(count(state), 1, room);
    POINT origin{0, client.bottom};
    ClientToScreen(hwnd, &origin);
    DWORD style = WS_POPUP | LBS_NOINTEGRALHEIGHT | (count(state) > rows ? WS_VSCROLL : 0);
    int width = listWidth(hwnd, state, client.right, (style & WS_VSCROLL) != 0);
    // A pop-up owned by the top-level window, not a child of the box, so it can reach past the
    // edges of the dialog. Six rows of 12 make it 74 high.
    HWND list = CreateWindowEx(WS_EX_TOPMOST, "LISTBOX", "", style, origin.x, origin.y, width,
                               rows * state.itemHeight + 2, topLevelOf(hwnd), nullptr, state.instance, nullptr);
    if (!list) return;
    state.list = list;
    SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    // Drawing stays off while the rows go in, so that the list is not redrawn for each one.
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    // The list is created without LBS_SORT, so its rows keep the order of items and an index in
    // the list is the same index here. closeList relies on that when it takes the list's row as
    // the choice.
    for (const std::string& item : state.items) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    SendMessage(list, LBM_SERVECOMBO, 0, reinterpret_cast<LPARAM>(hwnd));
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(state.selection), 0);
    // Shown without being activated: the focus stays on the box, which passes keys on to the list,
    // and a loss of focus would close the list through WM_KILLFOCUS.
    ShowWindow(list, SW_SHOWNA);
    // With the capture, the list also hears of clicks outside its own window.
    SetCapture(list);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// The row highlighted in the dropped list, which can differ from state.selection until it is
// accepted. Without a list, or with no row highlighted, it is -1.
int listSelection(const ComboState& state) {
    if (!state.list) return -1;
    return static_cast<int>(SendMessage(state.list, LB_GETCURSEL, 0, 0));
}

void paint(HWND hwnd, ComboState& state, HDC hdc) {
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT inner = drawSunkenBorder(hdc, client);
    // In a very narrow box the button takes the whole inside and the field shrinks to nothing.
    int buttonWidth = std::min(static_cast<int>(inner.right - inner.left), listScrollBarSize);
    RECT button{inner.right - buttonWidth, inner.top, inner.right, inner.bottom};
    RECT field{inner.left, inner.top, button.left, inner.bottom};
    fill(hdc, field, RGB(255, 255, 255));
    bool isEnabled = IsWindowEnabled(hwnd);
    // While the list shows, the button is drawn pressed and its arrow moves one pixel down and
    // right.
    bool dropped = state.list != nullptr;
    drawRaisedFace(hdc, button, dropped);
    RECT arrow = button;
    if (dropped) OffsetRect(&arrow, 1, 1);
    drawArrow(hdc, arrow, Arrow::Down, isEnabled ? RGB(0, 0, 0) : sysColor(COLOR_GRAYTEXT));

    PaintFont font(hdc, state.font);
    RECT textBox = field;
    InflateRect(&textBox, -1, -1);
    // The field is highlighted only while closed; once dropped, the list shows the current row
    // instead.
    bool highlighted = state.focused && !dropped && isEnabled;
    if (highlighted) fill(hdc, textBox, sysColor(COLOR_HIGHLIGHT));
    if (state.selection >= 0) {
        SetBkMode(hdc, TRANSPARENT);
        int y = textBox.top + (textBox.bottom - textBox.top - state.itemHeight) / 2;
        // Clipped to the text box, so a long row cannot run over the button.
        drawItemText(hdc, state.items[static_cast<size_t>(state.selection)], textBox.left + 1, y, textBox, isEnabled, highlighted);
    }
    if (highlighted) DrawFocusRect(hdc, &textBox);
}

// Finds a row that begins with text, ignoring case, starting after the given row and wrapping
// round to end on that row itself. Empty text matches the first row tried. With no rows the loop
// does not run, so the remainder is never taken by zero.
int findPrefix(const ComboState& state, int after, LPCSTR text) {
    if (!text) return CB_ERR;
    size_t length = std::strlen(text);
    int n = count(state);
    for (int step = 1; step <= n; ++step) {
        // With 5 rows and after = 3 the order is 4, 0, 1, 2, 3; with -1 or less it is 0 to 4.
        int index = ((after < -1 ? -1 : after) + step) % n;
        if (strncasecmp(state.items[static_cast<size_t>(index)].c_str(), text, length) == 0) return index;
    }
    return CB_ERR;
}

// Keys act on the list while it is dropped and on the chosen row while it is closed.
void keyDown(HWND hwnd, ComboState& state, WPARAM key) {
    if (state.list) {
        switch (key) {
        case VK_RETURN:
        case VK_F4:
            // The list's row is read before closeList runs, since that clears the handle it is
            // read through.
            closeList(hwnd, state, true, listSelection(state));
            return;
        case VK_ESCAPE:
            closeList(hwnd, state, false, -1);
            return;
        default:
            SendMessage(state.list, WM_KEYDOWN, key, 0);
            return;
        }
    }
    // Handled before the test for an empty box, so F4 drops the list even without rows.
    if (key == VK_F4) {
        openList(hwnd, state);
        return;
    }
    int n = count(state);
    if (n == 0) return;
    // From no selection (-1), Up and Down both land on row 0. A page is one row less than fits:
    // with heights 100, 18 and 12 it is 82 / 12 - 1 = 5, so Page Up goes from row 7 to 2 and Page
    // Down from -1 to 5. The division relies on fontUnits giving a height above zero.
    int to = state.selection;
    switch (key) {
    case VK_UP:
    case VK_LEFT: to = std::max(0, state.selection - 1); break;
    case VK_DOWN:
    case VK_RIGHT: to = std::min(n - 1, state.selection + 1); break;
    case VK_PRIOR: to = std::max(0, state.selection - std::max(1, (state.dropHeight - state.fieldHeight) / state.itemHeight - 1)); break;
    case VK_NEXT: to = std::min(n - 1, std::max(0, state.selection) + std::max(1, (state.dropHeight - state.fieldHeight) / state.itemHeight - 1)); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    default: return;
    }
    // A key pressed at either end moves nothing and sends no CBN_SELCHANGE.
    if (to != state.selection) choose(hwnd, state, to);
}

// A notch of the wheel on the closed box chooses the row above or below, as the arrow keys do; the
// dropped list scrolls its rows.
void wheel(HWND hwnd, const std::shared_ptr<ComboState>& state, WPARAM wParam, LPARAM lParam) {
    if (state->list) {
        SendMessage(state->list, WM_MOUSEWHEEL, wParam, lParam);
        return;
    }
    int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    // Whole notches only: a delta of 240 is two steps, and one under 120 is none.
    for (int notch = 0; notch < std::abs(delta) / WHEEL_DELTA; ++notch) {
        // Checked again for each notch, because the parent's handler, called from choose, may
        // destroy, disable, empty or drop the box in between.
        if (!IsWindow(hwnd) || !IsWindowEnabled(hwnd) || state->list || count(*state) == 0) return;
        int to = delta > 0 ? std::max(0, state->selection - 1) : std::min(count(*state) - 1, state->selection + 1);
        if (to == state->selection) return;
        choose(hwnd, *state, to);
    }
}

// The selection goes along with the rows because a row inserted above the chosen one changes its
// index.
int insertAt(HWND hwnd, ComboState& state, int index, LPCSTR text) {
    return insertRow(state.items, state.selection, index, text, styleOf(hwnd) & CBS_SORT);
}

}  // namespace

// Handles the messages of a combo box window. The shared pointer taken from states is held for the
// whole call, so the state outlives a parent's handler that destroys the window midway. Messages
// that come before WM_CREATE or after WM_NCDESTROY find no state and get the default handling.
LRESULT comboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        auto state = states.create(hwnd);
        auto create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (create) {
            // Must be saved before measure runs, which cuts the window down to the field and loses
            // the full height.
            state->dropHeight = create->cy;
            state->instance = create->hInstance;
        }
        measure(hwnd, *state);
        return 0;
    }
    auto state = states.find(hwnd);
    if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY:
        // The list belongs to the top-level window and would outlive the box. It is destroyed
        // directly rather than through closeList, so the parent gets no CBN_CLOSEUP from a box
        // that is going away.
        if (state->list) {
            HWND list = state->list;
            state->list = nullptr;
            DestroyWindow(list);
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
        states.erase(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT:
        return paintControl(hwnd, *state, paint);
    case WM_ERASEBKGND:
        // Nothing to erase: paint covers the whole client area with border, field and button, and
        // erasing first would flicker.
        return 1;
    case WM_SETFONT:
        // The font stays the caller's; it is not deleted here.
        state->font = reinterpret_cast<HFONT>(wParam);
        measure(hwnd, *state);
        if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state->font);
    case WM_ENABLE:
        if (!wParam) closeList(hwnd, *state, false, -1);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
        state->focused = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        state->focused = false;
        closeList(hwnd, *state, false, -1);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        // While dropped, the box asks for every key, so that Enter and Esc reach keyDown instead
        // of pressing the dialog's default or cancel button.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (state->list ? DLGC_WANTMESSAGE : 0);
    case WM_GETTEXT: {
        std::string text = state->selection >= 0 ? state->items[static_cast<size_t>(state->selection)] : std::string();
        return copyText(text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    }
    case WM_GETTEXTLENGTH:
        return state->selection >= 0 ? static_cast<LRESULT>(state->items[static_cast<size_t>(state->selection)].size()) : 0;
    case WM_SETTEXT: {
        LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
        // The whole text must match, ignoring case, and the first of several equal rows wins. Text
        // that matches no row leaves the selection as it was.
        for (int i = 0; text && i < count(*state); ++i)
            if (strcasecmp(state->items[static_cast<size_t>(i)].c_str(), text) == 0) {
                setSelection(hwnd, *state, i);
                return TRUE;
            }
        return CB_ERR;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The box needs the focus before the list drops, since the keys for the list come through
        // it.
        if (GetFocus() != hwnd) SetFocus(hwnd);
        if (state->list)
            closeList(hwnd, *state, false, -1);
        else
            openList(hwnd, *state);
        return 0;
    case WM_KEYDOWN:
        keyDown(hwnd, *state, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        wheel(hwnd, state, wParam, lParam);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+Up works like Alt+Down: either one drops a closed list, and accepts the highlighted
        // row of an open one.
        if (wParam == VK_DOWN || wParam == VK_UP) {
            if (state->list)
                closeList(hwnd, *state, true, listSelection(*state));
            else
                openList(hwnd, *state);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR: {
        // Control characters such as those of Enter, Esc and Backspace are not searched for.
        if (wParam < 0x20) return 0;
        char typed[2] = {static_cast<char>(wParam), 0};
        // The search starts after the current row, so typing a letter again steps through its
        // rows: with Ada, Alan and Bob, "a" goes from row 0 to 1 and then back to 0.
        int index = findPrefix(*state, state->list ? listSelection(*state) : state->selection, typed);
        if (index == CB_ERR) return 0;
        if (state->list)
            SendMessage(state->list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        else if (index != state->selection)
            choose(hwnd, *state, index);
        return 0;
    }
    case CBM_DROPDOWNDONE:
        // A non-zero wParam accepts the row in lParam; zero closes the list without a choice.
        closeList(hwnd, *state, wParam != 0, static_cast<int>(lParam));
        return 0;
    // Chooses a row as the user would, with CBN_SELCHANGE, but leaves a dropped list open.
    case CBM_USERSELECT: {
        int index = static_cast<int>(static_cast<intptr_t>(wParam));
        if (index < 0 || index >= count(*state)) return CB_ERR;
        choose(hwnd, *state, index);
        return index;
    }
    case CB_ADDSTRING:
        return insertAt(hwnd, *state, -1, reinterpret_cast<LPCSTR>(lParam));
    case CB_INSERTSTRING: {
        int index = static_cast<int>(static_cast<intptr_t>(wParam));
        // An index equal to the count is allowed and adds the row at the end.
        if (index > count(*state)) return CB_ERR;
        return insertAt(hwnd, *state, index, reinterpret_cast<LPCSTR>(lParam));
    }
    case CB_DELETESTRING: {
        int index = static_cast<int>(static_cast<intptr_t>(wParam));
        // Worked out before the erase, because eraseRow is handed the selection and may change it.
        bool shownRowGoes = index == state->selection;
        if (!eraseRow(state->items, state->selection, index)) return CB_ERR;
        if (shownRowGoes) setSelection(hwnd, *state, -1);
        return count(*state);
    }
    case CB_RESETCONTENT:
        // Closed first, so that the parent's CBN_CLOSEUP handler still finds rows and selection
        // that agree.
        closeList(hwnd, *state, false, -1);
        state->items.clear();
        setSelection(hwnd, *state, -1);
        return 0;
    case CB_GETCOUNT:
        return count(*state);
    case CB_GETCURSEL:
        return state->selection >= 0 ? state->selection : CB_ERR;
    case CB_SETCURSEL: {
        int index = static_cast<int>(static_cast<intptr_t>(wParam));
        if (index < 0 || index >= count(*state)) {
            // -1 clears the selection; so does a row that does not exist, which also answers CB_ERR.
            setSelection(hwnd, *state, -1);
            return CB_ERR;
        }
        setSelection(hwnd, *state, index);
        // Keeps the highlight of an open list on the same row.
        if (state->list) SendMessage(state->list, LB_SETCURSEL, wParam, 0);
        return index;
    }
    case CB_GETLBTEXT:
        return copyRowText(state->items, static_cast<int>(static_cast<intptr_t>(wParam)), reinterpret_cast<LPSTR>(lParam));
    case CB_GETLBTEXTLEN:
        return rowTextLength(state->items, static_cast<int>(static_cast<intptr_t>(wParam)));
    case CB_FINDSTRING:
        return findPrefix(*state, static_cast<int>(static_cast<intptr_t>(wParam)), reinterpret_cast<LPCSTR>(lParam));
    case CB_SELECTSTRING: {
        int index = findPrefix(*state, static_cast<int>(static_cast<intptr_t>(wParam)), reinterpret_cast<LPCSTR>(lParam));
        // A program's choice, so no CBN_SELCHANGE; without a match the selection stays.
        if (index != CB_ERR) setSelection(hwnd, *state, index);
        return index;
    }
    case CB_SHOWDROPDOWN:
        if (wParam)
            openList(hwnd, *state);
        else
            closeList(hwnd, *state, false, -1);
        return TRUE;
    case CB_LIMITTEXT:
        // There is no typing to limit, so the request is accepted and has no effect.
        return TRUE;
    case CB_GETEDITSEL:
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace controls
