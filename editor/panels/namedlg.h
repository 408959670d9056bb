// The Patch Name dialog (dialog 11), run modally by the main window's Name command.
#pragma once

#include "platform.h"

BOOL NAMEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The working patch's name into BankIndex's entry, the Links and Ranges panel and the caption (after an
// undo or redo that changed it).
void showPatchName();
