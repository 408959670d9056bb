// Drawing helpers shared by the main window and the gadgets; each restores what it selects and deletes
// what it creates.
#pragma once

#include "platform.h"

// Flag bits of drawEtchedLine.
#define ETCHED_GROOVE 1    // shadow line first, highlight below or right of it; clear: a ridge
#define ETCHED_VERTICAL 4  // clear: horizontal

// Flag bits of drawFrame3D.
#define FRAME_SUNKEN 1     // the light and dark pens swapped
#define FRAME_ETCHED 16    // two offset rectangles; clear: a bevel

// Copies the whole bitmap to (x, y); the bitmap stays the caller's.
void drawBitmap(HDC dc, HBITMAP bitmap, short x, short y);
// A two-pixel line of length pixels from (x, y), one row in each of the button shadow and highlight colours.
void drawEtchedLine(HDC dc, short x, short y, short length, WORD flags);
// A frame around the rectangle in the button shadow and highlight colours.
void drawFrame3D(HDC dc, const RECT* rect, WORD flags);
