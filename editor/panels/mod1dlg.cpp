// MOD1DLG, dialog 8 "Primary Modulations": six routes, each a note-on source, an effect and a depth.
#include "panels/panel.h"

#include "patch/catalogue.h"
#include "resources/resources.h"
#include "shell/state.h"

#define SOURCE_LIST(k) {IDC_PRIMARY_SOURCE(k), PRIMARY_SOURCE_OFFSET(k), NoteOnSourceTable, NOTE_ON_SOURCE_COUNT}
#define EFFECT_LIST(k) {IDC_PRIMARY_EFFECT(k), PRIMARY_EFFECT_OFFSET(k), ModDestinationTable, MOD_DESTINATION_COUNT}
#define DEPTH_ROW(k) {IDC_PRIMARY_DEPTH(k), IDC_PRIMARY_DEPTH_VALUE(k), PRIMARY_DEPTH_OFFSET(k), -127, 127, 16}

// The six source lists first, then the six effect lists: the order in which they are filled.
static const ListRow listRows[] = {
    SOURCE_LIST(1), SOURCE_LIST(2), SOURCE_LIST(3), SOURCE_LIST(4), SOURCE_LIST(5), SOURCE_LIST(6),
    EFFECT_LIST(1), EFFECT_LIST(2), EFFECT_LIST(3), EFFECT_LIST(4), EFFECT_LIST(5), EFFECT_LIST(6),
};
#define LIST_ROW_COUNT (int)(sizeof listRows / sizeof listRows[0])

static const ScrollRow barRows[] = {DEPTH_ROW(1), DEPTH_ROW(2), DEPTH_ROW(3),
                                    DEPTH_ROW(4), DEPTH_ROW(5), DEPTH_ROW(6)};
#define SCROLL_ROW_COUNT (int)(sizeof barRows / sizeof barRows[0])

static const PanelRows rows = {listRows, LIST_ROW_COUNT, barRows, SCROLL_ROW_COUNT};

BOOL MOD1DLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runRowPanel(dialog, message, wParam, lParam, MOD1_PANEL, rows);
}
