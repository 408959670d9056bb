// Dialog 6, "Midi In Configuration": the choice of the MIDI input device.
#include "resources/resources.h"

// Mirrors the output device dialog in layout, but the list has its own id, IDC_MIDIIN_LIST.
// Without LBS_SORT its rows keep the order in which they are added.
static const DialogItemDef midiInItems[] = {
    {"STATIC", "Please select MIDI input device:", -1, 6, 6, 108, 8, SS_LEFT},
    {"LISTBOX", "", IDC_MIDIIN_LIST, 6, 18, 108, 74, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY},
    {"BUTTON", "&OK", IDOK, 35, 98, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

// Position and size equal those of the output dialog.
const DialogResource midiInDialog = {
    MAKEINTRESOURCE(IDD_MIDIIN), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    40, 30, 120, 119, "Midi In Configuration", "Arial", 8,
    midiInItems, (int)(sizeof midiInItems / sizeof midiInItems[0])};
