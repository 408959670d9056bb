// A small program of the layer for the list boxes' row dragging and tab stops: a window with two lists
// of LBS_DRAGROWS, one plain list below them and one of LBS_USETABSTOPS beside it. Every WM_DROPROW its window receives is appended to the
// file named by $LISTDRAG_LOG as "drop <target id> <source id> <source row> <target row>".
#include <cstdarg>
#include <cstdio>

#include "../../demo_log.h"
#include "platform.h"

namespace {

enum { IDD_LISTS = 1, IDC_LEFT = 101, IDC_RIGHT = 102, IDC_PLAIN = 103, IDC_TABBED = 104 };

// Lists 60 dialog units wide and 50 high, at 1.5 pixels a unit: left at 6,6 px, right at 96,6 px,
// plain at 6,90 px; rows 12 pixels high inside a 2-pixel border.
const DialogItemDef listItems[] = {
    {"LISTBOX", "", IDC_LEFT, 4, 4, 56, 50, WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_DRAGROWS},
    {"LISTBOX", "", IDC_RIGHT, 64, 4, 56, 50, WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_DRAGROWS},
    {"LISTBOX", "", IDC_PLAIN, 4, 60, 56, 30, WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT},
    // At 96,90 px: rows "A\tB\tC" with stops at 10 and 20 units, "D\tE\tF\tG" past the last stop.
    {"LISTBOX", "", IDC_TABBED, 64, 60, 56, 30, WS_BORDER | LBS_NOINTEGRALHEIGHT | LBS_USETABSTOPS},
};

const DialogResource dialogs[] = {
    {MAKEINTRESOURCE(IDD_LISTS), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 20, 20, 126, 96, "Lists", "Arial", 8,
     listItems, sizeof listItems / sizeof listItems[0]},
};

}  // namespace

const ResourceTable programResources = {nullptr, 0, nullptr, 0, dialogs, 1, nullptr, 0, nullptr, 0, nullptr, 0};

namespace {

HWND lists;

void logLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    appendLogLine("LISTDRAG_LOG", format, args);
    va_end(args);
}

BOOL LISTSDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
    {
        for (int id : {IDC_LEFT, IDC_RIGHT, IDC_PLAIN})
            for (const char* row : {"one", "two", "three"})
                SendDlgItemMessage(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        static const int stops[2] = {10, 20};
        SendDlgItemMessage(dialog, IDC_TABBED, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops));
        for (const char* row : {"A\tB\tC", "D\tE\tF\tG"})
            SendDlgItemMessage(dialog, IDC_TABBED, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        return TRUE;
    }
    case WM_DROPROW: {
        auto* drop = reinterpret_cast<const DROPROW*>(lParam);
        logLine("drop %d %d %d %d", static_cast<int>(wParam), GetDlgCtrlID(drop->source), drop->sourceRow, drop->targetRow);
        return TRUE;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == LBN_SELCHANGE)
            logLine("select %d %ld", LOWORD(wParam), static_cast<long>(SendDlgItemMessage(dialog, LOWORD(wParam), LB_GETCURSEL, 0, 0)));
        if (LOWORD(wParam) == IDCANCEL) PostQuitMessage(0);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    lists = CreateDialog(hInstance, MAKEINTRESOURCE(IDD_LISTS), nullptr, LISTSDLG);
    if (!lists) return 1;
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}
