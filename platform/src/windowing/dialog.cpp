// The dialog manager: dialogs made from templates, modal and modeless, their default processing,
// the keyboard interface of IsDialogMessage, and the Dlg* helpers.
//
// Templates are in dialog units: a horizontal unit is a quarter of the dialog font's average character
// width, a vertical unit an eighth of its height; positions and sizes are each rounded as MulDiv rounds.
// The template's size is the client area; its position is relative to the owner's client area.
// Every control of a template is a visible child (as a resource script makes it). Frames, filled
// rectangles and group boxes are created first, so the controls they surround lie above them.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "automation.h"
#include "window_internal.h"
#include "controls/controls.h"
#include "resource_lookup.h"

using namespace controls;

namespace {

// Builds dialogs from templates, runs modal ones and gives them their keyboard interface.
// createDialog() makes the window, its state and its controls, then sends WM_INITDIALOG;
// runModalDialog() then shows the dialog and pumps messages until EndDialog() marks the state as
// ended. Messages go through dialogProc() to the program's procedure first and to DefDlgProc() for
// what it leaves. The DialogState kept per window ties these together, from its creation in
// createDialog() to WM_NCDESTROY.
constexpr WORD defIdMarker = 0x534B;  // DC_HASDEFID in HIWORD of DM_GETDEFID's answer
constexpr UINT messageCtlColor = WM_CTLCOLOR;
constexpr UINT messageQueryDragIcon = 0x0037;
constexpr UINT messageCompareItem = 0x0039;
constexpr UINT messageVKeyToItem = 0x002E;
constexpr UINT messageCharToItem = 0x002F;

struct DialogState {
    // Null until the window has its final size, and again while a half-made dialog is torn down,
    // so the program's procedure does not see those messages.
    DLGPROC proc = nullptr;
    bool modal = false;
    // Set by EndDialog(), which only hides the window; the modal loop watches this flag, and
    // runModalDialog() destroys the window afterwards.
    bool ended = false;
    int result = 0;
    HFONT font = nullptr;
    int unitWidth = 6;   // the font's average character width: four horizontal dialog units
    int unitHeight = 12; // its height: eight vertical dialog units
    int defaultId = -1;  // set by DM_SETDEFID
    HWND focus = nullptr;        // the control to give the focus back to
    HWND ownerToEnable = nullptr;  // a modal dialog's owner, disabled while it runs
    // Kept because creation order differs: decorations are made first, while Tab and the arrow
    // keys must follow the template.
    std::vector<HWND> controls;  // in template order
};

WindowStates<DialogState> dialogs;

// The controls of a dialog in their order: the template's for our dialogs, the window order otherwise.
std::vector<HWND> controlsOf(HWND dialog) {
    // The list is filled only after the last control is made, so until then a dialog with a state
    // reports no controls. Controls destroyed since are left out.
    if (auto state = dialogs.find(dialog)) {
        std::vector<HWND> alive;
        for (HWND control : state->controls)
            if (IsWindow(control)) alive.push_back(control);
        return alive;
    }
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) children.push_back(child);
    return children;
}

// With a key and its message the control can answer for that key alone; without them it tells what
// it takes in general.
LRESULT dialogCode(HWND control, WPARAM key = 0, LPMSG msg = nullptr) {
    return SendMessage(control, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(msg));
}

// Looks at the control's own WS_VISIBLE bit, not at whether it can be seen: createDialog() picks
// the first control while the dialog itself is still hidden.
bool takesInput(HWND control) {
    return (styleOf(control) & WS_VISIBLE) && IsWindowEnabled(control);
}

// Gives the focus to a control as the dialog manager does: an edit field gets its text selected.
void setDialogFocus(HWND dialog, HWND control) {
    if (!control) return;
    SetFocus(control);
    if (dialogCode(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
    // Remembered so that DefDlgProc() can return the focus here when the dialog gets WM_SETFOCUS.
    if (auto state = dialogs.find(dialog)) state->focus = control;
}

bool isDecoration(const DialogItemDef& item) {
    if (!item.className) return false;
    std::string name = item.className;
    // Class names compare without regard to case, so "Static" in a template counts as "STATIC".
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    DWORD kind = item.style & 0x1F;
    // The three filled rectangles and three frames have consecutive style values, so one range
    // covers them; texts and icons fall outside it.
    if (name == "STATIC") return kind >= SS_BLACKRECT && kind <= SS_WHITEFRAME;
    if (name == "BUTTON") return (item.style & 0x0F) == BS_GROUPBOX;
    return false;
}

HWND createControl(HWND dialog, HINSTANCE instance, const DialogItemDef& item, const DialogState& state) {
    if (!item.className) return nullptr;
    // A numbered resource (an icon's) travels as "#n" in the window text.
    std::string text;
    // A numbered resource is no pointer to text and must not be read as one. The number 7 becomes
    // "#7", which the STATIC class reads back as icon 7.
    if (item.text && IS_INTRESOURCE(item.text))
        text = "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<uintptr_t>(item.text)));
    else if (item.text)
        text = item.text;
    // With units of 6 by 12 pixels, an item at 10, 14 lands at 10 * 6 / 4 = 15 and 14 * 12 / 8 =
    // 21.
    int x = mulDiv(item.x, state.unitWidth, 4), y = mulDiv(item.y, state.unitHeight, 8);
    int cx = mulDiv(item.cx, state.unitWidth, 4), cy = mulDiv(item.cy, state.unitHeight, 8);
    // WS_POPUP and WS_CHILD exclude each other, so the template's popup bit goes before the child
    // bit is set.
    DWORD style = (item.style & ~WS_POPUP) | WS_CHILD | WS_VISIBLE;
    HWND control = CreateWindowEx(0, item.className, text.c_str(), style, x, y, cx, cy, dialog,
                                  reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)), instance, nullptr);
    if (control) SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    return control;
}

// Prefers the first usable control with WS_TABSTOP; if there is none, takes the first usable one
// that is not static. Null when the dialog has neither.
HWND firstTabStop(HWND dialog) {
    for (HWND control : controlsOf(dialog))
        if ((styleOf(control) & WS_TABSTOP) && takesInput(control)) return control;
    for (HWND control : controlsOf(dialog))
        if (takesInput(control) && !(dialogCode(control) & DLGC_STATIC)) return control;
    return nullptr;
}

// Creates the dialog window and its controls and sends WM_INITDIALOG; shows nothing yet. Null when the
// template cannot be made (a control of an unknown class among them), or when WM_INITDIALOG destroyed it.
HWND createDialog(HINSTANCE instance, const DialogResource& dialogTemplate, HWND owner, DLGPROC proc, LPARAM param,
                  bool modal, HWND& focusTarget) {
    HFONT font = dialogFont(dialogTemplate.fontName, dialogTemplate.pointSize);
    int unitWidth = 6, unitHeight = 12;
    // Without a font of its own the dialog is measured with the default font, while state->font
    // stays null.
    fontUnits(font ? font : defaultFont(), unitWidth, unitHeight);
    int x = mulDiv(dialogTemplate.x, unitWidth, 4), y = mulDiv(dialogTemplate.y, unitHeight, 8);
    int cx = mulDiv(dialogTemplate.cx, unitWidth, 4), cy = mulDiv(dialogTemplate.cy, unitHeight, 8);
    // Visibility is held back so that nothing shows before WM_INITDIALOG has run; callers read the
    // template's own style to decide about showing.
    DWORD style = dialogTemplate.style & ~WS_VISIBLE;
    bool child = style & WS_CHILD;
    // A child dialog keeps the very window it was given as parent; any other is owned by the
    // top-level window above it.
    HWND ownerTop = child ? owner : topLevelOf(owner);
    if (!child) {
        if (ownerTop) {
            POINT origin{0, 0};
            ClientToScreen(ownerTop, &origin);
            x += origin.x;
            y += origin.y;
        }
        // Kept on the screen, as the platform places a dialog.
        int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
        // On a screen 1024 wide, a dialog 300 wide at x 900 moves to 724. One wider than the
        // screen starts at 0, so its left edge stays reachable.
        if (screenWidth > 0 && x + cx > screenWidth) x = std::max(0, screenWidth - cx);
        if (screenHeight > 0 && y + cy > screenHeight) y = std::max(0, screenHeight - cy);
        if (x < 0) x = 0;
        if (y < 0) y = 0;
    }
    // The caption comes once the controls are made, so that a dialog which cannot be made shows no title.
    HWND dialog = CreateWindowEx(0, dialogClassName, "", style, x, y, cx, cy, ownerTop, nullptr, instance, nullptr);
    if (!dialog) return nullptr;
    RECT client{};
    GetClientRect(dialog, &client);
    // Creation takes the outer size, but the template gives the client area. If 200 was asked and
    // the client came out 194 wide, the window grows by 6 to 206.
    if (client.right != cx || client.bottom != cy) {
        RECT frame{};
        GetWindowRect(dialog, &frame);
        SetWindowPos(dialog, nullptr, 0, 0, (frame.right - frame.left) + cx - client.right,
                     (frame.bottom - frame.top) + cy - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The state comes only after creation and sizing, so messages sent during those steps find
    // none in dialogProc() and get the default processing.
    auto state = dialogs.create(dialog);
    state->font = font;
    state->unitWidth = unitWidth;
    state->unitHeight = unitHeight;
    state->modal = modal;
    // From here on the program's procedure is called, so messages caused by making the controls
    // can reach it before WM_INITDIALOG.
    state->proc = proc;

    int count = dialogTemplate.items ? dialogTemplate.count : 0;
    std::vector<HWND> created(static_cast<size_t>(std::max(count, 0)), nullptr);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count; ++i) {
            const DialogItemDef& item = dialogTemplate.items[i];
            // The first pass makes only the decorations, the second everything else; each control
            // still goes into the slot of its template position.
            if (isDecoration(item) != (pass == 0)) continue;
            HWND control = createControl(dialog, instance, item, *state);
            if (!control) {
                // The platform fails the whole dialog when one of its controls cannot be made.
                state->proc = nullptr;
                // The procedure was cleared first, so the program gets no destruction messages for
                // a dialog whose WM_INITDIALOG it never saw.
                DestroyWindow(dialog);
                return nullptr;
            }
            created[static_cast<size_t>(i)] = control;
        }
    }
    state->controls = created;
    // Called directly rather than sent, so the program's procedure does not see this WM_SETTEXT.
    DefWindowProc(dialog, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(dialogTemplate.caption ? dialogTemplate.caption : ""));

    HWND first = firstTabStop(dialog);
    // A nonzero answer lets the dialog manager set the focus to the first control; zero means the
    // procedure has placed it itself.
    LRESULT wantsFocus = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(dialog)) return nullptr;
    focusTarget = nullptr;
    if (wantsFocus && first) {
        setDialogFocus(dialog, first);
        focusTarget = first;
    }
    return dialog;
}

void showDialog(HWND dialog, HWND focusTarget) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    HWND focus = GetFocus();
    // Showing the dialog may already have moved the focus. A control inside the dialog that has it
    // keeps it; only a focus elsewhere is brought to the target.
    if (focusTarget && IsWindow(focusTarget) && focus != focusTarget && !IsChild(dialog, focus)) setDialogFocus(dialog, focusTarget);
}

// Delivers the messages waiting in the queue, with the dialog's keyboard interface.
void drain(HWND dialog) {
    MSG msg{};
    // The limit of 10000 messages ends the drain even when handlers keep posting new ones.
    for (int guard = 0; guard < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
        if (msg.message == WM_QUIT) {
            // PeekMessage has taken WM_QUIT off the queue, so it is posted again for the loop
            // outside to see.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        // Once the dialog is gone, waiting messages for other windows are still delivered in the
        // ordinary way.
        if (!IsWindow(dialog) || !IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

void runLoop(HWND dialog, const DialogState& state) {
    MSG msg{};
    // The window is checked as well as the flag, because a procedure may call DestroyWindow
    // without EndDialog.
    while (IsWindow(dialog) && !state.ended) {
        // GetMessage returns 0 for WM_QUIT. It is posted again so that the enclosing loops end
        // too, and the dialog then returns 0.
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

void cancel(HWND dialog) {
    // Sends what a click on Cancel would send; the control handle is null when the dialog has no
    // such button.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
}

// Under a script: the dialog's answer runs as steps with the dialog as their window; what they leave
// open is cancelled, as the Cancel button would.
void runScripted(HWND dialog, const DialogState& state, const std::string& caption) {
    std::vector<std::string> steps;
    bool answered = automation::takeDialogAnswer(caption, steps);
    // Messages left from showing the dialog are handled before the first step acts on it, and each
    // step's own messages before the next one.
    drain(dialog);
    if (answered) {
        for (const std::string& step : steps) {
            // The steps left over when the dialog ends early are each reported rather than run.
            if (!IsWindow(dialog) || state.ended) {
                automation::scriptProblem(step, "the dialog has already ended");
                continue;
            }
            std::string error;
            if (!automation::runStep(dialog, step, error)) automation::scriptProblem(step, error);
            drain(dialog);
        }
    }
    if (!IsWindow(dialog) || state.ended) return;
    if (answered) {
        std::string line = "dialog " + caption + ":";
        for (size_t i = 0; i < steps.size(); ++i) line += (i ? "; " : " ") + steps[i];
        automation::scriptProblem(line, "the steps left the dialog open: Cancel");
    }
    // A dialog with no scripted answer is cancelled here as well, but without a problem being
    // reported.
    cancel(dialog);
    drain(dialog);
    // A procedure may ignore IDCANCEL; ending the dialog by force keeps an unattended run from
    // stalling.
    if (IsWindow(dialog) && !state.ended) EndDialog(dialog, IDCANCEL);
}

HWND nextInGroup(HWND dialog, HWND control, bool previous) {
    std::vector<HWND> list = controlsOf(dialog);
    auto at = std::find(list.begin(), list.end(), control);
    if (at == list.end()) return nullptr;
    // A group runs from the nearest control with WS_GROUP, at or before this one, up to but not
    // including the next control with it. The ends of the list close it as well.
    auto groupStart = at;
    while (groupStart != list.begin() && !(styleOf(*groupStart) & WS_GROUP)) --groupStart;
    auto groupEnd = at + 1;
    while (groupEnd != list.end() && !(styleOf(*groupEnd) & WS_GROUP)) ++groupEnd;
    std::vector<HWND> group(groupStart, groupEnd);
    size_t index = static_cast<size_t>(std::find(group.begin(), group.end(), control) - group.begin());
    for (size_t step = 1; step < group.size(); ++step) {
        // Adding the size before subtracting keeps the unsigned index from wrapping: in a group of
        // 4, going back from 0 gives (0 + 4 - 1) % 4 = 3.
        size_t next = previous ? (index + group.size() - step) % group.size() : (index + step) % group.size();
        HWND candidate = group[next];
        if (takesInput(candidate) && !(dialogCode(candidate) & DLGC_STATIC)) return candidate;
    }
    return nullptr;
}

void pressDefault(HWND dialog, HWND focus) {
    HWND button = nullptr;
    int id = IDOK;
    // A focused push button is pressed itself, whatever the default button is.
    if (focus && IsChild(dialog, focus) && (dialogCode(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        button = focus;
        id = GetDlgCtrlID(focus);
    } else {
        LRESULT answer = SendMessage(dialog, DM_GETDEFID, 0, 0);
        // Without the marker the answer names no default button, and IDOK stays.
        if (HIWORD(answer) == defIdMarker) id = LOWORD(answer);
        button = GetDlgItem(dialog, id);
    }
    // A disabled button swallows the key, but a missing one does not: the command is still sent,
    // with a null handle.
    if (button && !IsWindowEnabled(button)) return;
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Alt+letter, or a letter where the focused control takes no characters: the control whose text
// underlines it. A text label hands the focus to the control after it.
bool mnemonic(HWND dialog, WPARAM character) {
    char wanted = static_cast<char>(std::tolower(static_cast<int>(character & 0xFF)));
    if (!wanted) return false;
    std::vector<HWND> list = controlsOf(dialog);
    for (size_t i = 0; i < list.size(); ++i) {
        HWND control = list[i];
        if (!takesInput(control) || mnemonicOf(windowText(control)) != wanted) continue;
        LRESULT code = dialogCode(control);
        if (code & DLGC_STATIC) {
            // With SS_NOPREFIX an ampersand in the label is plain text and underlines nothing.
            if (isClass(control, "STATIC") && (styleOf(control) & SS_NOPREFIX)) continue;
            for (size_t j = i + 1; j < list.size(); ++j)
                if (takesInput(list[j]) && !(dialogCode(list[j]) & DLGC_STATIC)) {
                    setDialogFocus(dialog, list[j]);
                    return true;
                }
            // A matching label with no usable control after it still uses up the key.
            return true;
        }
        if (code & DLGC_BUTTON) {
            // A push button is clicked without being given the focus here; check boxes and radio
            // buttons take it first.
            if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) setDialogFocus(dialog, control);
            SendMessage(control, BM_CLICK, 0, 0);
        } else {
            setDialogFocus(dialog, control);
        }
        return true;
    }
    return false;
}

int findDefaultButton(HWND dialog) {
    for (HWND control : controlsOf(dialog))
        if (isClass(control, "BUTTON") && (styleOf(control) & 0x0F) == BS_DEFPUSHBUTTON) return GetDlgCtrlID(control);
    return -1;
}

HINSTANCE instanceOr(HINSTANCE instance, HWND owner) {
    return instance ? instance : (owner ? GetWindowInstance(owner) : nullptr);
}

}  // namespace

namespace controls {

// The dialog class's procedure: the program's dialog procedure first; what it leaves (FALSE) gets the
// default processing. A handled message answers DWL_MSGRESULT, except those that answer the BOOL itself.
LRESULT dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto state = dialogs.find(hwnd);
    if (message == WM_NCDESTROY) {
        // The procedure gets this last message while the state still exists; only then is the
        // state erased.
        if (state && state->proc) state->proc(hwnd, message, wParam, lParam);
        dialogs.erase(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    if (state && state->proc) {
        BOOL handled = state->proc(hwnd, message, wParam, lParam);
        // This answer goes back unchanged because createDialog() reads it as the choice about the
        // focus.
        if (message == WM_INITDIALOG) return handled;
        if (handled) {
            switch (message) {
            case messageCtlColor:
            case messageQueryDragIcon:
            case messageCompareItem:
            case messageVKeyToItem:
            case messageCharToItem:
                return handled;
            default:
                // The procedure may have destroyed the dialog while handling the message, and then
                // there is no stored result to read.
                return IsWindow(hwnd) ? GetWindowLong(hwnd, DWL_MSGRESULT) : 0;
            }
        }
        if (!IsWindow(hwnd)) return 0;
    } else if (message == WM_INITDIALOG) {
        // With no procedure to ask, the answer lets the first control have the focus.
        return TRUE;
    }
    return DefDlgProc(hwnd, message, wParam, lParam);
}

}  // namespace controls

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto state = dialogs.find(dialog);
    switch (message) {
    case WM_INITDIALOG:
    case WM_COMMAND:
        return 0;
    case WM_CLOSE: {
        // The system menu's Close is the Cancel button, while that button (if any) is enabled.
        HWND button = GetDlgItem(dialog, IDCANCEL);
        // With no Cancel button the command is sent all the same, so the procedure can still close
        // the dialog.
        if (!button || IsWindowEnabled(button)) cancel(dialog);
        return 0;
    }
    case DM_GETDEFID: {
        int id = state && state->defaultId >= 0 ? state->defaultId : findDefaultButton(dialog);
        // Button 1 is answered as 0x534B0001. A plain 0 carries no marker, which pressDefault()
        // takes as no default button.
        return id >= 0 ? MAKELONG(id, defIdMarker) : 0;
    }
    case DM_SETDEFID: {
        int previous = state && state->defaultId >= 0 ? state->defaultId : findDefaultButton(dialog);
        // The old default button loses its style before the new one gets it, so two buttons do not
        // both look like the default.
        if (HWND old = previous >= 0 ? GetDlgItem(dialog, previous) : nullptr)
            if (isClass(old, "BUTTON") && (styleOf(old) & 0x0F) == BS_DEFPUSHBUTTON) SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (HWND button = GetDlgItem(dialog, static_cast<int>(wParam)))
            if (isClass(button, "BUTTON") && (styleOf(button) & 0x0F) == BS_PUSHBUTTON) SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        // Stored even when no button has this number; DM_GETDEFID then answers with it all the
        // same.
        if (state) state->defaultId = static_cast<int>(wParam);
        return TRUE;
    }
    case WM_SETFOCUS: {
        // The remembered control is used only while it still exists inside this dialog; otherwise
        // the first usable one is chosen.
        HWND target = state && state->focus && IsWindow(state->focus) && IsChild(dialog, state->focus) ? state->focus : firstTabStop(dialog);
        if (target) setDialogFocus(dialog, target);
        return 0;
    }
    case WM_ACTIVATE:
        // A low word of 0 means the dialog is being deactivated, the last moment to note which
        // control has the focus. On activation DefWindowProc focuses the dialog, and WM_SETFOCUS
        // above passes the focus on to that control.
        if (LOWORD(wParam) == 0 && state) {
            HWND focus = GetFocus();
            if (focus && IsChild(dialog, focus)) state->focus = focus;
        }
        return DefWindowProc(dialog, message, wParam, lParam);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state ? state->font : nullptr);
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(dialog, &client);
        fill(reinterpret_cast<HDC>(wParam), client, sysColor(COLOR_BTNFACE));
        return 1;
    }
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}

HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    const DialogResource* dialogTemplate = resources::findDialog(templateName);
    if (!dialogTemplate) return nullptr;
    HWND focusTarget = nullptr;
    HWND dialog = createDialog(instanceOr(hInstance, owner), *dialogTemplate, owner, proc, param, false, focusTarget);
    if (!dialog) return nullptr;
    // A modeless dialog without WS_VISIBLE stays hidden until the program shows it; a modal one is
    // shown whatever its style says.
    if (dialogTemplate->style & WS_VISIBLE) showDialog(dialog, focusTarget);
    return dialog;
}

HWND CreateDialog(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return CreateDialogParam(hInstance, templateName, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    const DialogResource* dialogTemplate = resources::findDialog(templateName);
    if (!dialogTemplate) return -1;
    return controls::runModalDialog(hInstance, *dialogTemplate, owner, proc, param);
}

int controls::runModalDialog(HINSTANCE hInstance, const DialogResource& templateData, HWND owner, DLGPROC proc,
                             LPARAM param) {
    const DialogResource* dialogTemplate = &templateData;
    std::string caption = dialogTemplate->caption ? dialogTemplate->caption : "";
    bool scripted = automation::active();
    wm::releaseCaptureWithin(nullptr);
    automation::enterModal();
    HWND focusTarget = nullptr;
    HWND dialog = createDialog(instanceOr(hInstance, owner), *dialogTemplate, owner, proc, param, true, focusTarget);
    if (!dialog) {
        // Every return after enterModal() needs its leaveModal(), this early one included.
        automation::leaveModal();
        return -1;
    }
    auto state = dialogs.find(dialog);
    if (scripted) automation::transcribe({"dialog", caption});
    // The owner takes no input while its modal dialog runs.
    HWND ownerTop = (dialogTemplate->style & WS_CHILD) ? nullptr : topLevelOf(owner);
    // An owner already disabled is left alone and not recorded, so a nested dialog does not enable
    // a window that something else disabled. A dialog ended in WM_INITDIALOG skips this and is
    // never shown.
    if (ownerTop && IsWindowEnabled(ownerTop) && !state->ended) {
        EnableWindow(ownerTop, FALSE);
        state->ownerToEnable = ownerTop;
    }
    if (!state->ended) {
        showDialog(dialog, focusTarget);
        if (scripted)
            runScripted(dialog, *state, caption);
        else
            runLoop(dialog, *state);
    }
    // The result counts only after EndDialog(); a dialog that was destroyed or stopped by WM_QUIT
    // returns 0.
    int result = state->ended ? state->result : 0;
    // EndDialog() has normally done this and cleared the field. What remains are dialogs that
    // stopped without it, whose owner would otherwise stay disabled.
    if (state->ownerToEnable) {
        EnableWindow(state->ownerToEnable, TRUE);
        state->ownerToEnable = nullptr;
    }
    if (IsWindow(dialog)) DestroyWindow(dialog);
    if (scripted) automation::transcribe({"enddialog", caption, std::to_string(result)});
    automation::leaveModal();
    return result;
}

int DialogBox(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return DialogBoxParam(hInstance, templateName, owner, proc, 0);
}

BOOL EndDialog(HWND dialog, int result) {
    auto state = dialogs.find(dialog);
    if (!state) return FALSE;
    // Nothing is destroyed here: the procedure calling this is usually still handling a message of
    // the dialog. A modeless dialog is therefore only hidden and needs its own DestroyWindow.
    state->ended = true;
    state->result = result;
    // The owner comes back before the dialog hides, so that it is the one activated.
    if (state->ownerToEnable) {
        EnableWindow(state->ownerToEnable, TRUE);
        state->ownerToEnable = nullptr;
    }
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
    if (!dialog || !msg || !IsWindow(dialog)) return FALSE;
    // FALSE leaves the message to the caller. TRUE means it has been dealt with, dispatching
    // included, so the caller must not dispatch it again.
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN: {
        LRESULT code = dialogCode(msg->hwnd, msg->wParam, msg);
        if (code & DLGC_WANTMESSAGE) break;
        switch (msg->wParam) {
        case VK_TAB:
            // This leaves only the inner switch; the key then reaches the control through the
            // dispatch at the end.
            if (code & DLGC_WANTTAB) break;
            if (HWND next = GetNextDlgTabItem(dialog, GetFocus(), GetKeyState(VK_SHIFT) < 0)) setDialogFocus(dialog, next);
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) break;
            HWND next = nextInGroup(dialog, GetFocus(), msg->wParam == VK_LEFT || msg->wParam == VK_UP);
            if (next) {
                setDialogFocus(dialog, next);
                LRESULT nextCode = dialogCode(next);
                // Moving with the arrows also selects, but only automatic radio buttons; other
                // controls just get the focus.
                if ((nextCode & DLGC_RADIOBUTTON) && (styleOf(next) & 0x0F) == BS_AUTORADIOBUTTON) SendMessage(next, BM_CLICK, 0, 0);
            }
            return TRUE;
        }
        case VK_RETURN:
            pressDefault(dialog, GetFocus());
            return TRUE;
        case VK_ESCAPE: {
            HWND button = GetDlgItem(dialog, IDCANCEL);
            if (!button || IsWindowEnabled(button)) cancel(dialog);
            return TRUE;
        }
        default:
            break;
        }
        break;
    }
    case WM_CHAR: {
        LRESULT code = dialogCode(msg->hwnd, msg->wParam, msg);
        if (code & DLGC_WANTMESSAGE) break;
        // Tab, Enter and Escape act as keys above, so their characters stop here unless the
        // control has asked for them.
        if (msg->wParam == '\t' && !(code & DLGC_WANTTAB)) return TRUE;
        if (msg->wParam == '\r' || msg->wParam == 0x1B) return TRUE;
        if (!(code & DLGC_WANTCHARS) && mnemonic(dialog, msg->wParam)) return TRUE;
        break;
    }
    case WM_SYSCHAR:
        // A letter that matches no control is dispatched, which lets default processing offer it
        // to the menu.
        if (mnemonic(dialog, msg->wParam)) return TRUE;
        break;
    default:
        break;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return FALSE;
    SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
    return TRUE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    // Emptied before the control is looked up, so a failed call leaves an empty string behind.
    if (buffer && size > 0) buffer[0] = '\0';
    HWND control = GetDlgItem(dialog, id);
    if (!control || !buffer || size <= 0) return 0;
    return static_cast<UINT>(SendMessage(control, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The value 0xFFFFFFFF is written as "-1" when signed and as "4294967295" otherwise.
    std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // The flag is what tells a field holding 0 from a failure, since both return 0; it turns TRUE
    // only at the very end.
    if (translated) *translated = FALSE;
    char buffer[64] = "";
    if (!GetDlgItem(dialog, id)) return 0;
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    // Blanks, a minus sign where signed, digits, blanks: anything else is not a number.
    const char* p = buffer;
    while (*p == ' ') ++p;
    bool negative = false;
    if (isSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
    long long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        value = value * 10 + (*p++ - '0');
        // Stopping just past 32 bits keeps a long row of digits from overflowing the 64-bit value.
        if (value > 0xFFFFFFFFLL) return 0;
    }
    while (*p == ' ') ++p;
    if (*p) return 0;
    if (negative) value = -value;
    // Signed, "-2147483648" passes and "2147483648" fails; unsigned, anything up to 4294967295
    // passes.
    if (isSigned ? (value < INT32_MIN || value > INT32_MAX) : value > 0xFFFFFFFFLL) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(value);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    // A missing control also gives 0, which the caller cannot tell from a control's own answer of
    // 0.
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return FALSE;
    SendMessage(control, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(SendMessage(control, BM_GETCHECK, 0, 0)) : 0;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> list = controlsOf(dialog);
    std::vector<HWND> stops;
    for (HWND candidate : list)
        if ((styleOf(candidate) & WS_TABSTOP) && takesInput(candidate)) stops.push_back(candidate);
    if (stops.empty()) return control;
    auto at = std::find(list.begin(), list.end(), control);
    // A control outside the list, such as a null focus, starts from the matching end: the first
    // stop going forward, the last going back.
    if (at == list.end()) return previous ? stops.back() : stops.front();
    // The search runs over all controls, not just the stops, because the current one may have no
    // WS_TABSTOP and still needs a position to start from.
    size_t index = static_cast<size_t>(at - list.begin());
    // The last step comes round to the control itself, so a single tab stop is its own successor.
    for (size_t step = 1; step <= list.size(); ++step) {
        size_t next = previous ? (index + list.size() - step) % list.size() : (index + step) % list.size();
        HWND candidate = list[next];
        if ((styleOf(candidate) & WS_TABSTOP) && takesInput(candidate)) return candidate;
    }
    return control;
}
