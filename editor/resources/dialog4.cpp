// Dialog 4, "Links and Ranges": the patch's key range and its three links, for NSVBDLG.
#include "resources/resources.h"

// Arranges four rows of patch, first note and last note under common headings, as a table for the
// resource below. The first row shows its patch as plain text, while the three links choose theirs
// from a list.
#define LIST (CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)

// The black frame is as wide as the link lists, 72 units, and holds two texts: the name from 43 to
// 93 and the number from 94 to 110. SS_LEFTNOWORDWRAP cuts a long name off where SS_LEFT would
// wrap it.
static const DialogItemDef linksRangesItems[] = {
    {"STATIC", "Patch", -1, 40, 4, 72, 8, SS_LEFT},
    {"STATIC", "First note", -1, 116, 4, 38, 8, SS_LEFT},
    {"STATIC", "Last note", -1, 156, 4, 38, 8, SS_LEFT},

    {"STATIC", "General", -1, 4, 16, 34, 8, SS_LEFT},
    {"STATIC", "", -1, 40, 14, 72, 12, SS_BLACKFRAME},
    {"STATIC", "WWWWWWWWWWWW", IDC_GENERAL_NAME, 43, 16, 50, 8, SS_LEFTNOWORDWRAP},
    {"STATIC", "188", IDC_GENERAL_NUMBER, 94, 16, 16, 8, SS_RIGHT},
    {"COMBOBOX", "", IDC_GENERAL_FIRST_NOTE, 116, 14, 38, 90, LIST},
    {"COMBOBOX", "", IDC_GENERAL_LAST_NOTE, 156, 14, 38, 90, LIST},

    {"STATIC", "Link 1", -1, 4, 32, 34, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_LINK_1_PATCH, 40, 30, 72, 100, LIST},
    {"COMBOBOX", "", IDC_LINK_1_FIRST_NOTE, 116, 30, 38, 90, LIST},
    {"COMBOBOX", "", IDC_LINK_1_LAST_NOTE, 156, 30, 38, 90, LIST},

    {"STATIC", "Link 2", -1, 4, 48, 34, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_LINK_2_PATCH, 40, 46, 72, 100, LIST},
    {"COMBOBOX", "", IDC_LINK_2_FIRST_NOTE, 116, 46, 38, 90, LIST},
    {"COMBOBOX", "", IDC_LINK_2_LAST_NOTE, 156, 46, 38, 90, LIST},

    {"STATIC", "Link 3", -1, 4, 64, 34, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_LINK_3_PATCH, 40, 62, 72, 100, LIST},
    {"COMBOBOX", "", IDC_LINK_3_FIRST_NOTE, 116, 62, 38, 90, LIST},
    {"COMBOBOX", "", IDC_LINK_3_LAST_NOTE, 156, 62, 38, 90, LIST},
};

// Dropped lists may reach below the dialog, so the height of 78 covers only the closed ones.
const DialogResource linksRangesDialog = {
    MAKEINTRESOURCE(IDD_LINKS_RANGES), WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    20, 20, 198, 78, "Links and Ranges", "Arial", 8,
    linksRangesItems, (int)(sizeof linksRangesItems / sizeof linksRangesItems[0])};
