// Dialog 15, "Librarian": the bank window, the open bank's list and another bank's beside it.
#include "resources/resources.h"

// Builds a window of two equal lists with command buttons above and below, all as constant data.
// Both lists share these styles: LBS_USETABSTOPS expands tabs in a row's text into columns, and
// LBS_NOINTEGRALHEIGHT keeps the height at exactly 170 units instead of cutting it to whole rows.
#define LIST_STYLE \
    (WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_USETABSTOPS | LBS_DRAGROWS)

// The buttons carry CMD_LIBRARY_ ids, so Move Up, Move Down, Undo and Save Bank send the same
// commands as their keys in accelerator table 2. Item order is tab order: the label "&Find:" must
// stay right before its field, since Alt+F moves on to the next control that takes the focus.
static const DialogItemDef bankWindowItems[] = {
    {"STATIC", "&Find:", -1, 4, 6, 22, 8, SS_LEFT},
    {"EDIT", "", IDC_LIBRARY_FIND, 28, 4, 120, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {"STATIC", "", IDC_LIBRARY_OPEN_NAME, 4, 20, 240, 8, SS_LEFT},
    {"LISTBOX", "", IDC_LIBRARY_OPEN_LIST, 4, 30, 240, 170, LIST_STYLE},
    {"STATIC", "No other bank", IDC_LIBRARY_OTHER_NAME, 250, 20, 240, 8, SS_LEFT},
    {"LISTBOX", "", IDC_LIBRARY_OTHER_LIST, 250, 30, 240, 170, LIST_STYLE},
    {"BUTTON", "Move &Up", CMD_LIBRARY_MOVE_UP, 4, 206, 48, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "Move &Down", CMD_LIBRARY_MOVE_DOWN, 56, 206, 48, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Copy", CMD_LIBRARY_COPY, 108, 206, 48, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Paste Over", CMD_LIBRARY_PASTE_OVER, 160, 206, 48, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "S&wap", CMD_LIBRARY_SWAP, 212, 206, 48, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "Dup&licate", CMD_LIBRARY_DUPLICATE, 264, 206, 48, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "U&ndo", CMD_LIBRARY_UNDO, 316, 206, 48, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Save Bank", CMD_LIBRARY_SAVE_BANK, 436, 206, 54, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Open Other Bank...", CMD_LIBRARY_OPEN_OTHER, 284, 2, 80, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "Copy &to Other", CMD_LIBRARY_COPY_TO_OTHER, 368, 2, 60, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "Mo&ve to Other", CMD_LIBRARY_MOVE_TO_OTHER, 432, 2, 58, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

// A window to keep beside the editor for a while: it can be minimised like the main window.
const DialogResource bankWindowDialog = {
    MAKEINTRESOURCE(IDD_BANK_WINDOW), WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
    50, 30, 494, 224, "Librarian", "Arial", 8,
    bankWindowItems, (int)(sizeof bankWindowItems / sizeof bankWindowItems[0])};
