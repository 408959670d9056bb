// The Edit menu: undo and redo through the edit history, comparing with the bank's version of the
// patch, and copying one sampled source over the other.
#pragma once

#include "platform.h"

// The working patch's edit listener, set when the main window is made: an edit, already in the
// history, ends comparing, the menu follows, and the patch is sent (which brings the working patch
// back to the synthesiser after comparing).
void noteEdit(int what);
// A new patch in the working patch (a load): an empty history, comparing over.
void startEditing();

// Commands of the Edit menu.
void undoEdit(HWND hwnd);
void redoEdit(HWND hwnd);
void toggleCompare(HWND hwnd);
void copySource(HWND hwnd);
// After a save that replaced the bank's version: comparing with the old one ends, the working patch is sent.
void endCompareAfterSave();
// Comparing ends with the main window's caption back; nothing is sent.
void endCompare();

// The items' texts, grayed states and the check mark of Compare, from the history and the patch.
void updateEditMenu();
