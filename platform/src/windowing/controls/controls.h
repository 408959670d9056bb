// What the dialog manager and the standard controls share inside the layer: private messages,
// per-window state, the dialog font and the drawing of the platform's 3-D look.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform.h"

// Scroll bar controls (the platform's SBM_ messages, used by SetScrollPos and its relatives).
#define SBM_SETPOS 0x00E0    // wParam position, lParam redraw; answers the previous position
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2  // wParam minimum, lParam maximum; no redraw
#define SBM_GETRANGE 0x00E3  // wParam int* minimum, lParam int* maximum
#define SBM_SETRANGEREDRAW 0x00E6

// Private messages of the layer's controls; no program sends them.
#define SBM_USERSCROLL 0x03F0   // the bar reports a user's action: wParam SB_ code, lParam position
#define CBM_USERSELECT 0x03F1   // a user's choice of row wParam in a combo box (notifies)
#define LBM_USERSELECT 0x03F2   // a user's choice of row wParam in a list box; lParam 1: double-click
#define LBM_SERVECOMBO 0x03F3   // the list box is the drop-down of combo box lParam
#define LBM_USERDRAG 0x03F5     // a user's drag of row wParam onto lParam's DROPROW target and row
#define CBM_DROPDOWNDONE 0x03F4 // from the drop-down list: wParam 1 chosen (lParam the row), 0 dismissed

namespace controls {

// The text an edit field pastes: the desktop's clipboard in the programs' code page (the layer's own
// clipboard where there is no desktop), cut at the first line break.
std::string clipboardText();

// A modal dialog from a template made by the layer itself (the message box's), as DialogBoxParam runs one.
int runModalDialog(HINSTANCE instance, const DialogResource& dialogTemplate, HWND owner, DLGPROC proc, LPARAM param);

// Per-window state of a control class, created at WM_CREATE and dropped at WM_NCDESTROY. A procedure
// holds its state by shared_ptr, so the state outlives a notification whose handler destroys the window.
template <typename State>
class WindowStates {
public:
    std::shared_ptr<State> find(HWND hwnd) const {
        auto it = states.find(hwnd);
        return it == states.end() ? nullptr : it->second;
    }
    std::shared_ptr<State> create(HWND hwnd) {
        auto state = std::make_shared<State>();
        states[hwnd] = state;
        return state;
    }
    void erase(HWND hwnd) { states.erase(hwnd); }

private:
    std::unordered_map<HWND, std::shared_ptr<State>> states;
};

// WM_PAINT of a control: its paint routine on the DC that BeginPaint gives.
template <typename State>
LRESULT paintControl(HWND hwnd, State& state, void (*paint)(HWND, State&, HDC)) {
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(hwnd, &ps);
    if (hdc) paint(hwnd, state, hdc);
    EndPaint(hwnd, &ps);
    return 0;
}

// MulDiv as the platform rounds it: half away from zero.
int mulDiv(int value, int numerator, int denominator);

// Fonts: the dialog font of a template (created once per name and size, kept for the process), and
// the font a control paints with while it has been given none ("Arial" 8 points).
HFONT dialogFont(const char* faceName, int pointSize);
HFONT defaultFont();
// Average character width and height of a font (GetTextMetrics); 6 x 12 when it cannot be measured.
void fontUnits(HFONT font, int& averageWidth, int& height);
// A control's font selected into its paint DC (the default font while it has been given none), and the
// DC's previous font put back when the paint routine ends.
class PaintFont {
public:
    PaintFont(HDC hdc, HFONT font) : hdc_(hdc), previous_(SelectObject(hdc, font ? font : defaultFont())) {}
    ~PaintFont() {
        if (previous_) SelectObject(hdc_, previous_);
    }
    PaintFont(const PaintFont&) = delete;
    PaintFont& operator=(const PaintFont&) = delete;

private:
    HDC hdc_;
    HGDIOBJ previous_;
};

std::string windowText(HWND hwnd);
DWORD styleOf(HWND hwnd);
int controlId(HWND hwnd);
// The top-level window that hwnd sits in (hwnd itself when it is not a child).
HWND topLevelOf(HWND hwnd);
// WM_COMMAND to the parent: wParam MAKEWPARAM(id, code), lParam the control.
void notifyParent(HWND control, WORD code);
// Writes text to a caller's buffer of size bytes, always terminated; answers the characters copied.
int copyText(const std::string& text, LPSTR buffer, int size);

// Drawing.
void fill(HDC hdc, int left, int top, int right, int bottom, COLORREF color);
void fill(HDC hdc, const RECT& rect, COLORREF color);
COLORREF sysColor(int index);
// A rectangle's one-pixel outline in two colours: topLeft on the top and left edges, bottomRight on the others.
void drawEdge(HDC hdc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
// The sunken two-pixel border of fields and lists; returns the rectangle inside it.
RECT drawSunkenBorder(HDC hdc, const RECT& rect);
// A raised face (button face, highlight, shadow) in rect; pressed draws it flat with a shadow edge.
void drawRaisedFace(HDC hdc, const RECT& rect, bool pressed);
// A small solid triangle pointing left, right, up or down, centred in rect.
enum class Arrow { Left, Right, Up, Down };
void drawArrow(HDC hdc, const RECT& rect, Arrow direction, COLORREF color);

// Text with mnemonics: "&x" underlines x, "&&" shows one ampersand.
struct ShownText {
    std::string text;
    int underline = -1;  // index into text, -1 when none
};
ShownText stripMnemonic(const std::string& text, bool prefixes);
int textWidth(HDC hdc, const std::string& text);
// Draws text in rect with the selected font: horizontal alignment DT_LEFT/DT_CENTER/DT_RIGHT,
// DT_VCENTER for one line centred vertically, wrap: break lines at blanks to fit the width.
void drawLabel(HDC hdc, const std::string& text, const RECT& rect, UINT align, bool wrap, bool prefixes,
               COLORREF color);
// The mnemonic character of a control's text, 0 when none (lower case).
char mnemonicOf(const std::string& text);
// One line of a row, a field or a part of one at x, y, clipped to clip, in the colour of its state: grey
// text in a disabled control, the highlight's text colour where it is highlighted. Sets no background.
void drawItemText(HDC hdc, const std::string& text, int x, int y, const RECT& clip, bool enabled, bool highlighted);

// The rows of a list box and of a combo box, and the selected row (-1: none) that follows them.
// Inserts text before row index (past the end or negative: at the end; sorted: in its place by case-blind
// order) and answers the row it took.
int insertRow(std::vector<std::string>& rows, int& selection, int index, LPCSTR text, bool sorted);
// Removes row index; the selection goes with its row. False when there is no such row.
bool eraseRow(std::vector<std::string>& rows, int& selection, int index);
// LB_GETTEXT and CB_GETLBTEXT: copies row index with its terminating zero into the caller's buffer (as
// large as the row's length asks) and answers the length; LB_GETTEXTLEN and CB_GETLBTEXTLEN: the length.
// -1 (LB_ERR, CB_ERR) when there is no such row or no buffer.
LRESULT copyRowText(const std::vector<std::string>& rows, int index, LPSTR buffer);
LRESULT rowTextLength(const std::vector<std::string>& rows, int index);

// The dialog manager's side of a control's keys: WM_GETDLGCODE answers.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Class procedures, registered by registerControlClasses().
LRESULT buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT scrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT comboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT listBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The class name of the dialog manager's windows.
inline constexpr const char* dialogClassName = "#32770";
// Thickness of the scroll bars that list boxes carry, in pixels.
inline constexpr int listScrollBarSize = 16;

// Is this window of the named control class (without regard to case)?
bool isClass(HWND hwnd, const char* className);
// Does a button of this kind (its style & 0x0F) hold a check: a check box or a radio button?
bool holdsCheck(UINT kind);

}  // namespace controls
