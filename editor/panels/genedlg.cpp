// GENEDLG, dialog 10 "General settings": the controllers' intensities, damper, scale, velocity curve and bend range.
#include "panels/panel.h"

#include "patch/catalogue.h"
#include "resources/resources.h"
#include "shell/state.h"

// Ties the controls of the general settings to their places in the patch and leaves the work to
// the shared row panel. One table covers the lists, the other the scroll bars; GENEDLG passes both
// with every message to runRowPanel and keeps no state itself.
static const ListRow listRows[] = {
    {IDC_DAMPER_PEDAL, DAMPER_PEDAL_OFFSET, DamperModeTable, DAMPER_MODE_COUNT},
    {IDC_SCALE_TYPE, SCALE_TYPE_OFFSET, ScaleTypeTable, SCALE_TYPE_COUNT},
    {IDC_VELOCITY_CURVE, VELOCITY_CURVE_OFFSET, VelocityCurveTable, VELOCITY_CURVE_COUNT},
    {IDC_PITCH_BEND, PITCH_BEND_RANGE_OFFSET, BendRangeTable, BEND_RANGE_COUNT},
};
#define LIST_ROW_COUNT (int)(sizeof listRows / sizeof listRows[0])

// The last numbers are minimum, maximum and page. A page down from 120 first drops to 111, then
// lands on 127.
static const ScrollRow barRows[] = {
    {IDC_MOD_WHEEL_UP, IDC_GENERAL_VALUE(IDC_MOD_WHEEL_UP), MOD_WHEEL_UP_OFFSET, -127, 127, 16},
    {IDC_MOD_WHEEL_DOWN, IDC_GENERAL_VALUE(IDC_MOD_WHEEL_DOWN), MOD_WHEEL_DOWN_OFFSET, -127, 127, 16},
    {IDC_AFTER_TOUCH, IDC_GENERAL_VALUE(IDC_AFTER_TOUCH), AFTER_TOUCH_OFFSET, -127, 127, 16},
};
#define SCROLL_ROW_COUNT (int)(sizeof barRows / sizeof barRows[0])

static const PanelRows rows = {listRows, LIST_ROW_COUNT, barRows, SCROLL_ROW_COUNT};

BOOL GENEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runRowPanel(dialog, message, wParam, lParam, GENERAL_PANEL, rows);
}
