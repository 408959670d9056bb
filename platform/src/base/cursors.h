// Cursors between the base, which keeps the handles, the program's current cursor and the show
// count (cursor.cpp, free of Qt), and the windowing side, which puts the shape on the screen
// (windowing/cursor_qt.cpp). A program without windows sets its busy cursor without loading the windowing side.
#pragma once

#include "platform.h"

namespace cursors {

// What a handle stands for: a stock cursor (its number, 32512 for IDC_ARROW, ...) or a resource;
// false for a handle that is not a cursor.
bool describe(HCURSOR cursor, int& stockId, const CursorResource*& resource);
HCURSOR current();  // null until the program first sets a cursor
int showCount();
// The windowing side shows cursor over the program's windows (blank while the count is negative).
void show(HCURSOR cursor);

}  // namespace cursors
