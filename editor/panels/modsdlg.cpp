// MODSDLG, dialog 9 "Modulation Sources": the two LFOs and the auxiliary envelope.
#include "panels/panel.h"

#include "patch/catalogue.h"
#include "resources/resources.h"
#include "shell/state.h"

// LFO 1 is the left column (106 to 110), LFO 2 the right one (101 to 105).
static const ListRow listRows[] = {
    {IDC_LFO_1_WAVEFORM, LFO_1_WAVEFORM_OFFSET, LfoWaveformTable, LFO_WAVEFORM_COUNT},
    {IDC_LFO_2_WAVEFORM, LFO_2_WAVEFORM_OFFSET, LfoWaveformTable, LFO_WAVEFORM_COUNT},
};
// Taken from the table itself, so a row added above is filled, shown and handled without another
// change.
#define LIST_ROW_COUNT (int)(sizeof listRows / sizeof listRows[0])

// The two amplitudes and the auxiliary attack level are signed, the others start at 0. With a page
// of 16, a page up from 10 first rises to 16 and so ends on 0, not below the minimum.
static const ScrollRow scrollRows[] = {
    {IDC_LFO_1_FREQUENCY, IDC_MS_VALUE(IDC_LFO_1_FREQUENCY), LFO_1_FREQUENCY_OFFSET, 0, 127, 16},
    {IDC_LFO_1_DELAY, IDC_MS_VALUE(IDC_LFO_1_DELAY), LFO_1_DELAY_OFFSET, 0, 127, 16},
    {IDC_LFO_1_RANDOMIZE, IDC_MS_VALUE(IDC_LFO_1_RANDOMIZE), LFO_1_RANDOMIZE_OFFSET, 0, 127, 16},
    {IDC_LFO_1_AMPLITUDE, IDC_MS_VALUE(IDC_LFO_1_AMPLITUDE), LFO_1_AMPLITUDE_OFFSET, -127, 127, 16},
    {IDC_LFO_2_FREQUENCY, IDC_MS_VALUE(IDC_LFO_2_FREQUENCY), LFO_2_FREQUENCY_OFFSET, 0, 127, 16},
    {IDC_LFO_2_DELAY, IDC_MS_VALUE(IDC_LFO_2_DELAY), LFO_2_DELAY_OFFSET, 0, 127, 16},
    {IDC_LFO_2_RANDOMIZE, IDC_MS_VALUE(IDC_LFO_2_RANDOMIZE), LFO_2_RANDOMIZE_OFFSET, 0, 127, 16},
    {IDC_LFO_2_AMPLITUDE, IDC_MS_VALUE(IDC_LFO_2_AMPLITUDE), LFO_2_AMPLITUDE_OFFSET, -127, 127, 16},
    {IDC_AUX_DELAY, IDC_MS_VALUE(IDC_AUX_DELAY), AUX_DELAY_OFFSET, 0, 127, 16},
    {IDC_AUX_ATTACK_TIME, IDC_MS_VALUE(IDC_AUX_ATTACK_TIME), AUX_ATTACK_TIME_OFFSET, 0, 127, 16},
    {IDC_AUX_SUSTAIN_TIME, IDC_MS_VALUE(IDC_AUX_SUSTAIN_TIME), AUX_SUSTAIN_TIME_OFFSET, 0, 127, 16},
    {IDC_AUX_DECAY_TIME, IDC_MS_VALUE(IDC_AUX_DECAY_TIME), AUX_DECAY_TIME_OFFSET, 0, 127, 16},
    {IDC_AUX_DECAY_LEVEL, IDC_MS_VALUE(IDC_AUX_DECAY_LEVEL), AUX_DECAY_LEVEL_OFFSET, 0, 127, 16},
    {IDC_AUX_RELEASE_TIME, IDC_MS_VALUE(IDC_AUX_RELEASE_TIME), AUX_RELEASE_TIME_OFFSET, 0, 127, 16},
    {IDC_AUX_ATTACK_LEVEL, IDC_MS_VALUE(IDC_AUX_ATTACK_LEVEL), AUX_ATTACK_LEVEL_OFFSET, -127, 127, 16},
};
#define SCROLL_ROW_COUNT (int)(sizeof scrollRows / sizeof scrollRows[0])

// The order matters: a list needs its rows before one can be selected, and a scroll bar needs its
// range before its position, since Windows holds a position within the current range.
static BOOL openPanel(HWND dialog) {
    placePanel(dialog, MS_PANEL);
    fillLists(dialog, listRows, LIST_ROW_COUNT);
    setScrollRanges(dialog, scrollRows, SCROLL_ROW_COUNT);
    showLists(dialog, listRows, LIST_ROW_COUNT);
    showScrollRows(dialog, scrollRows, SCROLL_ROW_COUNT, 0);
    return TRUE;
}

static BOOL runPanelCommand(HWND dialog, WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case IDCANCEL:
        return closePanel(dialog, MS_PANEL);
    // List contents and ranges come from fixed tables, so a refresh only shows the values again.
    case REFRESH_COMMAND:
        showLists(dialog, listRows, LIST_ROW_COUNT);
        showScrollRows(dialog, scrollRows, SCROLL_ROW_COUNT, 0);
        return TRUE;
    }
    // Other commands are offered to the two waveform lists, whose answer becomes the dialog's.
    return takeListChoice(dialog, listRows, LIST_ROW_COUNT, wParam);
}

BOOL MODSDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return openPanel(dialog);
    case WM_MOVE:
        rememberPosition(dialog, MS_PANEL);
        return FALSE;
    case WM_HSCROLL: {
        // For a scroll-bar control lParam carries its window handle, by which the row is found;
        // with no matching row the message is dropped.
        const ScrollRow* row = findScrollRow(scrollRows, SCROLL_ROW_COUNT, lParam);
        // While the thumb is dragged only the number beside the bar follows; the patch is written
        // when the thumb is released, or at a line or page step.
        if (row) handleScrollRow(dialog, wParam, *row);
        return TRUE;
    }
    case WM_COMMAND:
        return runPanelCommand(dialog, wParam);
    }
    return FALSE;
}
