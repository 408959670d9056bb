// Dialog 21, "Blend": the patch blended with, and how far the working patch moves towards it.
#include "resources/resources.h"

static const DialogItemDef blendItems[] = {
    {"STATIC", "With:", IDC_BLEND_PATCH, 10, 8, 150, 8, SS_LEFT},
    {"STATIC", "Mix of that patch (0 to 100 %):", -1, 10, 24, 110, 8, SS_LEFT},
    {"EDIT", "", IDC_BLEND_MIX, 124, 22, 30, 12, ES_LEFT | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "&OK", IDOK, 27, 44, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Cancel", IDCANCEL, 87, 44, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

const DialogResource blendDialog = {
    MAKEINTRESOURCE(IDD_BLEND), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    50, 40, 164, 68, "Blend", "Arial", 8,
    blendItems, (int)(sizeof blendItems / sizeof blendItems[0])};
