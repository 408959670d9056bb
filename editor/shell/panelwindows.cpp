// Opening and closing the panels, showing and hiding the gadgets, and where a panel may open.
#include "shell/panelwindows.h"

#include "panels/panel.h"
#include "resources/resources.h"
#include "shell/state.h"

// The panels' dialog templates and procedures, in panel order.
static const int panelDialog[PANEL_COUNT] = {IDD_LINKS_RANGES,        IDD_SAMPLED_SOURCES,       IDD_MODULATION_SOURCES,
                                             IDD_PRIMARY_MODULATIONS, IDD_SECONDARY_MODULATIONS, IDD_GENERAL_SETTINGS};
// Entry n must belong to the template in entry n of panelDialog, because togglePanel picks both
// with the same index.
static const DLGPROC panelDialogProcedure[PANEL_COUNT] = {NSVBDLG, OK12DLG, MODSDLG, MOD1DLG, MOD2DLG, GENEDLG};

const POINT defaultPanelPosition[PANEL_COUNT] = {{110, 110}, {120, 120}, {130, 130},
                                                 {140, 140}, {150, 150}, {160, 160}};

// Has to run before togglePanel opens a panel, since CreateDialog is given the instance stored
// here.
void makePanelProcedures() {
    for (int panel = 0; panel < PANEL_COUNT; ++panel)
        panelProcedure[panel] = MakeProcInstance(panelDialogProcedure[panel], instanceHandle);
}

// Call it once the panels are destroyed: an open dialog still runs through its instance.
void freePanelProcedures() {
    for (int panel = 0; panel < PANEL_COUNT; ++panel) {
        FreeProcInstance(panelProcedure[panel]);
        panelProcedure[panel] = 0;
    }
}

// A non-zero panelHandle is what counts as open here; panelOpenFlag is neither read nor changed.
void togglePanel(HWND hwnd, int panel) {
    HMENU menu = GetMenu(hwnd);
    if (panelHandle[panel]) {
        RECT frame;
        // The frame must be read before DestroyWindow, after which the handle is no longer valid;
        // the corner is in screen coordinates.
        GetWindowRect(panelHandle[panel], &frame);
        rememberedPosition[panel].x = frame.left;
        rememberedPosition[panel].y = frame.top;
        DestroyWindow(panelHandle[panel]);
        panelHandle[panel] = 0;
        CheckMenuItem(menu, panelCommand[panel], MF_BYCOMMAND | MF_UNCHECKED);
    } else {
        // If creation fails the handle stays 0, so the item remains unchecked and the next command
        // tries again.
        panelHandle[panel] =
            CreateDialog(instanceHandle, MAKEINTRESOURCE(panelDialog[panel]), hwnd, panelProcedure[panel]);
        if (panelHandle[panel])
            CheckMenuItem(menu, panelCommand[panel], MF_BYCOMMAND | MF_CHECKED);
        else
            MessageBeep(MB_ICONHAND);
    }
    invalidatePanelButton(panel);
}

// Unlike a panel, a gadget's window is only hidden, so its handle stays valid and the flag alone
// tells which way to switch.
void toggleGadget(HWND hwnd, int gadget) {
    HMENU menu = GetMenu(hwnd);
    if (gadgetOpenFlag[gadget]) {
        ShowWindow(gadgetHandle[gadget], SW_HIDE);
        CheckMenuItem(menu, gadgetTable[gadget].command, MF_BYCOMMAND | MF_UNCHECKED);
    } else {
        ShowWindow(gadgetHandle[gadget], SW_SHOWNORMAL);
        CheckMenuItem(menu, gadgetTable[gadget].command, MF_BYCOMMAND | MF_CHECKED);
    }
    // Any non-zero flag counts as visible: a 2 read from the settings file becomes 0 here, not 3.
    gadgetOpenFlag[gadget] = gadgetOpenFlag[gadget] ? 0 : 1;
}

// 0 is a valid panel, so callers must compare the result with -1 rather than test it for truth.
int panelOfCommand(UINT command) {
    for (int panel = 0; panel < PANEL_COUNT; ++panel)
        if (panelCommand[panel] == (int)command) return panel;
    return -1;
}

int gadgetOfCommand(UINT command) {
    for (int gadget = 0; gadget < GADGET_COUNT; ++gadget)
        if (gadgetTable[gadget].command == (int)command) return gadget;
    return -1;
}
