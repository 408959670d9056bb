// MAINWND, the main window's procedure, and the command table it routes WM_COMMAND through.
#pragma once

#include "platform.h"

LRESULT MAINWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Carries out command number command of the main window; other numbers are ignored.
void runCommand(HWND hwnd, UINT command);

// The main window's Close, Alt+F4 and Exit: the change prompt, then the window goes, unless a save
// the user asked for failed (the editor then stays with the patch).
void closeMainWindow(HWND hwnd);
