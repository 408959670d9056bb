// Dialog 2, "Sampled Sources": one set of controls for source 1 or source 2, for OK12DLG.
#include "resources/resources.h"

// Describes one page of controls that serves two sources, so nothing here is doubled per source.
// Three lists and the switch button stand on top, two columns of six scroll bars below them, and
// three check boxes at the bottom. The resource at the end ties the table to its frame. Without
// CBS_SORT a list keeps its entries in the order they are added.
#define LIST (CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
// A bar reports to the dialog through WM_HSCROLL with its window handle, not its id, and its range
// must be set at run time.
#define BAR (SBS_HORZ | WS_TABSTOP)
// An automatic check box flips its own mark before it notifies the dialog, so a handler reads the
// new state.
#define CHECK (BS_AUTOCHECKBOX | WS_TABSTOP)

// The heading and the switch button have ids of their own, so that their texts can change with the
// source shown. Bars lie 13 units apart, from 36 to 101, with label and value one unit lower; a
// new row has to follow both columns' steps.
static const DialogItemDef sampledSourcesItems[] = {
    {"STATIC", "Source 1", IDC_SS_SOURCE_LABEL, 8, 4, 100, 8, SS_CENTER},
    {"COMBOBOX", "", IDC_SS_SAMPLE, 8, 14, 100, 110, LIST},
    {"STATIC", "First note", -1, 116, 4, 50, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_SS_FIRST_NOTE, 116, 14, 50, 90, LIST},
    {"STATIC", "Last note", -1, 172, 4, 50, 8, SS_LEFT},
    {"COMBOBOX", "", IDC_SS_LAST_NOTE, 172, 14, 50, 90, LIST},
    {"BUTTON", "Source 2", IDC_SS_SWITCH, 236, 13, 48, 14, BS_PUSHBUTTON | WS_TABSTOP},

    {"STATIC", "Loop start", -1, 8, 37, 44, 8, SS_LEFT},
    {"SCROLLBAR", "", IDC_SS_LOOP_START, 54, 36, 70, 10, BAR},
    {"STATIC", "127", IDC_SS_LOOP_START_VALUE, 126, 37, 18, 8, SS_CENTER},
    {"STATIC", "Transpose", -1, 8, 50, 44, 8, SS_LEFT},
    {"SCROLLBAR", "", IDC_SS_TRANSPOSE, 54, 49, 70, 10, BAR},
    {"STATIC", "36", IDC_SS_TRANSPOSE_VALUE, 126, 50, 18, 8, SS_CENTER},
    {"STATIC", "Detune", -1, 8, 63, 44, 8, SS_LEFT},
    {"SCROLLBAR", "", IDC_SS_DETUNE, 54, 62, 70, 10, BAR},
    {"STATIC", "127", IDC_SS_DETUNE_VALUE, 126, 63, 18, 8, SS_CENTER},
    {"STATIC", "Volume", -1, 8, 76, 44, 8, SS_LEFT},
    {"SCROLLBAR", "", IDC_SS_VOLUME, 54, 75, 70, 10, BAR},
    {"STATIC", "127", IDC_SS_VOLUME_VALUE, 126, 76, 18, 8, SS_CENTER},
    {"STATIC", "Pan", -1, 8, 89, 44, 8, SS_LEFT},
    {"SCROLLBAR", "", IDC_SS_PAN, 54, 88, 70, 10, BAR},
    {"STATIC", "127", IDC_SS_PAN_VALUE, 126, 89, 18, 8, SS_CENTER},
    {"STATIC", "Delay", -1, 8, 102, 44, 8, SS_LEFT},
    {"SCROLLBAR", "", IDC_SS_DELAY, 54, 101, 70, 10, BAR},
    {"STATIC", "127", IDC_SS_DELAY_VALUE, 126, 102, 18, 8, SS_CENTER},

    {"STATIC", "Attack time", -1, 152, 37, 48, 8, SS_LEFT},
    {"SCROLLBAR", "", IDC_SS_ATTACK_TIME, 202, 36, 64, 10, BAR},
    {"STATIC", "127", IDC_SS_ATTACK_TIME_VALUE, 268, 37, 18, 8, SS_CENTER},
    {"STATIC", "Sustain time", -1, 152, 50, 48, 8, SS_LEFT},
    {"SCROLLBAR", "", IDC_SS_SUSTAIN_TIME, 202, 49, 64, 10, BAR},
    {"STATIC", "127", IDC_SS_SUSTAIN_TIME_VALUE, 268, 50, 18, 8, SS_CENTER},
    {"STATIC", "Decay time", -1, 152, 63, 48, 8, SS_LEFT},
    {"SCROLLBAR", "", IDC_SS_DECAY_TIME, 202, 62, 64, 10, BAR},
    {"STATIC", "127", IDC_SS_DECAY_TIME_VALUE, 268, 63, 18, 8, SS_CENTER},
    {"STATIC", "Decay level", -1, 152, 76, 48, 8, SS_LEFT},
    {"SCROLLBAR", "", IDC_SS_DECAY_LEVEL, 202, 75, 64, 10, BAR},
    {"STATIC", "127", IDC_SS_DECAY_LEVEL_VALUE, 268, 76, 18, 8, SS_CENTER},
    {"STATIC", "Release time", -1, 152, 89, 48, 8, SS_LEFT},
    {"SCROLLBAR", "", IDC_SS_RELEASE_TIME, 202, 88, 64, 10, BAR},
    {"STATIC", "127", IDC_SS_RELEASE_TIME_VALUE, 268, 89, 18, 8, SS_CENTER},
    {"STATIC", "Chorus depth", -1, 152, 102, 48, 8, SS_LEFT},
    {"SCROLLBAR", "", IDC_SS_CHORUS_DEPTH, 202, 101, 64, 10, BAR},
    {"STATIC", "127", IDC_SS_CHORUS_DEPTH_VALUE, 268, 102, 18, 8, SS_CENTER},

    {"BUTTON", "Hold", IDC_SS_HOLD, 8, 117, 40, 10, CHECK},
    {"BUTTON", "Polyphonic", IDC_SS_POLYPHONIC, 102, 117, 56, 10, CHECK},
    {"BUTTON", "Reverse", IDC_SS_REVERSE, 202, 117, 48, 10, CHECK},
};

// The right column's values end at 268 + 18 = 286, within the width of 291.
const DialogResource sampledSourcesDialog = {
    MAKEINTRESOURCE(IDD_SAMPLED_SOURCES), WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    20, 20, 291, 131, "Sampled Sources", "Arial", 8,
    sampledSourcesItems, (int)(sizeof sampledSourcesItems / sizeof sampledSourcesItems[0])};
