// Dialog 11, "Patch Name": the name of the working patch in one edit field, for NAMEDLG.
#include "resources/resources.h"

// Without ES_AUTOHSCROLL the field does not scroll, so typing stops when it is full.
static const DialogItemDef patchNameItems[] = {
    {"STATIC", "Patch name: ", -1, 10, 16, 39, 8, SS_LEFT},
    {"EDIT", "", IDC_PATCH_NAME, 57, 14, 72, 12, ES_LEFT | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "&OK", IDOK, 17, 41, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Cancel", IDCANCEL, 73, 41, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

const DialogResource patchNameDialog = {
    MAKEINTRESOURCE(IDD_PATCH_NAME), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    47, 32, 140, 66, "Patch Name", "Arial", 8,
    patchNameItems, (int)(sizeof patchNameItems / sizeof patchNameItems[0])};
