// A small program of the layer for the dialog manager's end-to-end tests: a main window with an
// owner-drawn button, a modal dialog, a modeless panel with a scroll bar, a list of several columns and
// a drop-down list, templates that cannot be made, and open-file requests. Its procedures append what
// they receive to the file named by $DIALOGDEMO_LOG; $DIALOGDEMO_DIR is the open-file dialog's
// initial directory.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "../../demo_log.h"
#include "platform.h"

namespace {

// Runs from window commands: WinMain registers the class, creates the main window and pumps
// messages, while MAINWND turns WM_COMMAND ids into a modal dialog, a modeless panel, creations
// that fail and open-file calls. The item arrays feed the dialogs table, which programResources
// offers by resource id. MODALDLG and PANELDLG fill their controls in WM_INITDIALOG and write
// later notifications through logLine. The instance and mainWindow globals have to be set before a
// command arrives, since the dialog and open-file calls read them.
enum {
    IDD_MODAL = 1,
    IDD_PANEL = 2,
    IDD_BADCLASS = 3,
    IDC_NAME = 101,
    IDC_CHECK = 102,
    IDC_CHOICE = 103,
    IDC_NARROW = 104,
    IDC_BAR = 201,
    IDC_BARVALUE = 202,
    IDC_MARK = 203,
    IDC_COLUMNS = 204,
    IDC_PANELCHOICE = 205,
    IDC_DRAWN = 300,
};

// The order of the items is also the tab order. The label stands directly before IDC_NAME so that
// its mnemonic leads to that edit field.
const DialogItemDef modalItems[] = {
    {"STATIC", "&Name:", -1, 6, 8, 30, 8, SS_LEFT},
    {"EDIT", "", IDC_NAME, 40, 6, 72, 12, WS_BORDER | WS_TABSTOP},
    {"EDIT", "", IDC_NARROW, 120, 6, 20, 12, WS_BORDER | WS_TABSTOP},
    {"BUTTON", "&Tick", IDC_CHECK, 6, 24, 60, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"COMBOBOX", "", IDC_CHOICE, 6, 40, 80, 60, CBS_DROPDOWNLIST | WS_TABSTOP},
    {"BUTTON", "&OK", IDOK, 100, 60, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Cancel", IDCANCEL, 100, 78, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

// The icon item carries resource id 5 in its text field, which must match the entry in icons.
// Items with id -1 are never looked up by the procedure.
const DialogItemDef panelItems[] = {
    {"SCROLLBAR", "", IDC_BAR, 10, 40, 150, 10, SBS_HORZ},
    {"STATIC", "0", IDC_BARVALUE, 165, 41, 20, 8, SS_CENTER},
    {"STATIC", "", IDC_MARK, 185, 21, 4, 4, SS_BLACKRECT},
    {"LISTBOX", "", IDC_COLUMNS, 10, 60, 150, 60,
     LBS_MULTICOLUMN | WS_HSCROLL | LBS_DISABLENOSCROLL | WS_BORDER | LBS_NOTIFY | WS_TABSTOP},
    {"COMBOBOX", "", IDC_PANELCHOICE, 10, 6, 80, 50, CBS_DROPDOWNLIST | WS_TABSTOP},
    {"BUTTON", " Frame ", -1, 4, 30, 190, 24, BS_GROUPBOX},
    {"STATIC", MAKEINTRESOURCE(5), -1, 185, 6, 0, 0, SS_ICON},
};

// A valid item stands before the one with the unknown class, so the failure comes partway through
// the list and not at its start.
const DialogItemDef badItems[] = {
    {"STATIC", "fine", -1, 4, 4, 40, 8, SS_LEFT},
    {"NOSUCHCLASS", "", 400, 4, 20, 40, 8, 0},
};

// The panel needs WS_VISIBLE because CreateDialog does not show a window by itself; the modal call
// shows its dialog without that style.
const DialogResource dialogs[] = {
    {MAKEINTRESOURCE(IDD_MODAL), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 20, 20, 150, 100, "Demo Modal",
     "Arial", 8, modalItems, sizeof modalItems / sizeof modalItems[0]},
    {MAKEINTRESOURCE(IDD_PANEL), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 200, 10, 200, 130, "Scroll Panel",
     "Arial", 8, panelItems, sizeof panelItems / sizeof panelItems[0]},
    {MAKEINTRESOURCE(IDD_BADCLASS), WS_POPUP | WS_CAPTION, 10, 10, 60, 40, "Bad Class", "Arial", 8, badItems,
     sizeof badItems / sizeof badItems[0]},
};

// Icon 5: a red square with a white dot.
const PaletteEntry iconPalette[] = {{'r', RGB(255, 0, 0)}, {'w', RGB(255, 255, 255)}};
// Each letter is a key into iconPalette, so row 1, column 1 is the single white pixel. Rows and
// row lengths must agree with the 4 x 4 size given in icons.
const char* const iconRows[] = {"rrrr", "rwrr", "rrrr", "rrrr"};
const IconResource icons[] = {{MAKEINTRESOURCE(5), 4, 4, iconPalette, 2, iconRows}};

}  // namespace

// The counts 3 and 1 are written by hand and must follow the dialogs and icons arrays; an entry
// added to either needs its count raised as well.
const ResourceTable programResources = {nullptr, 0, nullptr, 0, dialogs, 3, nullptr, 0, icons, 1, nullptr, 0};

namespace {

// Set first thing in WinMain, because MAINWND already uses it in WM_CREATE, before CreateWindow
// has returned.
HINSTANCE instance;
HWND mainWindow;
// Assigned only when CreateDialog returns, so it does not yet hold the new handle while PANELDLG
// handles WM_INITDIALOG.
HWND panel;

// Hands its arguments on as a va_list. They must match the format as for printf, which is why
// callers cast LRESULT and LPARAM values to long for %ld.
void logLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    appendLogLine("DIALOGDEMO_LOG", format, args);
    va_end(args);
}

// Returns TRUE for the messages it has dealt with and FALSE to leave the rest to the dialog
// manager. The templates that fail to open are also given this procedure.
BOOL MODALDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        logLine("modal init %ld", static_cast<long>(lParam));
        // The limit holds for what the user types; text set by the program, such as "Pad" below,
        // is not bound by it.
        SendDlgItemMessage(dialog, IDC_NAME, EM_LIMITTEXT, 8, 0);
        // The combo box has no CBS_SORT style, so rows keep this order: red 0, green 1, blue 2,
        // black 3.
        for (const char* row : {"red", "green", "blue", "black"})
            SendDlgItemMessage(dialog, IDC_CHOICE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        SendDlgItemMessage(dialog, IDC_CHOICE, CB_SETCURSEL, 2, 0);
        // Row 99 lies past the last row, 3. Reading the selection back tells whether the refused
        // request kept row 2 or cleared it.
        long outside = static_cast<long>(SendDlgItemMessage(dialog, IDC_CHOICE, CB_SETCURSEL, 99, 0));
        long afterOutside = static_cast<long>(SendDlgItemMessage(dialog, IDC_CHOICE, CB_GETCURSEL, 0, 0));
        // Row -1 is the regular way to clear the selection, and Win32 answers CB_ERR to it
        // although nothing went wrong.
        long cleared = static_cast<long>(SendDlgItemMessage(dialog, IDC_CHOICE, CB_SETCURSEL, static_cast<WPARAM>(-1), 0));
        logLine("modal setcursel 99 -> %ld, cursel %ld, setcursel -1 -> %ld", outside, afterOutside, cleared);
        // Leaves green selected, so OK without further input logs choice=1 green.
        SendDlgItemMessage(dialog, IDC_CHOICE, CB_SETCURSEL, 1, 0);
        SetDlgItemText(dialog, IDC_NAME, "Pad");
        // TRUE lets the dialog manager give the focus to the first control with a tab stop.
        return TRUE;
    }
    case WM_COMMAND: {
        logLine("modal command %d %d", LOWORD(wParam), HIWORD(wParam));
        // An automatic check box changes its state before it notifies, so this logs the new state.
        if (LOWORD(wParam) == IDC_CHECK) logLine("modal check %u", IsDlgButtonChecked(dialog, IDC_CHECK));
        if (LOWORD(wParam) == IDOK) {
            char name[32], narrow[32], choice[32] = "";
            GetDlgItemText(dialog, IDC_NAME, name, sizeof name);
            GetDlgItemText(dialog, IDC_NARROW, narrow, sizeof narrow);
            int row = static_cast<int>(SendDlgItemMessage(dialog, IDC_CHOICE, CB_GETCURSEL, 0, 0));
            // Without a selection row is -1 and choice stays the empty string. CB_GETLBTEXT takes
            // no buffer size, so choice must hold the longest row; "green" needs 6 bytes of the
            // 32.
            if (row >= 0) SendDlgItemMessage(dialog, IDC_CHOICE, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(choice));
            logLine("modal ok name=%s narrow=%s check=%u choice=%d %s", name, narrow, IsDlgButtonChecked(dialog, IDC_CHECK), row, choice);
            // The second argument becomes the result of DialogBoxParam, which MAINWND logs as the
            // modal result.
            EndDialog(dialog, IDOK);
        } else if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// The last argument, TRUE, has the number read as signed. A position of -5 passes through UINT as
// 4294967291 and still appears as -5.
void showBarValue(HWND dialog) {
    SetDlgItemInt(dialog, IDC_BARVALUE, static_cast<UINT>(GetScrollPos(GetDlgItem(dialog, IDC_BAR), SB_CTL)), TRUE);
}

// Serves a modeless dialog, which is closed with DestroyWindow; EndDialog belongs to modal ones.
BOOL PANELDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        HWND bar = GetDlgItem(dialog, IDC_BAR);
        // The range goes first because the position is held within it. FALSE puts off the repaint,
        // which SetScrollPos then does once for both.
        SetScrollRange(bar, SB_CTL, -20, 127, FALSE);
        SetScrollPos(bar, SB_CTL, 10, TRUE);
        showBarValue(dialog);
        SendDlgItemMessage(dialog, IDC_COLUMNS, LB_SETCOLUMNWIDTH, 60, 0);
        char row[16];
        // Rows run from " Item 00" to " Item 39", 8 characters and a terminator. One buffer serves
        // all of them because the list box keeps its own copy of each string.
        for (int i = 0; i < 40; ++i) {
            std::snprintf(row, sizeof row, " Item %02d", i);
            SendDlgItemMessage(dialog, IDC_COLUMNS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        }
        SendDlgItemMessage(dialog, IDC_COLUMNS, LB_SETCURSEL, 3, 0);
        for (const char* choice : {"one", "two", "three"})
            SendDlgItemMessage(dialog, IDC_PANELCHOICE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
        SendDlgItemMessage(dialog, IDC_PANELCHOICE, CB_SETCURSEL, 0, 0);
        // No item has id 999, so this and the next statement try a lookup, a text change and a
        // message on a control that does not exist.
        logLine("panel missing item %s", GetDlgItem(dialog, 999) ? "found" : "null");
        logLine("panel missing text %d, message %ld", SetDlgItemText(dialog, 999, "x"),
                static_cast<long>(SendDlgItemMessage(dialog, 999, LB_GETCOUNT, 0, 0)));
        return TRUE;
    }
    case WM_HSCROLL: {
        HWND bar = reinterpret_cast<HWND>(lParam);
        int code = LOWORD(wParam);
        // The position travels in 16 bits, and the cast to short restores its sign: -20 arrives as
        // 65516 and becomes -20 again.
        int position = static_cast<short>(HIWORD(wParam));
        // Only the two thumb codes carry a position, so 0 is logged for the others. The thumb
        // value is read before any move below and is therefore the old one.
        logLine("panel hscroll %d %d %d thumb %d", GetDlgCtrlID(bar), code, code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? position : 0,
                GetScrollPos(bar, SB_CTL));
        // The owner moves the thumb only when a drag ends.
        if (code == SB_THUMBPOSITION) {
            SetScrollPos(bar, SB_CTL, position, TRUE);
            showBarValue(dialog);
        }
        return TRUE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == IDC_COLUMNS)
            logLine("panel list %d sel %ld", code, static_cast<long>(SendDlgItemMessage(dialog, id, LB_GETCURSEL, 0, 0)));
        else if (id == IDC_PANELCHOICE)
            logLine("panel choice %d sel %ld", code, static_cast<long>(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0)));
        else
            logLine("panel command %d %d", id, code);
        // The template has no Cancel button; the dialog manager sends IDCANCEL when the window is
        // closed from its caption.
        if (id == IDCANCEL) {
            DestroyWindow(dialog);
            // Cleared so that the global does not go on naming a destroyed window.
            panel = nullptr;
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// The buffer size is passed separately from the real size of file so that a short buffer can be
// tried; it must not exceed 256.
void openFile(const char* title, DWORD flags, DWORD bufferSize) {
    char file[256] = "offered.cbk";
    char fileTitle[256] = "";
    OPENFILENAME ofn;
    std::memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = mainWindow;
    // Labels and patterns alternate, each ending in a null character. The last written null and
    // the literal's own terminator together end the list.
    ofn.lpstrFilter = "WB bank files (*.cbk)\0*.cbk\0All files (*.*)\0*.*\0";
    // Filters count from 1, so the bank files are shown first.
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = bufferSize;
    ofn.lpstrFileTitle = fileTitle;
    ofn.nMaxFileTitle = sizeof fileTitle;
    // A null pointer when the variable is not set, which leaves the starting directory to the
    // dialog.
    ofn.lpstrInitialDir = std::getenv("DIALOGDEMO_DIR");
    ofn.lpstrTitle = title;
    ofn.Flags = flags;
    BOOL chosen = GetOpenFileName(&ofn);
    char directory[256] = "";
    // Read after the dialog has closed, so the log shows whether the request moved the working
    // directory.
    if (!getcwd(directory, sizeof directory)) directory[0] = '\0';
    // The title logged is the chosen file's name without its path, not the caption. The offset is
    // where that name starts in file: 3 for "/a/b.cbk".
    logLine("open %d file=%s title=%s offset=%u error=%lu cwd=%s", chosen, file, fileTitle, ofn.nFileOffset,
            static_cast<unsigned long>(CommDlgExtendedError()), directory);
}

LRESULT MAINWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // For a child window the menu argument holds the control id. BS_OWNERDRAW makes the button
        // ask this window to paint it through WM_DRAWITEM.
        CreateWindow("button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 40, 20, hwnd,
                     reinterpret_cast<HMENU>(IDC_DRAWN), instance, nullptr);
        return 0;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        logLine("drawitem %u type %u action %u state %u rect %ld %ld %ld %ld dc %s", item->CtlID, item->CtlType,
                item->itemAction, item->itemState, item->rcItem.left, item->rcItem.top, item->rcItem.right,
                item->rcItem.bottom, item->hDC ? "yes" : "no");
        // The button is black while pressed and white otherwise, so its state can be read from the
        // screen.
        FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(item->itemState & ODS_SELECTED ? BLACK_BRUSH : WHITE_BRUSH)));
        return TRUE;
    }
    case WM_COMMAND:
        // The numbered commands belong to no menu or control created here; they have to be sent to
        // the window. Only IDC_DRAWN comes from its own button.
        switch (LOWORD(wParam)) {
        case 1:
            // Does not return until the dialog ends, so the result is logged after all lines of
            // the dialog itself. The 77 reaches WM_INITDIALOG as lParam.
            logLine("modal result %d", DialogBoxParam(instance, MAKEINTRESOURCE(IDD_MODAL), hwnd, MODALDLG, 77));
            break;
        case 2:
            // Returns at once; the panel then lives on the message loop in WinMain.
            panel = CreateDialog(instance, MAKEINTRESOURCE(IDD_PANEL), hwnd, PANELDLG);
            logLine("panel %s", panel ? "created" : "null");
            break;
        case 3:
            logLine("bad modal %d", DialogBox(instance, MAKEINTRESOURCE(IDD_BADCLASS), hwnd, MODALDLG));
            logLine("bad modeless %s", CreateDialog(instance, MAKEINTRESOURCE(IDD_BADCLASS), hwnd, PANELDLG) ? "made" : "null");
            logLine("missing template %d", DialogBox(instance, "NOSUCHDIALOG", hwnd, MODALDLG));
            break;
        case 5:
            openFile("Pick a bank", OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, 256);
            break;
        case 6:
            // "offered.cbk" and its terminator fill exactly 12 bytes, so a longer path does not
            // fit.
            openFile("Tiny buffer", OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST, 12);
            break;
        case 7:
            // OFN_NOCHANGEDIR is left out here, so the logged working directory may differ
            // afterwards.
            openFile("Change directory", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, 256);
            break;
        case IDC_DRAWN:
            logLine("main command %d %d", LOWORD(wParam), HIWORD(wParam));
            break;
        default:
            break;
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
    instance = hInstance;
    WNDCLASS wc{};
    wc.lpfnWndProc = MAINWND;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A system colour used as a brush is passed as its index plus 1, since index 0 would otherwise
    // look like a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "DialogDemo";
    if (!RegisterClass(&wc)) return 1;
    mainWindow = CreateWindow("DialogDemo", "Dialog Demo", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr,
                              hInstance, nullptr);
    if (!mainWindow) return 1;
    ShowWindow(mainWindow, nCmdShow);
    MSG msg;
    // Ends when GetMessage returns 0 for WM_QUIT, which PostQuitMessage posts as the main window
    // is destroyed.
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}
