// Dialog 24, "Blend with Patch": the patch selection dialog's controls, asking for the patch to blend with.
#include "resources/resources.h"

// Puts a patch list beside its buttons and a number display. LBS_MULTICOLUMN fills columns
// downwards and scrolls sideways, hence WS_HSCROLL; LBS_DISABLENOSCROLL greys the bar instead of
// hiding it when everything fits. The number and the base button have ids, so their texts can
// change.
static const DialogItemDef blendPatchItems[] = {
    {"STATIC", "Please select patch to blend with :", -1, 5, 5, 180, 8, SS_LEFT},
    {"LISTBOX", "", IDC_PATCH_LIST, 8, 20, 173, 149,
     LBS_MULTICOLUMN | WS_HSCROLL | LBS_DISABLENOSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOTIFY},
    {"BUTTON", "&OK", IDOK, 185, 21, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Cancel", IDCANCEL, 185, 41, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"STATIC", "Patch no:", -1, 186, 65, 33, 8, SS_LEFT},
    {"STATIC", "192", IDC_PATCH_NUMBER, 215, 65, 20, 10, SS_CENTER},
    {"BUTTON", "Base = 0", IDC_BASE_BUTTON, 185, 150, 37, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

// The buttons end at 235 of 241.
const DialogResource blendPatchDialog = {
    MAKEINTRESOURCE(IDD_BLEND_PATCH), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    17, 24, 241, 177, "Blend with Patch", "Arial", 8,
    blendPatchItems, (int)(sizeof blendPatchItems / sizeof blendPatchItems[0])};
