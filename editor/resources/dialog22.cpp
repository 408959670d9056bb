// Dialog 22, "Hill-Climb": eight variants in two rows, the round's text, Keep, Back, New Variants, Close.
#include "resources/resources.h"

// Lays out a grid of eight equal buttons over a status line and four commands. The macro expands
// to one braced table entry, with k as the variant's number from 1 to 8.
#define VARIANT_BUTTON(k, x, y) {"BUTTON", "Variant", IDC_VARIANT(k), x, y, 58, 16, BS_PUSHBUTTON | WS_TABSTOP}

// Columns are 62 units apart and rows 20, so variant 6 stands at 68, 26. Close has the id
// IDCANCEL, which Esc sends too.
static const DialogItemDef hillClimbItems[] = {
    VARIANT_BUTTON(1, 6, 6), VARIANT_BUTTON(2, 68, 6), VARIANT_BUTTON(3, 130, 6), VARIANT_BUTTON(4, 192, 6),
    VARIANT_BUTTON(5, 6, 26), VARIANT_BUTTON(6, 68, 26), VARIANT_BUTTON(7, 130, 26), VARIANT_BUTTON(8, 192, 26),
    {"STATIC", "", IDC_CLIMB_STATUS, 6, 48, 244, 8, SS_LEFT},
    {"BUTTON", "&Keep", IDC_CLIMB_KEEP, 6, 62, 56, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Back", IDC_CLIMB_BACK, 68, 62, 56, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&New Variants", IDC_CLIMB_NEW, 130, 62, 56, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "Close", IDCANCEL, 194, 62, 56, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

// The grid ends at 192 + 58 = 250, leaving a margin of 6.
const DialogResource hillClimbDialog = {
    MAKEINTRESOURCE(IDD_HILL_CLIMB), WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
    60, 40, 256, 82, "Hill-Climb", "Arial", 8,
    hillClimbItems, (int)(sizeof hillClimbItems / sizeof hillClimbItems[0])};
