// Dialog 23, "Locked Sections": a check box per section, each envelope beside the section it lies in.
#include "resources/resources.h"

// Lists ten check boxes, numbered 0 to 9, above OK and Cancel. The section number goes into the
// control's id through IDC_LOCK, so it, not the place in the table, decides which section a box
// stands for.
#define LOCK_BOX(section, text, x, y) {"BUTTON", text, IDC_LOCK(section), x, y, 100, 10, BS_AUTOCHECKBOX | WS_TABSTOP}

// Boxes 1, 3 and 6 form the right column at 114. The letters after & all differ, so that each Alt
// key reaches a single control.
static const DialogItemDef lockedSectionsItems[] = {
    {"STATIC", "Mutations, blends and variants leave these alone:", -1, 8, 6, 200, 8, SS_LEFT},
    LOCK_BOX(0, "Sampled Source &1", 8, 20), LOCK_BOX(1, "its &envelope", 114, 20),
    LOCK_BOX(2, "Sampled Source &2", 8, 32), LOCK_BOX(3, "its en&velope", 114, 32),
    LOCK_BOX(4, "&Links and Ranges", 8, 44),
    LOCK_BOX(5, "&Modulation Sources", 8, 56), LOCK_BOX(6, "&Auxiliary envelope", 114, 56),
    LOCK_BOX(7, "&Primary Modulations", 8, 68),
    LOCK_BOX(8, "&Secondary Modulations", 8, 80),
    LOCK_BOX(9, "&General Settings", 8, 92),
    {"BUTTON", "&OK", IDOK, 50, 110, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Cancel", IDCANCEL, 110, 110, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

// The right column ends at 214 of 220.
const DialogResource lockedSectionsDialog = {
    MAKEINTRESOURCE(IDD_LOCKED_SECTIONS), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    50, 30, 220, 132, "Locked Sections", "Arial", 8,
    lockedSectionsItems, (int)(sizeof lockedSectionsItems / sizeof lockedSectionsItems[0])};
