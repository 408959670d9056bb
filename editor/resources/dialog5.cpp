// Dialog 5, "Midi Out Configuration": the choice of the MIDI output device.
#include "resources/resources.h"

// Offers one list and an OK button, described as data. The list has no LBS_SORT, so devices stay
// in the order they are added, and LBS_NOTIFY reports selections and double clicks.
static const DialogItemDef midiOutItems[] = {
    {"STATIC", "Please select MIDI output device :", -1, 6, 6, 108, 8, SS_LEFT},
    {"LISTBOX", "", IDC_MIDIOUT_LIST, 6, 18, 108, 74, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY},
    {"BUTTON", "&OK", IDOK, 35, 98, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

// The button is centred: 35 + 50 + 35 = 120.
const DialogResource midiOutDialog = {
    MAKEINTRESOURCE(IDD_MIDIOUT), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    40, 30, 120, 119, "Midi Out Configuration", "Arial", 8,
    midiOutItems, (int)(sizeof midiOutItems / sizeof midiOutItems[0])};
