// The main window's side of the panels and gadgets: opening and closing, showing and hiding, check marks.
#pragma once

#include "platform.h"

// Makes and frees the six panel procedure instances, in panel order.
void makePanelProcedures();
void freePanelProcedures();

// A panel command: closes the open panel, or opens the closed one; either way its button redraws.
void togglePanel(HWND hwnd, int panel);
// A gadget command: hides the visible gadget, or shows the hidden one, with its check mark.
void toggleGadget(HWND hwnd, int gadget);

// The panel and gadget of a command number, or -1.
int panelOfCommand(UINT command);
int gadgetOfCommand(UINT command);

// Where a panel opens when its remembered position cannot be reached.
extern const POINT defaultPanelPosition[];
