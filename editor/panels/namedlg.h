// The Patch Name dialog (dialog 11), run modally by the main window's Name command.
#pragma once

#include "platform.h"

BOOL NAMEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
