// Dialog 8, "Primary Modulations": six routes of source, effect and depth, for MOD1DLG.
#include "resources/resources.h"

// Sets out six numbered rows, each with two lists, a scroll bar and the bar's value as text. The
// resource at the end joins this table to the window's frame and font. Neither list entries nor
// bar ranges can be stored in a template, so both are left to the dialog's code.
#define LIST (CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
// WS_TABSTOP lets the bar take the focus and be moved with the arrow keys.
#define BAR (SBS_HORZ | WS_TABSTOP)

// Row k starts at y = 16 + 15 * (k - 1), with the bar one unit lower and the texts two: row 6
// gives 91, 92 and 93. All four id macros take this k, counted from 1. The source lists drop to 40
// units in all, the effect lists to 120.
static const DialogItemDef primaryModulationsItems[] = {
    {"STATIC", "Source", -1, 18, 4, 80, 8, SS_LEFT},
    {"STATIC", "Effect", -1, 104, 4, 130, 8, SS_LEFT},
    {"STATIC", "Depth", -1, 240, 4, 84, 8, SS_CENTER},
    {"STATIC", "1", -1, 6, 18, 8, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_PRIMARY_SOURCE(1), 18, 16, 80, 40, LIST},
    {"COMBOBOX", "", IDC_PRIMARY_EFFECT(1), 104, 16, 130, 120, LIST},
    {"SCROLLBAR", "", IDC_PRIMARY_DEPTH(1), 240, 17, 84, 10, BAR},
    {"STATIC", "127", IDC_PRIMARY_DEPTH_VALUE(1), 326, 18, 20, 8, SS_CENTER},
    {"STATIC", "2", -1, 6, 33, 8, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_PRIMARY_SOURCE(2), 18, 31, 80, 40, LIST},
    {"COMBOBOX", "", IDC_PRIMARY_EFFECT(2), 104, 31, 130, 120, LIST},
    {"SCROLLBAR", "", IDC_PRIMARY_DEPTH(2), 240, 32, 84, 10, BAR},
    {"STATIC", "127", IDC_PRIMARY_DEPTH_VALUE(2), 326, 33, 20, 8, SS_CENTER},
    {"STATIC", "3", -1, 6, 48, 8, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_PRIMARY_SOURCE(3), 18, 46, 80, 40, LIST},
    {"COMBOBOX", "", IDC_PRIMARY_EFFECT(3), 104, 46, 130, 120, LIST},
    {"SCROLLBAR", "", IDC_PRIMARY_DEPTH(3), 240, 47, 84, 10, BAR},
    {"STATIC", "127", IDC_PRIMARY_DEPTH_VALUE(3), 326, 48, 20, 8, SS_CENTER},
    {"STATIC", "4", -1, 6, 63, 8, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_PRIMARY_SOURCE(4), 18, 61, 80, 40, LIST},
    {"COMBOBOX", "", IDC_PRIMARY_EFFECT(4), 104, 61, 130, 120, LIST},
    {"SCROLLBAR", "", IDC_PRIMARY_DEPTH(4), 240, 62, 84, 10, BAR},
    {"STATIC", "127", IDC_PRIMARY_DEPTH_VALUE(4), 326, 63, 20, 8, SS_CENTER},
    {"STATIC", "5", -1, 6, 78, 8, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_PRIMARY_SOURCE(5), 18, 76, 80, 40, LIST},
    {"COMBOBOX", "", IDC_PRIMARY_EFFECT(5), 104, 76, 130, 120, LIST},
    {"SCROLLBAR", "", IDC_PRIMARY_DEPTH(5), 240, 77, 84, 10, BAR},
    {"STATIC", "127", IDC_PRIMARY_DEPTH_VALUE(5), 326, 78, 20, 8, SS_CENTER},
    {"STATIC", "6", -1, 6, 93, 8, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_PRIMARY_SOURCE(6), 18, 91, 80, 40, LIST},
    {"COMBOBOX", "", IDC_PRIMARY_EFFECT(6), 104, 91, 130, 120, LIST},
    {"SCROLLBAR", "", IDC_PRIMARY_DEPTH(6), 240, 92, 84, 10, BAR},
    {"STATIC", "127", IDC_PRIMARY_DEPTH_VALUE(6), 326, 93, 20, 8, SS_CENTER},
};

// The depth values end at 326 + 20 = 346 of 351.
const DialogResource primaryModulationsDialog = {
    MAKEINTRESOURCE(IDD_PRIMARY_MODULATIONS), WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    20, 20, 351, 112, "Primary Modulations", "Arial", 8,
    primaryModulationsItems, (int)(sizeof primaryModulationsItems / sizeof primaryModulationsItems[0])};
