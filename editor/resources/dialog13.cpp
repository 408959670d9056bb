// Dialog 13, "MIDI Monitor": the list of monitored messages, newest last, with Pause, Clear and Copy.
#include "resources/resources.h"

// Gives the monitor's list and its three buttons as data for the resource below. LBS_NODATA needs
// LBS_OWNERDRAWFIXED: the list stores no rows, only their count, and its owner draws each one when
// asked.
static const DialogItemDef midiMonitorItems[] = {
    {"LISTBOX", "", IDC_MONITOR_LIST, 4, 4, 292, 150, WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_NODATA},
    {"BUTTON", "&Pause", IDC_MONITOR_PAUSE, 4, 160, 50, 12, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"BUTTON", "C&lear", IDC_MONITOR_CLEAR, 190, 158, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "&Copy", IDC_MONITOR_COPY, 246, 158, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

// There is no close button; WS_SYSMENU supplies the close box.
const DialogResource midiMonitorDialog = {
    MAKEINTRESOURCE(IDD_MIDI_MONITOR), WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
    60, 40, 300, 176, "MIDI Monitor", "Arial", 8,
    midiMonitorItems, (int)(sizeof midiMonitorItems / sizeof midiMonitorItems[0])};
