// Dialog 7, "Secondary Modulations": eight routes of source and effect, for MOD2DLG.
#include "resources/resources.h"

// Sets out eight numbered rows of two lists each, as a constant table that the resource below
// hands on with its size. The lists hold no entries here: a template cannot carry them, so the
// dialog's code has to fill them.
#define LIST (CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)

// Row k has its lists at y = 16 + 15 * (k - 1) and its number two units lower: row 8 gives 121 and
// 123. The id macros take the same k, counted from 1. Source precedes effect in each row, so Tab
// moves across before it moves down.
static const DialogItemDef secondaryModulationsItems[] = {
    {"STATIC", "Source", -1, 18, 4, 130, 8, SS_LEFT},
    {"STATIC", "Effect", -1, 156, 4, 140, 8, SS_LEFT},
    {"STATIC", "1", -1, 6, 18, 8, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_SECONDARY_SOURCE(1), 18, 16, 130, 100, LIST},
    {"COMBOBOX", "", IDC_SECONDARY_EFFECT(1), 156, 16, 140, 120, LIST},
    {"STATIC", "2", -1, 6, 33, 8, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_SECONDARY_SOURCE(2), 18, 31, 130, 100, LIST},
    {"COMBOBOX", "", IDC_SECONDARY_EFFECT(2), 156, 31, 140, 120, LIST},
    {"STATIC", "3", -1, 6, 48, 8, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_SECONDARY_SOURCE(3), 18, 46, 130, 100, LIST},
    {"COMBOBOX", "", IDC_SECONDARY_EFFECT(3), 156, 46, 140, 120, LIST},
    {"STATIC", "4", -1, 6, 63, 8, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_SECONDARY_SOURCE(4), 18, 61, 130, 100, LIST},
    {"COMBOBOX", "", IDC_SECONDARY_EFFECT(4), 156, 61, 140, 120, LIST},
    {"STATIC", "5", -1, 6, 78, 8, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_SECONDARY_SOURCE(5), 18, 76, 130, 100, LIST},
    {"COMBOBOX", "", IDC_SECONDARY_EFFECT(5), 156, 76, 140, 120, LIST},
    {"STATIC", "6", -1, 6, 93, 8, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_SECONDARY_SOURCE(6), 18, 91, 130, 100, LIST},
    {"COMBOBOX", "", IDC_SECONDARY_EFFECT(6), 156, 91, 140, 120, LIST},
    {"STATIC", "7", -1, 6, 108, 8, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_SECONDARY_SOURCE(7), 18, 106, 130, 100, LIST},
    {"COMBOBOX", "", IDC_SECONDARY_EFFECT(7), 156, 106, 140, 120, LIST},
    {"STATIC", "8", -1, 6, 123, 8, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_SECONDARY_SOURCE(8), 18, 121, 130, 100, LIST},
    {"COMBOBOX", "", IDC_SECONDARY_EFFECT(8), 156, 121, 140, 120, LIST},
};

// The effect lists end at 156 + 140 = 296 of 304.
const DialogResource secondaryModulationsDialog = {
    MAKEINTRESOURCE(IDD_SECONDARY_MODULATIONS), WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    20, 20, 304, 144, "Secondary Modulations", "Arial", 8,
    secondaryModulationsItems, (int)(sizeof secondaryModulationsItems / sizeof secondaryModulationsItems[0])};
