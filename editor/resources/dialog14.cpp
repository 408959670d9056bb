// Dialog 14, "Upload Gap": the pause the uploader makes between two patches of a bank, in milliseconds.
#include "resources/resources.h"

static const DialogItemDef uploadGapItems[] = {
    {"STATIC", "Pause between patches (ms, 0 = none):", -1, 10, 12, 130, 8, SS_LEFT},
    {"EDIT", "", IDC_UPLOAD_GAP, 144, 10, 36, 12, ES_LEFT | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "&OK", IDOK, 40, 34, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Cancel", IDCANCEL, 100, 34, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

const DialogResource uploadGapDialog = {
    MAKEINTRESOURCE(IDD_UPLOAD_GAP), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    50, 40, 190, 58, "Upload Gap", "Arial", 8,
    uploadGapItems, (int)(sizeof uploadGapItems / sizeof uploadGapItems[0])};
