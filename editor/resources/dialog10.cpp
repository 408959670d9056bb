// Dialog 10, "General settings": the controllers' intensities and the patch-wide modes, for GENEDLG.
#include "resources/resources.h"

// Describes a dialog as constant data: a table of controls, then a resource that points to it and
// adds frame, size, title and font. Three scroll bars come first, then four drop-down lists beside
// a picture group.
#define LIST (CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
// The styles give a bar no range, so the dialog's code has to set it.
#define BAR (SBS_HORZ | WS_TABSTOP)

// A value label takes its id from its bar's id through IDC_GENERAL_VALUE, so one leads to the
// other. Text "#3" on an SS_ICON control names icon resource 3. A list's height includes its
// dropped part.
static const DialogItemDef generalSettingsItems[] = {
    {"STATIC", "Mod Wheel up intensity", -1, 6, 7, 90, 8, SS_LEFT},
    {"SCROLLBAR", "", IDC_MOD_WHEEL_UP, 98, 6, 88, 10, BAR},
    {"STATIC", "123", IDC_GENERAL_VALUE(IDC_MOD_WHEEL_UP), 188, 7, 20, 8, SS_CENTER},
    {"STATIC", "Mod Wheel down intensity", -1, 6, 20, 90, 8, SS_LEFT},
    {"SCROLLBAR", "", IDC_MOD_WHEEL_DOWN, 98, 19, 88, 10, BAR},
    {"STATIC", "123", IDC_GENERAL_VALUE(IDC_MOD_WHEEL_DOWN), 188, 20, 20, 8, SS_CENTER},
    {"STATIC", "After touch intensity", -1, 6, 33, 90, 8, SS_LEFT},
    {"SCROLLBAR", "", IDC_AFTER_TOUCH, 98, 32, 88, 10, BAR},
    {"STATIC", "123", IDC_GENERAL_VALUE(IDC_AFTER_TOUCH), 188, 33, 20, 8, SS_CENTER},

    {"STATIC", "Damper pedal :", -1, 6, 50, 52, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_DAMPER_PEDAL, 60, 48, 148, 80, LIST},
    {"STATIC", "Scale type :", -1, 6, 66, 52, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_SCALE_TYPE, 60, 64, 70, 70, LIST},
    {"STATIC", "Velocity curve :", -1, 6, 80, 52, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_VELOCITY_CURVE, 60, 78, 70, 70, LIST},
    {"STATIC", "Pitch bend :", -1, 6, 94, 52, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_PITCH_BEND, 60, 92, 70, 90, LIST},

    {"BUTTON", "Velocity curves ", -1, 136, 64, 72, 40, BS_GROUPBOX},
    {"STATIC", "#3", -1, 141, 78, 11, 11, SS_ICON},
    {"STATIC", "#4", -1, 157, 78, 11, 11, SS_ICON},
    {"STATIC", "#5", -1, 173, 78, 11, 11, SS_ICON},
    {"STATIC", "#6", -1, 189, 78, 11, 11, SS_ICON},
};

// Sizes are dialog units: the controls end at 208, which leaves 6 of 214.
const DialogResource generalSettingsDialog = {
    MAKEINTRESOURCE(IDD_GENERAL_SETTINGS), WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    20, 20, 214, 108, "General settings", "Arial", 8,
    generalSettingsItems, (int)(sizeof generalSettingsItems / sizeof generalSettingsItems[0])};
