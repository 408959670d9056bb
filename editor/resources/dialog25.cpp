// Dialog 25, "Controller Mappings": the controllers mapped to parameters, and their removal.
#include "resources/resources.h"

// Shows a list with two buttons under it. Close is the default button and has the id IDOK, so
// Enter closes the dialog rather than removing a mapping; Esc still arrives as IDCANCEL, for which
// no button exists.
static const DialogItemDef controllerMappingsItems[] = {
    {"STATIC", "Controllers mapped to parameters:", -1, 6, 6, 188, 8, SS_LEFT},
    {"LISTBOX", "", IDC_MAPPING_LIST, 6, 18, 188, 90, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY},
    {"BUTTON", "&Remove", IDC_MAPPING_REMOVE, 40, 114, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Close", IDOK, 110, 114, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

// The count comes from the table's own size.
const DialogResource controllerMappingsDialog = {
    MAKEINTRESOURCE(IDD_CONTROLLER_MAPPINGS), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    40, 30, 200, 134, "Controller Mappings", "Arial", 8,
    controllerMappingsItems, (int)(sizeof controllerMappingsItems / sizeof controllerMappingsItems[0])};
