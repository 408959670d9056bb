// The MIDI monitor window and the Upload Gap dialog, both beyond the original's windows.
#pragma once

#include "platform.h"

extern HWND monitorHandle;  // 0 while the monitor is closed

// Opens the monitor, or closes it when it is open; the menu item carries its check mark.
void toggleMonitor(HWND mainWindow);
BOOL MONITORDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the Upload Gap dialog, which writes configuration/uploadgap at once.
void runUploadGapDialog(HWND mainWindow);
BOOL UPLOADGAPDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
