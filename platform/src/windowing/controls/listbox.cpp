// The "LISTBOX" class: single-selection lists of texts in one column or in several (LBS_MULTICOLUMN),
// and the drop-down list that a combo box shows.
//
// Styles: LBS_NOTIFY (LBN_SELCHANGE and LBN_DBLCLK go to the parent), LBS_SORT, LBS_MULTICOLUMN,
//         LBS_NOINTEGRALHEIGHT (else the height is cut to whole rows), LBS_DISABLENOSCROLL (the scroll bar
//         stays visible, disabled while everything fits), WS_HSCROLL (several columns) and WS_VSCROLL (one
//         column) give the list a scroll bar, WS_BORDER a sunken border. LBS_NODATA with LBS_OWNERDRAWFIXED:
//         the list holds no rows, only their number (LB_SETCOUNT), and each row shown is drawn by the parent
//         on WM_DRAWITEM (ODT_LISTBOX, the row's visible rectangle, the list's font selected, the highlight
//         already filled); rows are added and read only through the parent, so LB_ADDSTRING, LB_INSERTSTRING,
//         LB_DELETESTRING, LB_GETTEXT and LB_GETTEXTLEN answer LB_ERR.
// Messages: WM_PAINT, WM_SETFONT, WM_GETFONT, WM_SETREDRAW, WM_ENABLE, WM_SETFOCUS, WM_KILLFOCUS,
//           WM_GETDLGCODE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_CAPTURECHANGED,
//           WM_KEYDOWN (arrows, Page Up/Down, Home, End), WM_CHAR (first letter), WM_MOUSEWHEEL (a row a
//           notch: the selection, or the rows shown when none is selected), WM_HSCROLL and WM_VSCROLL
//           from its bar, LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_SETCURSEL,
//           LB_GETCURSEL, LB_SETTABSTOPS, LB_GETTEXT, LB_GETTEXTLEN, LB_GETCOUNT, LB_GETTOPINDEX, LB_SETTOPINDEX,
//           LB_SETCOLUMNWIDTH, LB_SETCOUNT.
// LBS_USETABSTOPS: a tab in a row's text moves on to the next stop of LB_SETTABSTOPS (dialog units of
// the list's font), every 32 units past the last one or when none are set.
// LB_SETCURSEL sends no notification; a user's click, key or double-click does.
// LBS_DRAGROWS: a press on a row and a move of more than a few pixels drags that row; letting go over a
// list of that style sends WM_DROPROW to its parent (LBM_USERDRAG is the same drag from a script).

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "controls.h"

namespace controls {

namespace {

// Pixels the pointer must move from the press before the press becomes a drag.
constexpr int dragThreshold = 4;

struct ListState {
    std::vector<std::string> items;
    int dataless = -1;  // rows of an LBS_NODATA list; -1 for a list that holds its rows
    int selection = -1;
    int caret = 0;
    int top = 0;  // the first item shown (in several columns: the first of a column)
    int columnWidth = 0;
    int itemHeight = 12;
    HFONT font = nullptr;
    HWND bar = nullptr;
    bool focused = false;
    bool tracking = false;
    bool redraw = true;
    std::vector<int> tabStops;  // dialog units
    // A press on a row of a list of LBS_DRAGROWS, and whether it has become a drag.
    POINT pressPoint{};
    int pressRow = -1;
    bool dragging = false;
    // Serving a combo box as its drop-down list.
    HWND combo = nullptr;
    bool enteredList = false;
};

WindowStates<ListState> states;

bool multiColumn(HWND hwnd) {
    return styleOf(hwnd) & LBS_MULTICOLUMN;
}

// A list of several columns always keeps room for its bar; a list of one only while the bar shows.
bool hasBar(HWND hwnd, const ListState& state) {
    if (!state.bar) return false;
    return multiColumn(hwnd) || (styleOf(state.bar) & WS_VISIBLE);
}

RECT innerRect(HWND hwnd, const ListState& state) {
    RECT client{};
    GetClientRect(hwnd, &client);
    if (state.combo) InflateRect(&client, -1, -1);
    else if (styleOf(hwnd) & WS_BORDER) InflateRect(&client, -2, -2);
    return client;
}

// The part of the list that shows items: the inner rectangle without the bar.
RECT itemArea(HWND hwnd, const ListState& state) {
    RECT area = innerRect(hwnd, state);
    if (hasBar(hwnd, state)) {
        if (multiColumn(hwnd))
            area.bottom -= listScrollBarSize;
        else
            area.right -= listScrollBarSize;
    }
    if (area.right < area.left) area.right = area.left;
    if (area.bottom < area.top) area.bottom = area.top;
    return area;
}

int rowsOf(HWND hwnd, const ListState& state) {
    RECT area = itemArea(hwnd, state);
    return std::max(1, static_cast<int>(area.bottom - area.top) / std::max(1, state.itemHeight));
}

int columnWidthOf(HWND hwnd, const ListState& state) {
    if (state.columnWidth > 0) return state.columnWidth;
    int width = 6, height = 12;
    fontUnits(state.font ? state.font : defaultFont(), width, height);
    return 15 * width;
}

int visibleColumns(HWND hwnd, const ListState& state) {
    RECT area = itemArea(hwnd, state);
    return std::max(1, static_cast<int>(area.right - area.left) / std::max(1, columnWidthOf(hwnd, state)));
}

int count(const ListState& state) {
    return state.dataless >= 0 ? state.dataless : static_cast<int>(state.items.size());
}

// Scroll units: columns in a list of several columns, items in a list of one.
int scrollUnit(HWND hwnd, const ListState& state) {
    return multiColumn(hwnd) ? rowsOf(hwnd, state) : 1;
}

int maxScroll(HWND hwnd, const ListState& state) {
    if (multiColumn(hwnd)) {
        int rows = rowsOf(hwnd, state);
        int columns = (count(state) + rows - 1) / rows;
        return std::max(0, columns - visibleColumns(hwnd, state));
    }
    return std::max(0, count(state) - rowsOf(hwnd, state));
}

void updateBar(HWND hwnd, ListState& state) {
    if (!state.bar) return;
    int maximum = maxScroll(hwnd, state);
    int position = state.top / scrollUnit(hwnd, state);
    SetScrollRange(state.bar, SB_CTL, 0, maximum, FALSE);
    SetScrollPos(state.bar, SB_CTL, position, FALSE);
    bool keepVisible = styleOf(hwnd) & LBS_DISABLENOSCROLL;
    if (!keepVisible) ShowWindow(state.bar, maximum > 0 ? SW_SHOWNA : SW_HIDE);
    InvalidateRect(state.bar, nullptr, FALSE);
}

void refresh(HWND hwnd, ListState& state) {
    if (!state.redraw) return;
    updateBar(hwnd, state);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void scrollTo(HWND hwnd, ListState& state, int unitPosition) {
    unitPosition = std::clamp(unitPosition, 0, maxScroll(hwnd, state));
    int top = unitPosition * scrollUnit(hwnd, state);
    if (top == state.top) return;
    state.top = top;
    refresh(hwnd, state);
}

void ensureVisible(HWND hwnd, ListState& state, int index) {
    if (index < 0 || index >= count(state)) return;
    int unit = scrollUnit(hwnd, state);
    int first = state.top / unit, wanted = index / unit;
    int shown = multiColumn(hwnd) ? visibleColumns(hwnd, state) : rowsOf(hwnd, state);
    if (wanted < first)
        scrollTo(hwnd, state, wanted);
    else if (wanted >= first + shown)
        scrollTo(hwnd, state, wanted - shown + 1);
}

RECT itemRect(HWND hwnd, const ListState& state, int index) {
    RECT area = itemArea(hwnd, state);
    int offset = index - state.top;
    if (multiColumn(hwnd)) {
        int rows = rowsOf(hwnd, state), width = columnWidthOf(hwnd, state);
        int column = offset >= 0 ? offset / rows : -1 - (-offset - 1) / rows;
        int row = offset - column * rows;
        int left = area.left + column * width, top = area.top + row * state.itemHeight;
        return RECT{left, top, left + width, top + state.itemHeight};
    }
    int top = area.top + offset * state.itemHeight;
    return RECT{area.left, top, area.right, top + state.itemHeight};
}

// The item under a client point, -1 when there is none.
int itemAt(HWND hwnd, const ListState& state, POINT point) {
    RECT area = itemArea(hwnd, state);
    if (!PtInRect(&area, point)) return -1;
    int row = (point.y - area.top) / std::max(1, state.itemHeight);
    int index = state.top + row;
    if (multiColumn(hwnd)) {
        int rows = rowsOf(hwnd, state);
        if (row >= rows) return -1;
        index = state.top + ((point.x - area.left) / std::max(1, columnWidthOf(hwnd, state))) * rows + row;
    }
    return index >= 0 && index < count(state) ? index : -1;
}

void notify(HWND hwnd, WORD code) {
    if (styleOf(hwnd) & LBS_NOTIFY) notifyParent(hwnd, code);
}

void select(HWND hwnd, ListState& state, int index) {
    state.selection = index;
    if (index >= 0) state.caret = index;
    ensureVisible(hwnd, state, index);
    if (state.redraw) InvalidateRect(hwnd, nullptr, FALSE);
}

// A user's choice of a row: selected, and the parent told.
void choose(HWND hwnd, ListState& state, int index) {
    select(hwnd, state, index);
    notify(hwnd, LBN_SELCHANGE);
}

int insertAt(HWND hwnd, ListState& state, int index, LPCSTR text) {
    index = insertRow(state.items, state.selection, index, text, styleOf(hwnd) & LBS_SORT);
    refresh(hwnd, state);
    return index;
}

// A row of an LBS_NODATA list, drawn by the parent.
void drawByParent(HWND hwnd, HDC hdc, int index, const RECT& shown, bool isEnabled, bool selected) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_LISTBOX;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemID = static_cast<UINT>(index);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (selected ? ODS_SELECTED : 0) | (isEnabled ? 0 : ODS_DISABLED);
    item.hwndItem = hwnd;
    item.hDC = hdc;
    item.rcItem = shown;
    SendMessage(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// A row's text with its tabs expanded to the list's tab stops.
void drawRowText(HWND hwnd, const ListState& state, HDC hdc, const std::string& text, int x, int y, const RECT& clip,
                 bool enabled, bool selected) {
    if (!(styleOf(hwnd) & LBS_USETABSTOPS) || text.find('\t') == std::string::npos) {
        drawItemText(hdc, text, x, y, clip, enabled, selected);
        return;
    }
    int width = 6, height = 12;
    fontUnits(state.font ? state.font : defaultFont(), width, height);
    size_t start = 0;
    int stop = 0;
    for (size_t column = 0;; ++column) {
        size_t tab = text.find('\t', start);
        drawItemText(hdc, text.substr(start, tab == std::string::npos ? std::string::npos : tab - start), x + stop * width / 4,
                     y, clip, enabled, selected);
        if (tab == std::string::npos) break;
        start = tab + 1;
        int next = column < state.tabStops.size() ? state.tabStops[column] : (stop / 32 + 1) * 32;
        stop = std::max(next, stop + 1);
    }
}

void paint(HWND hwnd, ListState& state, HDC hdc) {
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT inner = client;
    if (state.combo) {
        drawEdge(hdc, client, RGB(0, 0, 0), RGB(0, 0, 0));
        InflateRect(&inner, -1, -1);
    } else if (styleOf(hwnd) & WS_BORDER) {
        inner = drawSunkenBorder(hdc, client);
    }
    RECT area = itemArea(hwnd, state);
    fill(hdc, inner, RGB(255, 255, 255));
    PaintFont font(hdc, state.font);
    SetBkMode(hdc, TRANSPARENT);
    bool isEnabled = IsWindowEnabled(hwnd);
    for (int index = std::max(0, state.top); index < count(state); ++index) {
        RECT r = itemRect(hwnd, state, index);
        if (r.left >= area.right) break;
        if (r.top >= area.bottom) {
            if (!multiColumn(hwnd)) break;
            continue;
        }
        RECT shown{};
        IntersectRect(&shown, &r, &area);
        bool selected = index == state.selection;
        if (selected) fill(hdc, shown, sysColor(COLOR_HIGHLIGHT));
        if (state.dataless >= 0)
            drawByParent(hwnd, hdc, index, shown, isEnabled, selected);
        else
            drawRowText(hwnd, state, hdc, state.items[static_cast<size_t>(index)], r.left + 2, r.top, shown, isEnabled, selected);
        if (state.focused && !state.combo && index == state.caret) DrawFocusRect(hdc, &shown);
    }
}

void measureFont(ListState& state) {
    int width = 6, height = 12;
    fontUnits(state.font ? state.font : defaultFont(), width, height);
    state.itemHeight = height;
}

void placeBar(HWND hwnd, ListState& state) {
    if (!state.bar) return;
    RECT inner = innerRect(hwnd, state);
    if (multiColumn(hwnd))
        MoveWindow(state.bar, inner.left, inner.bottom - listScrollBarSize, inner.right - inner.left, listScrollBarSize, TRUE);
    else
        MoveWindow(state.bar, inner.right - listScrollBarSize, inner.top, listScrollBarSize, inner.bottom - inner.top, TRUE);
}

void create(HWND hwnd, ListState& state, const CREATESTRUCT* create) {
    measureFont(state);
    DWORD style = styleOf(hwnd);
    bool wantsBar = multiColumn(hwnd) ? (style & WS_HSCROLL) : (style & WS_VSCROLL);
    if (wantsBar) {
        DWORD barStyle = WS_CHILD | WS_VISIBLE | (multiColumn(hwnd) ? SBS_HORZ : SBS_VERT);
        state.bar = CreateWindow("SCROLLBAR", "", barStyle, 0, 0, listScrollBarSize, listScrollBarSize, hwnd, nullptr,
                                 create ? create->hInstance : nullptr, nullptr);
    }
    // Whole rows only, unless asked otherwise: the height is cut to a multiple of the row height.
    if (!(style & LBS_NOINTEGRALHEIGHT) && !(style & WS_POPUP)) {
        RECT area = itemArea(hwnd, state);
        int spare = (area.bottom - area.top) % std::max(1, state.itemHeight);
        if (spare > 0 && area.bottom - area.top > state.itemHeight) {
            RECT client{};
            GetClientRect(hwnd, &client);
            SetWindowPos(hwnd, nullptr, 0, 0, client.right, client.bottom - spare, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    placeBar(hwnd, state);
    updateBar(hwnd, state);
}

void scrollByBar(HWND hwnd, ListState& state, int code, int position) {
    int current = state.top / scrollUnit(hwnd, state);
    int page = multiColumn(hwnd) ? visibleColumns(hwnd, state) : std::max(1, rowsOf(hwnd, state) - 1);
    switch (code) {
    case SB_LINEUP: scrollTo(hwnd, state, current - 1); break;
    case SB_LINEDOWN: scrollTo(hwnd, state, current + 1); break;
    case SB_PAGEUP: scrollTo(hwnd, state, current - page); break;
    case SB_PAGEDOWN: scrollTo(hwnd, state, current + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: scrollTo(hwnd, state, position); break;
    case SB_TOP: scrollTo(hwnd, state, 0); break;
    case SB_BOTTOM: scrollTo(hwnd, state, maxScroll(hwnd, state)); break;
    case SB_ENDSCROLL:
        // The drop-down list takes the mouse back from its bar.
        if (state.combo && IsWindowVisible(hwnd)) SetCapture(hwnd);
        break;
    default: break;
    }
}

void keyDown(HWND hwnd, ListState& state, WPARAM key) {
    if (count(state) == 0) return;
    int rows = rowsOf(hwnd, state);
    int from = state.selection >= 0 ? state.selection : state.caret;
    int to = from;
    bool columns = multiColumn(hwnd);
    int page = columns ? rows * visibleColumns(hwnd, state) : std::max(1, rows - 1);
    switch (key) {
    case VK_UP: to = from - 1; break;
    case VK_DOWN: to = from + 1; break;
    case VK_LEFT: to = from - (columns ? rows : 1); break;
    case VK_RIGHT: to = from + (columns ? rows : 1); break;
    case VK_PRIOR: to = from - page; break;
    case VK_NEXT: to = from + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count(state) - 1; break;
    default: return;
    }
    to = std::clamp(to, 0, count(state) - 1);
    if (to == state.selection) return;
    if (state.combo)
        select(hwnd, state, to);
    else
        choose(hwnd, state, to);
}

void charTyped(HWND hwnd, ListState& state, WPARAM character) {
    int n = count(state);
    if (n == 0 || character < 0x20 || state.dataless >= 0) return;
    int wanted = std::tolower(static_cast<int>(character & 0xFF));
    for (int step = 1; step <= n; ++step) {
        int index = (std::max(state.selection, -1) + step) % n;
        const std::string& text = state.items[static_cast<size_t>(index)];
        if (!text.empty() && std::tolower(static_cast<unsigned char>(text[0])) == wanted) {
            if (index != state.selection) choose(hwnd, state, index);
            return;
        }
    }
}

// A notch of the wheel moves the selection one row, as the arrow keys do, and tells the parent; a list
// without a selection, and the drop-down list of a combo box, scroll their rows by one instead.
void wheel(HWND hwnd, const std::shared_ptr<ListState>& state, int delta) {
    int step = delta > 0 ? -1 : 1;
    for (int notch = 0; notch < std::abs(delta) / WHEEL_DELTA; ++notch) {
        if (!IsWindow(hwnd) || !IsWindowEnabled(hwnd) || count(*state) == 0) return;
        if (state->combo || state->selection < 0) {
            scrollTo(hwnd, *state, state->top / scrollUnit(hwnd, *state) + step);
            continue;
        }
        int to = std::clamp(state->selection + step, 0, count(*state) - 1);
        if (to == state->selection) return;
        choose(hwnd, *state, to);
    }
}

bool dragsRows(HWND hwnd) {
    return styleOf(hwnd) & LBS_DRAGROWS;
}

// Where a drag let go: the list of LBS_DRAGROWS under the screen point (its scroll bar counts as the
// list) and the row there, or the count of rows in the empty part below the last. False when none.
bool dropTarget(POINT screen, HWND& target, int& row) {
    HWND under = WindowFromPoint(screen);
    if (under && !isClass(under, "LISTBOX") && GetParent(under) && isClass(GetParent(under), "LISTBOX"))
        under = GetParent(under);
    if (!under || !isClass(under, "LISTBOX") || !dragsRows(under)) return false;
    auto state = states.find(under);
    if (!state || state->combo) return false;
    POINT point = screen;
    ScreenToClient(under, &point);
    RECT area = itemArea(under, *state);
    if (!PtInRect(&area, point)) return false;
    row = itemAt(under, *state, point);
    if (row < 0) row = count(*state);
    target = under;
    return true;
}

void dropRow(HWND source, int sourceRow, HWND target, int targetRow) {
    DROPROW drop{source, sourceRow, target, targetRow};
    HWND parent = GetParent(target);
    if (parent) SendMessage(parent, WM_DROPROW, static_cast<WPARAM>(GetDlgCtrlID(target)), reinterpret_cast<LPARAM>(&drop));
}

// The drop-down list of a combo box: it holds the mouse while open, a click on a row chooses it,
// a click outside dismisses it.
bool comboMouse(HWND hwnd, ListState& state, UINT message, LPARAM lParam) {
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT client{};
    GetClientRect(hwnd, &client);
    HWND combo = state.combo;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (!PtInRect(&client, point)) {
            SendMessage(combo, CBM_DROPDOWNDONE, 0, 0);
            return true;
        }
        if (state.bar && IsWindowVisible(state.bar)) {
            RECT barRect{};
            GetWindowRect(state.bar, &barRect);
            POINT screen = point;
            ClientToScreen(hwnd, &screen);
            if (PtInRect(&barRect, screen)) {
                ScreenToClient(state.bar, &screen);
                SendMessage(state.bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(screen.x, screen.y));
                return true;
            }
        }
        int index = itemAt(hwnd, state, point);
        state.enteredList = true;
        if (index >= 0) select(hwnd, state, index);
        return true;
    }
    case WM_MOUSEMOVE: {
        int index = itemAt(hwnd, state, point);
        if (index >= 0) {
            state.enteredList = true;
            if (index != state.selection) select(hwnd, state, index);
        }
        return true;
    }
    case WM_LBUTTONUP: {
        int index = itemAt(hwnd, state, point);
        if (index >= 0 && state.enteredList) SendMessage(combo, CBM_DROPDOWNDONE, 1, index);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace

LRESULT listBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        auto state = states.create(hwnd);
        DWORD style = styleOf(hwnd);
        if ((style & LBS_NODATA) && (style & LBS_OWNERDRAWFIXED)) state->dataless = 0;
        create(hwnd, *state, reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    }
    auto state = states.find(hwnd);
    if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
    if (state->combo && comboMouse(hwnd, *state, message, lParam)) return 0;
    switch (message) {
    case WM_MOUSEACTIVATE:
        if (state->combo) return MA_NOACTIVATE;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_ACTIVATE:
        // The drop-down leaves the focus with its combo box, even when the desktop activates it.
        if (state->combo) return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
        states.erase(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT:
        return paintControl(hwnd, *state, paint);
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        placeBar(hwnd, *state);
        refresh(hwnd, *state);
        return 0;
    case WM_SETFONT:
        state->font = reinterpret_cast<HFONT>(wParam);
        measureFont(*state);
        refresh(hwnd, *state);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state->font);
    case WM_SETREDRAW:
        state->redraw = wParam != 0;
        refresh(hwnd, *state);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        state->focused = message == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd) SetFocus(hwnd);
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int index = itemAt(hwnd, *state, point);
        if (index < 0) return 0;
        state->tracking = true;
        state->pressPoint = point;
        state->pressRow = index;
        state->dragging = false;
        SetCapture(hwnd);
        choose(hwnd, *state, index);
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (!state->tracking) return 0;
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (dragsRows(hwnd)) {
            // A drag leaves the selection on the pressed row; a small tremble of the hand is no drag.
            if (std::abs(point.x - state->pressPoint.x) > dragThreshold || std::abs(point.y - state->pressPoint.y) > dragThreshold)
                state->dragging = true;
            return 0;
        }
        int index = itemAt(hwnd, *state, point);
        if (index >= 0 && index != state->selection) choose(hwnd, *state, index);
        return 0;
    }
    case WM_LBUTTONUP:
        if (state->tracking) {
            bool dropping = state->dragging;
            int row = state->pressRow;
            state->tracking = false;
            state->dragging = false;
            if (GetCapture() == hwnd) ReleaseCapture();
            POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(hwnd, &screen);
            HWND target = nullptr;
            int targetRow = -1;
            if (dropping && dropTarget(screen, target, targetRow)) dropRow(hwnd, row, target, targetRow);
        }
        return 0;
    case WM_CAPTURECHANGED:
        state->tracking = false;
        state->dragging = false;
        return 0;
    case WM_LBUTTONDBLCLK: {
        int index = itemAt(hwnd, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (index < 0) return 0;
        if (index != state->selection) choose(hwnd, *state, index);
        notify(hwnd, LBN_DBLCLK);
        return 0;
    }
    case WM_KEYDOWN:
        keyDown(hwnd, *state, wParam);
        return 0;
    case WM_CHAR:
        charTyped(hwnd, *state, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        wheel(hwnd, state, GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (reinterpret_cast<HWND>(lParam) == state->bar) scrollByBar(hwnd, *state, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case LB_ADDSTRING:
        if (state->dataless >= 0) return LB_ERR;
        return insertAt(hwnd, *state, -1, reinterpret_cast<LPCSTR>(lParam));
    case LB_INSERTSTRING: {
        int index = static_cast<int>(static_cast<intptr_t>(wParam));
        if (index > count(*state) || state->dataless >= 0) return LB_ERR;
        return insertAt(hwnd, *state, index, reinterpret_cast<LPCSTR>(lParam));
    }
    case LB_SETCOUNT: {
        int rows = static_cast<int>(static_cast<intptr_t>(wParam));
        if (state->dataless < 0 || rows < 0) return LB_ERR;
        state->dataless = rows;
        if (state->selection >= rows) state->selection = -1;
        state->caret = std::min(state->caret, std::max(0, rows - 1));
        state->top = std::min(state->top, maxScroll(hwnd, *state) * scrollUnit(hwnd, *state));
        refresh(hwnd, *state);
        return 0;
    }
    case LB_DELETESTRING: {
        if (state->dataless >= 0) return LB_ERR;
        if (!eraseRow(state->items, state->selection, static_cast<int>(static_cast<intptr_t>(wParam)))) return LB_ERR;
        state->top = std::min(state->top, maxScroll(hwnd, *state) * scrollUnit(hwnd, *state));
        refresh(hwnd, *state);
        return count(*state);
    }
    case LB_RESETCONTENT:
        state->items.clear();
        if (state->dataless >= 0) state->dataless = 0;
        state->selection = -1;
        state->caret = 0;
        state->top = 0;
        refresh(hwnd, *state);
        return 0;
    case LB_SETCURSEL: {
        int index = static_cast<int>(static_cast<intptr_t>(wParam));
        if (index < 0 || index >= count(*state)) {
            // No selection, as the platform leaves it for -1 and for a row that does not exist.
            select(hwnd, *state, -1);
            return LB_ERR;
        }
        select(hwnd, *state, index);
        return index;
    }
    case LB_GETCURSEL:
        return state->selection >= 0 ? state->selection : LB_ERR;
    case LB_GETTEXT:
        if (state->dataless >= 0) return LB_ERR;
        return copyRowText(state->items, static_cast<int>(static_cast<intptr_t>(wParam)), reinterpret_cast<LPSTR>(lParam));
    case LB_GETTEXTLEN:
        if (state->dataless >= 0) return LB_ERR;
        return rowTextLength(state->items, static_cast<int>(static_cast<intptr_t>(wParam)));
    case LB_GETCOUNT:
        return count(*state);
    case LB_GETTOPINDEX:
        return state->top;
    case LB_SETTOPINDEX: {
        int index = static_cast<int>(static_cast<intptr_t>(wParam));
        if (index < 0 || index >= std::max(1, count(*state))) return LB_ERR;
        scrollTo(hwnd, *state, index / scrollUnit(hwnd, *state));
        return 0;
    }
    case LB_SETTABSTOPS: {
        const int* stops = reinterpret_cast<const int*>(lParam);
        state->tabStops.assign(stops && wParam ? stops : nullptr, stops && wParam ? stops + wParam : nullptr);
        refresh(hwnd, *state);
        return TRUE;
    }
    case LB_SETCOLUMNWIDTH:
        state->columnWidth = static_cast<int>(wParam);
        state->top = std::min(state->top, maxScroll(hwnd, *state) * scrollUnit(hwnd, *state));
        refresh(hwnd, *state);
        return 0;
    case LBM_USERSELECT: {
        int index = static_cast<int>(static_cast<intptr_t>(wParam));
        if (index < 0 || index >= count(*state)) return LB_ERR;
        choose(hwnd, *state, index);
        if (lParam) notify(hwnd, LBN_DBLCLK);
        return index;
    }
    case LBM_USERDRAG: {
        int index = static_cast<int>(static_cast<intptr_t>(wParam));
        auto* drop = reinterpret_cast<const DROPROW*>(lParam);
        if (!dragsRows(hwnd) || index < 0 || index >= count(*state) || !drop) return LB_ERR;
        auto target = states.find(drop->target);
        if (!target || !dragsRows(drop->target) || drop->targetRow < 0 || drop->targetRow > count(*target)) return LB_ERR;
        choose(hwnd, *state, index);
        if (IsWindow(drop->target)) dropRow(hwnd, index, drop->target, drop->targetRow);
        return index;
    }
    case LBM_SERVECOMBO:
        state->combo = reinterpret_cast<HWND>(lParam);
        placeBar(hwnd, *state);
        refresh(hwnd, *state);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace controls
