// The "BUTTON" class: push buttons, default push buttons, check boxes, radio buttons, group boxes and
// owner-drawn buttons.
//
// Styles: BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_CHECKBOX, BS_AUTOCHECKBOX, BS_RADIOBUTTON, BS_AUTORADIOBUTTON,
//         BS_GROUPBOX, BS_OWNERDRAW, BS_LEFTTEXT; WS_DISABLED shows the text grayed and takes no input.
// Messages: WM_PAINT, WM_NCHITTEST (a group box lets clicks through), WM_SETTEXT, WM_ENABLE, WM_SETFONT, WM_GETFONT, WM_GETDLGCODE, WM_SETFOCUS,
//           WM_KILLFOCUS, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MOUSEMOVE, WM_LBUTTONUP, WM_CAPTURECHANGED,
//           WM_KEYDOWN and WM_KEYUP (space), BM_GETCHECK, BM_SETCHECK, BM_GETSTATE, BM_SETSTATE,
//           BM_SETSTYLE, BM_CLICK.
// Notifications: BN_CLICKED on a release inside the button (an automatic check box toggles first);
//                WM_DRAWITEM to the parent for owner-drawn buttons (ODA_DRAWENTIRE, ODA_SELECT, ODA_FOCUS).
#include <algorithm>
#include <vector>

#include "controls.h"

namespace controls {

namespace {

// The look and its cause are kept apart: pressed is what is drawn, tracking and spaceDown tell
// which input holds the button. A captured mouse dragged outside leaves tracking true and pressed
// false.
struct ButtonState {
    bool pressed = false;   // drawn pushed in
    bool tracking = false;  // the left button went down on it and the mouse is captured
    bool spaceDown = false;
    bool focused = false;
    int check = BST_UNCHECKED;
    // Kept as WM_SETFONT hands it over and given back by WM_GETFONT; the button does not delete
    // it.
    HFONT font = nullptr;
};

// An entry lives from WM_CREATE to WM_NCDESTROY; messages outside that span find none and get the
// default handling.
WindowStates<ButtonState> states;

// Bits that BM_GETSTATE adds above the check value: a checked, pressed and focused button answers
// 1 + 4 + 8 = 0x0D.
enum { BstPushed = 0x0004, BstFocus = 0x0008 };

// The low four style bits hold one number, not separate flags, so kinds have to be compared with
// == and not tested bit by bit.
UINT kindOf(HWND hwnd) {
    return styleOf(hwnd) & 0x0F;
}

bool isCheckBox(UINT kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

bool isRadio(UINT kind) {
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// The parent draws during SendMessage, so the item may live on the stack. Its flags are read from
// the state here; a caller must change the state first and draw afterwards.
void drawItem(HWND hwnd, ButtonState& state, HDC hdc, UINT action) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(controlId(hwnd));
    item.itemAction = action;
    if (state.pressed) item.itemState |= ODS_SELECTED;
    if (state.focused) item.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd)) item.itemState |= ODS_DISABLED;
    item.hwndItem = hwnd;
    item.hDC = hdc;
    GetClientRect(hwnd, &item.rcItem);
    SendMessage(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// An owner-drawn button's changes are drawn at once, as the platform does, on a DC of its own.
void drawItemNow(HWND hwnd, ButtonState& state, UINT action) {
    HDC hdc = GetDC(hwnd);
    if (!hdc) return;
    drawItem(hwnd, state, hdc, action);
    ReleaseDC(hwnd, hdc);
}

void setPressed(HWND hwnd, ButtonState& state, bool pressed) {
    // Mouse moves call this again and again while the button is held; without the early return
    // each would repaint, or send the parent another WM_DRAWITEM.
    if (state.pressed == pressed) return;
    state.pressed = pressed;
    if (kindOf(hwnd) == BS_OWNERDRAW)
        drawItemNow(hwnd, state, ODA_SELECT);
    else
        InvalidateRect(hwnd, nullptr, FALSE);
}

// Takes the siblings A, B, C, D with WS_GROUP on A and D: a click on B walks back to A, unchecks
// A, checks B, unchecks C and stops at D. If no sibling before it has WS_GROUP, the group starts
// at the first child.
void checkRadioInGroup(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    // The group: the siblings from the last WS_GROUP control up to the next one.
    std::vector<HWND> siblings;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        siblings.push_back(child);
    auto self = std::find(siblings.begin(), siblings.end(), hwnd);
    // Must come before the walk back, which reads the style of the element found.
    if (self == siblings.end()) return;
    auto first = self;
    while (first != siblings.begin() && !(styleOf(*first) & WS_GROUP)) --first;
    for (auto it = first; it != siblings.end(); ++it) {
        // The first member usually carries WS_GROUP itself and must not end the loop; only a later
        // one starts the next group.
        if (it != first && (styleOf(*it) & WS_GROUP)) break;
        // Other controls within the group, such as plain radio buttons or labels, are passed over
        // and keep their state.
        if (isClass(*it, "BUTTON") && kindOf(*it) == BS_AUTORADIOBUTTON)
            SendMessage(*it, BM_SETCHECK, *it == hwnd ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

// The check changes before the parent is told, so a handler that asks BM_GETCHECK gets the new
// value. A plain check box or radio button changes only when the program sends BM_SETCHECK. The
// notification comes last because its handler may destroy the window; the state is not used after
// it.
void click(HWND hwnd, ButtonState& state) {
    UINT kind = kindOf(hwnd);
    if (kind == BS_AUTOCHECKBOX) {
        state.check = state.check ? BST_UNCHECKED : BST_CHECKED;
        InvalidateRect(hwnd, nullptr, FALSE);
    } else if (kind == BS_AUTORADIOBUTTON) {
        checkRadioInGroup(hwnd);
    }
    notifyParent(hwnd, BN_CLICKED);
}

// Painted from the outside in: the background, the outline, the raised face, the label, the focus
// rectangle. The background fill also gives the four corner pixels left out of the outline their
// colour.
void paintPushButton(HWND hwnd, const ButtonState& state, HDC hdc, const RECT& client) {
    COLORREF black = RGB(0, 0, 0);
    fill(hdc, client, sysColor(COLOR_BTNFACE));
    // A black outline without its corner pixels; the default button's is two pixels thick.
    fill(hdc, client.left + 1, client.top, client.right - 1, client.top + 1, black);
    fill(hdc, client.left + 1, client.bottom - 1, client.right - 1, client.bottom, black);
    fill(hdc, client.left, client.top + 1, client.left + 1, client.bottom - 1, black);
    fill(hdc, client.right - 1, client.top + 1, client.right, client.bottom - 1, black);
    RECT face = client;
    InflateRect(&face, -1, -1);
    // The second ring lies just inside the first; the face shrinks once more so that the raised
    // edge does not cover it.
    if (kindOf(hwnd) == BS_DEFPUSHBUTTON) {
        drawEdge(hdc, face, black, black);
        InflateRect(&face, -1, -1);
    }
    drawRaisedFace(hdc, face, state.pressed);
    std::string text = windowText(hwnd);
    RECT label = face;
    // Only the label's copy moves, giving the pushed-in look; the face stays put and still bounds
    // the focus rectangle.
    if (state.pressed) OffsetRect(&label, 1, 1);
    COLORREF color = IsWindowEnabled(hwnd) ? sysColor(COLOR_BTNTEXT) : sysColor(COLOR_GRAYTEXT);
    drawLabel(hdc, text, label, DT_CENTER | DT_VCENTER, false, true, color);
    if (state.focused) {
        TEXTMETRIC metrics{};
        GetTextMetrics(hdc, &metrics);
        int width = textWidth(hdc, stripMnemonic(text, true).text);
        // The text's place is worked out again as the centring has it, without the mnemonic's
        // marker. With a label from 1 to 74 and a text 30 wide, the centre is 37 and the focus
        // rectangle runs from 20 to 54.
        int centreX = (label.left + label.right) / 2, top = label.top + (label.bottom - label.top - metrics.tmHeight) / 2;
        RECT focus{centreX - width / 2 - 2, top - 1, centreX - width / 2 + width + 2, top + metrics.tmHeight + 1};
        // A caption wider than the button would otherwise put the dotted line over the outline.
        IntersectRect(&focus, &focus, &face);
        DrawFocusRect(hdc, &focus);
    }
}

// The platform's check mark, seven by seven pixels.
const char* const checkMark[7] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};

void paintCheckOrRadio(HWND hwnd, const ButtonState& state, HDC hdc, const RECT& client) {
    fill(hdc, client, sysColor(COLOR_BTNFACE));
    const int box = 13;
    bool leftText = styleOf(hwnd) & BS_LEFTTEXT;
    // The box is centred in height: a client area 20 high puts it from 3 to 16.
    int top = client.top + (client.bottom - client.top - box) / 2;
    int left = leftText ? client.right - box : client.left;
    RECT boxRect{left, top, left + box, top + box};
    COLORREF interior = state.pressed ? sysColor(COLOR_BTNFACE) : RGB(255, 255, 255);
    COLORREF mark = IsWindowEnabled(hwnd) ? RGB(0, 0, 0) : sysColor(COLOR_GRAYTEXT);
    if (isRadio(kindOf(hwnd))) {
        HPEN pen = CreatePen(PS_SOLID, 1, sysColor(COLOR_BTNSHADOW));
        HBRUSH brush = CreateSolidBrush(interior);
        HGDIOBJ oldPen = SelectObject(hdc, pen), oldBrush = SelectObject(hdc, brush);
        Ellipse(hdc, boxRect.left, boxRect.top, boxRect.right - 1, boxRect.bottom - 1);
        // The former pen and brush go back first, since an object still selected into a DC must
        // not be deleted.
        SelectObject(hdc, oldPen);
        SelectObject(hdc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
        if (state.check) fill(hdc, left + 4, top + 4, left + 8, top + 8, mark);
    } else {
        // The mark is placed from the rectangle that is left inside the border, one pixel in from
        // its top left.
        RECT inner = drawSunkenBorder(hdc, boxRect);
        fill(hdc, inner, interior);
        if (state.check)
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 7; ++x)
                    if (checkMark[y][x] == '#') fill(hdc, inner.left + 1 + x, inner.top + 1 + y, inner.left + 2 + x, inner.top + 2 + y, mark);
    }
    // The label gives up 17 pixels, the box's 13 and a gap of 4, on the side where the box stands.
    RECT label = client;
    if (leftText)
        label.right -= box + 4;
    else
        label.left += box + 4;
    std::string text = windowText(hwnd);
    COLORREF color = IsWindowEnabled(hwnd) ? sysColor(COLOR_BTNTEXT) : sysColor(COLOR_GRAYTEXT);
    drawLabel(hdc, text, label, (leftText ? DT_RIGHT : DT_LEFT) | DT_VCENTER, false, true, color);
    // Without a text the rectangle would be a sliver two pixels wide beside the box, so none is
    // drawn.
    if (state.focused && !text.empty()) {
        TEXTMETRIC metrics{};
        GetTextMetrics(hdc, &metrics);
        int width = textWidth(hdc, stripMnemonic(text, true).text);
        int textTop = label.top + (label.bottom - label.top - metrics.tmHeight) / 2;
        int textLeft = leftText ? label.right - width : label.left;
        RECT focus{textLeft - 1, textTop - 1, textLeft + width + 1, textTop + metrics.tmHeight + 1};
        IntersectRect(&focus, &focus, &client);
        DrawFocusRect(hdc, &focus);
    }
}

void paintGroupBox(HWND hwnd, HDC hdc, const RECT& client) {
    fill(hdc, client, sysColor(COLOR_BTNFACE));
    TEXTMETRIC metrics{};
    // A failed query leaves the height at zero, which would put the frame at the very top and give
    // the caption no room.
    if (!GetTextMetrics(hdc, &metrics)) metrics.tmHeight = 12;
    // An etched frame: a shadow line with a highlight line beside it, the caption over its top edge.
    RECT frame{client.left, client.top + metrics.tmHeight / 2, client.right - 1, client.bottom - 1};
    drawEdge(hdc, frame, sysColor(COLOR_BTNSHADOW), sysColor(COLOR_BTNSHADOW));
    // The frame was made one pixel short at the right and bottom, so the highlight, shifted by
    // one, still ends within the client area. From here on the coordinates are the shifted ones,
    // hence the -1 in the outer lines.
    OffsetRect(&frame, 1, 1);
    fill(hdc, frame.left, frame.top, frame.right - 1, frame.top + 1, sysColor(COLOR_BTNHIGHLIGHT));
    fill(hdc, frame.left, frame.top, frame.left + 1, frame.bottom - 1, sysColor(COLOR_BTNHIGHLIGHT));
    fill(hdc, frame.left - 1, frame.bottom - 1, frame.right, frame.bottom, sysColor(COLOR_BTNHIGHLIGHT));
    fill(hdc, frame.right - 1, frame.top - 1, frame.right, frame.bottom, sysColor(COLOR_BTNHIGHLIGHT));
    std::string text = windowText(hwnd);
    if (text.empty()) return;
    int width = textWidth(hdc, stripMnemonic(text, true).text);
    // Clears the piece of frame behind the caption; it must come after the lines and before the
    // text.
    fill(hdc, client.left + 8, client.top, client.left + 8 + width, client.top + metrics.tmHeight, sysColor(COLOR_BTNFACE));
    RECT label{client.left + 8, client.top, client.left + 8 + width, client.top + metrics.tmHeight};
    COLORREF color = IsWindowEnabled(hwnd) ? sysColor(COLOR_BTNTEXT) : sysColor(COLOR_GRAYTEXT);
    drawLabel(hdc, text, label, DT_LEFT, false, true, color);
}

// Owner-drawn buttons do not come here, as WM_PAINT sends them to drawItem. A kind that is neither
// a group box nor holds a check is painted as a push button.
void paint(HWND hwnd, ButtonState& state, HDC hdc) {
    RECT client{};
    GetClientRect(hwnd, &client);
    PaintFont font(hdc, state.font);
    UINT kind = kindOf(hwnd);
    if (kind == BS_GROUPBOX)
        paintGroupBox(hwnd, hdc, client);
    else if (holdsCheck(kind))
        paintCheckOrRadio(hwnd, state, hdc, client);
    else
        paintPushButton(hwnd, state, hdc, client);
}

// A dialog reads these codes to find the default button and to move that role along with the
// focus. Owner-drawn buttons fall through to the last line and count as not default.
LRESULT dialogCode(HWND hwnd) {
    UINT kind = kindOf(hwnd);
    if (kind == BS_GROUPBOX) return DLGC_STATIC;
    if (isRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (isCheckBox(kind)) return DLGC_BUTTON;
    if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
}

bool insideClient(HWND hwnd, LPARAM lParam) {
    RECT client{};
    GetClientRect(hwnd, &client);
    // The coordinates must be read as signed: with the mouse captured, a point left of or above
    // the button is negative, and read as unsigned it would become a large positive number.
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, point);
}

}  // namespace

bool holdsCheck(UINT kind) {
    return isCheckBox(kind) || isRadio(kind);
}

LRESULT buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        states.create(hwnd);
        return 0;
    }
    // Messages that arrive before WM_CREATE, such as WM_NCCREATE, have no state yet.
    auto state = states.find(hwnd);
    if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
    UINT kind = kindOf(hwnd);
    switch (message) {
    case WM_NCDESTROY:
        states.erase(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc) {
            if (kind == BS_OWNERDRAW)
                drawItem(hwnd, *state, hdc, ODA_DRAWENTIRE);
            else
                paint(hwnd, *state, hdc);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the erasing as done: the paint functions fill the whole client area themselves,
        // and a separate erase would only flicker.
        return 1;
    case WM_SETTEXT: {
        // The default handling stores the new text first; the repaint then reads it back from the
        // window.
        LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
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
        return dialogCode(hwnd);
    case WM_NCHITTEST:
        if (kind == BS_GROUPBOX) return HTTRANSPARENT;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETFOCUS:
        state->focused = true;
        if (kind == BS_OWNERDRAW)
            drawItemNow(hwnd, *state, ODA_FOCUS);
        else
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        state->focused = false;
        // The release of the space bar will go to the window that now has the focus, so the press
        // is dropped here without a click.
        if (state->spaceDown) {
            state->spaceDown = false;
            setPressed(hwnd, *state, false);
        }
        if (kind == BS_OWNERDRAW)
            drawItemNow(hwnd, *state, ODA_FOCUS);
        else
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    // The second press of a double click counts as a press of its own, so quick clicking still
    // gives one BN_CLICKED for each release.
    case WM_LBUTTONDBLCLK:
        if (kind == BS_GROUPBOX) return 0;
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // With the capture, moves and the release arrive even when the pointer has left the
        // button.
        SetCapture(hwnd);
        state->tracking = true;
        setPressed(hwnd, *state, true);
        return 0;
    case WM_MOUSEMOVE:
        // The button pops up when the pointer leaves and goes down again when it returns, as
        // tracking lasts until the release or the loss of the capture.
        if (state->tracking) setPressed(hwnd, *state, insideClient(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: {
        if (!state->tracking) return 0;
        // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise be taken for a
        // cancelled press.
        state->tracking = false;
        // Saved now, because the next call clears it.
        bool wasPressed = state->pressed;
        setPressed(hwnd, *state, false);
        if (GetCapture() == hwnd) ReleaseCapture();
        // The click comes last, with the button up and the capture given back, so that a handler
        // may open a dialog. A press dragged off a button 75 wide and released at x = 200 does
        // nothing.
        if (wasPressed && insideClient(hwnd, lParam)) click(hwnd, *state);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the press ends without a click. lParam names the new
        // holder, and the button taking the capture again is no loss.
        if (state->tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
            state->tracking = false;
            setPressed(hwnd, *state, false);
        }
        return 0;
    case WM_KEYDOWN:
        // A held key repeats WM_KEYDOWN; only the first one presses the button.
        if (wParam == VK_SPACE && kind != BS_GROUPBOX && !state->spaceDown) {
            state->spaceDown = true;
            setPressed(hwnd, *state, true);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYUP:
        if (wParam == VK_SPACE && state->spaceDown) {
            // Cleared before the click, so that a handler moving the focus does not make
            // WM_KILLFOCUS cancel a press already finished.
            state->spaceDown = false;
            setPressed(hwnd, *state, false);
            click(hwnd, *state);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case BM_GETCHECK:
        return (holdsCheck(kind)) ? state->check : 0;
    case BM_SETCHECK:
        if (!(holdsCheck(kind))) return 0;
        // Sends no BN_CLICKED, so a program may set the check from within its click handler
        // without being called again.
        if (state->check != static_cast<int>(wParam)) {
            state->check = static_cast<int>(wParam);
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case BM_GETSTATE:
        return state->check | (state->pressed ? BstPushed : 0) | (state->focused ? BstFocus : 0);
    case BM_SETSTATE:
        // Changes the look only: without tracking or spaceDown set, a later release makes no
        // click.
        setPressed(hwnd, *state, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        // Replaces the kind and keeps the other style bits, such as WS_GROUP and WS_DISABLED. The
        // kind is read anew for each message, so the next one already goes by it.
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((styleOf(hwnd) & ~0x0FUL) | (wParam & 0x0F)));
        if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case BM_CLICK: {
        // A press and release at the centre, as a click of the mouse.
        RECT client{};
        GetClientRect(hwnd, &client);
        // The client area starts at zero, so half its right and bottom are the centre: 75 by 23
        // gives (37, 11). Both messages run through the handlers above, with focus, capture and
        // notification, before BM_CLICK returns.
        LPARAM centre = MAKELPARAM(client.right / 2, client.bottom / 2);
        SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, centre);
        SendMessage(hwnd, WM_LBUTTONUP, 0, centre);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace controls
