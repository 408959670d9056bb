// The MIDI monitor window and the Upload Gap dialog, both beyond the original's windows.
#pragma once

#include "platform.h"

extern HWND monitorHandle;      // 0 while the monitor is closed
extern short monitorOpenFlag;  // whether the monitor is reopened at start
extern short monitorPlaced;    // whether monitorPosition holds a place (from the settings or a move)
extern POINT monitorPosition;  // top-left corner of the monitor window, screen coordinates

// Opens the monitor, or closes it when it is open; the menu item carries its check mark.
void toggleMonitor(HWND mainWindow);
// The end of the editor: whether the monitor was open and where is kept for the settings, then it goes.
void closeMonitorAtShutdown();
BOOL MONITORDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the Upload Gap dialog, which writes configuration/uploadgap at once.
void runUploadGapDialog(HWND mainWindow);
BOOL UPLOADGAPDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
