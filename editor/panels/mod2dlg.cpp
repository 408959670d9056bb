// MOD2DLG, dialog 7 "Secondary Modulations": eight routes, each a real-time source and an effect.
#include "panels/panel.h"

#include "patch/catalogue.h"
#include "resources/resources.h"
#include "shell/state.h"

#define SOURCE_LIST(k) {IDC_SECONDARY_SOURCE(k), SECONDARY_SOURCE_OFFSET(k), RealtimeSourceTable, REALTIME_SOURCE_COUNT}
#define EFFECT_LIST(k) {IDC_SECONDARY_EFFECT(k), SECONDARY_EFFECT_OFFSET(k), ModDestinationTable, MOD_DESTINATION_COUNT}

// The eight source lists first, then the eight effect lists: the order in which they are filled.
static const ListRow listRows[] = {
    SOURCE_LIST(1), SOURCE_LIST(2), SOURCE_LIST(3), SOURCE_LIST(4),
    SOURCE_LIST(5), SOURCE_LIST(6), SOURCE_LIST(7), SOURCE_LIST(8),
    EFFECT_LIST(1), EFFECT_LIST(2), EFFECT_LIST(3), EFFECT_LIST(4),
    EFFECT_LIST(5), EFFECT_LIST(6), EFFECT_LIST(7), EFFECT_LIST(8),
};
#define LIST_ROW_COUNT (int)(sizeof listRows / sizeof listRows[0])

static const PanelRows rows = {listRows, LIST_ROW_COUNT, 0, 0};

BOOL MOD2DLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runRowPanel(dialog, message, wParam, lParam, MOD2_PANEL, rows);
}
