// OK12DLG, dialog 2 "Sampled Sources": source 1 or source 2 of the working patch, chosen by the switch button.
#include "panels/panel.h"

#include "gadgets/gadgets.h"
#include "midi/midiout.h"
#include "patch/catalogue.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/editmenu.h"
#include "shell/state.h"

// 0 while source 1 is edited, 36 while source 2 is; kept while the panel is closed and across loads.
static int sourceOffset = SOURCE_1;

// Offsets are Source 1's; the shown source's offset is added when a row is read or written, so
// Volume is parameter offset 61 for Source 1 and 61 + 36 = 97 for Source 2.
static const ScrollRow scrollRows[] = {
    {IDC_SS_LOOP_START, IDC_SS_LOOP_START_VALUE, SOURCE_LOOP_START_OFFSET, 0, 127, 16},
    {IDC_SS_TRANSPOSE, IDC_SS_TRANSPOSE_VALUE, SOURCE_TRANSPOSE_OFFSET, -36, 36, 8},
    {IDC_SS_DETUNE, IDC_SS_DETUNE_VALUE, SOURCE_DETUNE_OFFSET, -127, 127, 16},
    {IDC_SS_VOLUME, IDC_SS_VOLUME_VALUE, SOURCE_VOLUME_OFFSET, 0, 127, 16},
    {IDC_SS_PAN, IDC_SS_PAN_VALUE, SOURCE_PAN_OFFSET, -7, 7, 7},
    {IDC_SS_DELAY, IDC_SS_DELAY_VALUE, SOURCE_DELAY_OFFSET, 0, 127, 16},
    {IDC_SS_ATTACK_TIME, IDC_SS_ATTACK_TIME_VALUE, SOURCE_ATTACK_TIME_OFFSET, 0, 127, 16},
    {IDC_SS_SUSTAIN_TIME, IDC_SS_SUSTAIN_TIME_VALUE, SOURCE_SUSTAIN_TIME_OFFSET, 0, 127, 16},
    {IDC_SS_DECAY_TIME, IDC_SS_DECAY_TIME_VALUE, SOURCE_DECAY_TIME_OFFSET, 0, 127, 16},
    {IDC_SS_DECAY_LEVEL, IDC_SS_DECAY_LEVEL_VALUE, SOURCE_DECAY_LEVEL_OFFSET, 0, 127, 16},
    {IDC_SS_RELEASE_TIME, IDC_SS_RELEASE_TIME_VALUE, SOURCE_RELEASE_TIME_OFFSET, 0, 127, 16},
    {IDC_SS_CHORUS_DEPTH, IDC_SS_CHORUS_DEPTH_VALUE, SOURCE_CHORUS_DEPTH_OFFSET, 0, 127, 16},
};
#define SCROLL_ROW_COUNT (int)(sizeof scrollRows / sizeof scrollRows[0])

// The check boxes, and the value that a tick stands for (Hold and Polyphonic are on at 0).
struct CheckRow {
    int box;
    int offset;
    // Must be 0 or 1, because takeCheck derives the unticked value as 1 - tickedValue.
    int tickedValue;
    int redrawsGraph;
};
// runPanelCommand finds a box by searching this table, so a new row here is shown and written
// without a case of its own.
static const CheckRow checkRows[] = {
    {IDC_SS_HOLD, SOURCE_HOLD_OFFSET, 0, 0},
    {IDC_SS_POLYPHONIC, SOURCE_POLYPHONIC_OFFSET, 0, 0},
    {IDC_SS_REVERSE, SOURCE_REVERSE_OFFSET, 1, 1},
};

static void invalidateGraph() { refreshSampledSourcesGraph(); }

// The label names the source on show, while the button names the other one, the source a click
// leads to.
static void setSourceTexts(HWND dialog) {
    SetDlgItemText(dialog, IDC_SS_SOURCE_LABEL, sourceOffset == SOURCE_1 ? "Source 1" : "Source 2");
    SetDlgItemText(dialog, IDC_SS_SWITCH, sourceOffset == SOURCE_1 ? "Source 2" : "Source 1");
}

static void fillSampleList(HWND dialog) {
    // Rows go in by ascending position because chooseSample stores the row number as the position;
    // a list that sorted its rows would store the wrong sample.
    for (int position = 0; position < SAMPLE_LIST_COUNT; ++position)
        SendDlgItemMessage(dialog, IDC_SS_SAMPLE, CB_ADDSTRING, 0, (LPARAM)sampleListText(position));
}

static void fillNoteLists(HWND dialog) {
    for (int note = 0; note < NOTE_LIST_COUNT; ++note) {
        char name[NOTE_NAME_SIZE];
        // Row n must be note n in both lists: row 60 reads "C (mid)" and row 61 "C# 5".
        formatNoteName(name, note);
        SendDlgItemMessage(dialog, IDC_SS_FIRST_NOTE, CB_ADDSTRING, 0, (LPARAM)name);
        SendDlgItemMessage(dialog, IDC_SS_LAST_NOTE, CB_ADDSTRING, 0, (LPARAM)name);
    }
}

// The source's texts, choices, scroll bars, value labels and check boxes from the working patch: what
// opening shows after filling the lists and setting the ranges, and what a refresh repeats.
static void showSource(HWND dialog) {
    setSourceTexts(dialog);
    // The sample is held as a low byte and a bank byte, so its position comes from
    // getSamplePosition rather than getParam. Selecting a row by message sends no CBN_SELCHANGE,
    // so showing a source edits nothing.
    selectRow(dialog, IDC_SS_SAMPLE, getSamplePosition(workingPatch, SOURCE_SAMPLE_OFFSET + sourceOffset));
    selectRow(dialog, IDC_SS_FIRST_NOTE, getParam(workingPatch, SOURCE_FIRST_NOTE_OFFSET + sourceOffset));
    selectRow(dialog, IDC_SS_LAST_NOTE, getParam(workingPatch, SOURCE_LAST_NOTE_OFFSET + sourceOffset));
    showScrollRows(dialog, scrollRows, SCROLL_ROW_COUNT, sourceOffset);
    for (const CheckRow& row : checkRows) {
        // A stored value other than tickedValue shows as unticked: Hold at 0 is ticked, Hold at 1
        // is not.
        int ticked = getParam(workingPatch, row.offset + sourceOffset) == row.tickedValue;
        CheckDlgButton(dialog, row.box, ticked ? BST_CHECKED : BST_UNCHECKED);
    }
    invalidateGraph();
}

static BOOL openPanel(HWND dialog) {
    placePanel(dialog, SS_PANEL);
    // The lists must be filled before showSource, since selectRow clears the selection when the
    // position is not below the row count.
    fillSampleList(dialog);
    fillNoteLists(dialog);
    // The ranges come before the values because a bar clamps its thumb to the range in force: a
    // Transpose of -12 would land at the minimum of a range that starts at 0.
    setScrollRanges(dialog, scrollRows, SCROLL_ROW_COUNT);
    showSource(dialog);
    return TRUE;
}

static void chooseSample(HWND dialog) {
    int position = chosenRow(dialog, IDC_SS_SAMPLE);
    if (position < 0) return;
    setSamplePosition(SOURCE_SAMPLE_OFFSET + sourceOffset, position);
    invalidateGraph();
}

static void chooseNote(HWND dialog, int list, int offset) {
    int note = chosenRow(dialog, list);
    // setParam checks no range, so without this return a list with no selection would store -1 as
    // the bytes 127 and 127.
    if (note < 0) return;
    // The full offset also names the undo step: First Note of Source 2 is 67 + 36 = 103, which
    // stepName assigns to Source 2.
    setParam(offset + sourceOffset, (short)note);
    invalidateGraph();
}

// The box has already changed its tick when the command arrives.
static void takeCheck(HWND dialog, const CheckRow& row) {
    int ticked = IsDlgButtonChecked(dialog, row.box) == BST_CHECKED;
    // Ticking Hold writes 0 and clearing it writes 1; Reverse is the other way round.
    setParam(row.offset + sourceOffset, (short)(ticked ? row.tickedValue : 1 - row.tickedValue));
    if (row.redrawsGraph) invalidateGraph();
}

int shownSourceOffset() { return sourceOffset; }

// The Edit menu's Copy Source names the shown source.
static void switchSource(HWND dialog) {
    // Changes before the two calls below, as the refresh reads it to pick the parameters.
    // Switching writes no parameter and so adds no undo step.
    sourceOffset = sourceOffset == SOURCE_1 ? SOURCE_2 : SOURCE_1;
    updateEditMenu();
    // Runs showSource by way of runPanelCommand, and is finished when SendMessage returns.
    SendMessage(dialog, WM_COMMAND, REFRESH_COMMAND, 0);
}

static BOOL runPanelCommand(HWND dialog, WPARAM wParam) {
    int id = LOWORD(wParam);
    int notification = HIWORD(wParam);
    switch (id) {
    case IDCANCEL:
        // The window is destroyed in this call, so nothing may use the dialog handle after it.
        return closePanel(dialog, SS_PANEL);
    case REFRESH_COMMAND:
        showSource(dialog);
        return TRUE;
    case IDC_SS_SWITCH:
        switchSource(dialog);
        return TRUE;
    case IDC_SS_SAMPLE:
        // A combo box also reports focus changes and its list opening or closing; just a changed
        // selection may write to the patch.
        if (notification == CBN_SELCHANGE) chooseSample(dialog);
        return TRUE;
    case IDC_SS_FIRST_NOTE:
        if (notification == CBN_SELCHANGE) chooseNote(dialog, id, SOURCE_FIRST_NOTE_OFFSET);
        return TRUE;
    case IDC_SS_LAST_NOTE:
        if (notification == CBN_SELCHANGE) chooseNote(dialog, id, SOURCE_LAST_NOTE_OFFSET);
        return TRUE;
    }
    for (const CheckRow& row : checkRows)
        if (row.box == id) {
            takeCheck(dialog, row);
            return TRUE;
        }
    return FALSE;
}

BOOL OK12DLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return openPanel(dialog);
    case WM_MOVE:
        rememberPosition(dialog, SS_PANEL);
        return FALSE;
    case WM_HSCROLL: {
        // lParam holds the handle of the bar that sent the message; a bar outside the table gives
        // 0 and is ignored.
        const ScrollRow* row = findScrollRow(scrollRows, SCROLL_ROW_COUNT, lParam);
        if (row) handleSourceScrollRow(dialog, wParam, *row, sourceOffset);
        return TRUE;
    }
    case WM_COMMAND:
        return runPanelCommand(dialog, wParam);
    }
    return FALSE;
}
