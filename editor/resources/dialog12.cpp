// Dialog 12, "About Korvan": the program's name and version (set by ABOUTDLG), two icons, the maker's notice.
#include "resources/resources.h"

// Lays out the about box as a constant table that the resource below points to. The black
// rectangle at 143, 2 is larger than the OK button on all sides and so frames it. SS_ICON controls
// take their size from the icon, hence 0, 0.
static const DialogItemDef aboutItems[] = {
    {"BUTTON", "OK", IDOK, 145, 5, 45, 16, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"STATIC", "", -1, 143, 2, 50, 23, SS_BLACKRECT},
    {"STATIC", "#1", -1, 8, 8, 0, 0, SS_ICON},
    {"STATIC", "#2", -1, 159, 41, 0, 0, SS_ICON},
    {"STATIC", "", IDC_ABOUT_NAME, 56, 13, 83, 8, SS_CENTER},
    {"STATIC", "", IDC_ABOUT_VERSION, 56, 22, 83, 8, SS_CENTER},
    {"STATIC", "A patch editor for the Creative Wave Blaster", -1, 44, 43, 107, 16, SS_CENTER},
    {"STATIC", "Copyright (c) Zantra. All rights reserved.", -1, 9, 71, 177, 9, SS_CENTER},
};

// Without WS_VISIBLE the template leaves showing the window to whoever creates it.
const DialogResource aboutDialog = {
    MAKEINTRESOURCE(IDD_ABOUT), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    40, 30, 196, 82, "About Korvan", "Arial", 8,
    aboutItems, (int)(sizeof aboutItems / sizeof aboutItems[0])};
