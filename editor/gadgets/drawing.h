// Drawing helpers shared by the main window and the gadgets.
#pragma once

#include "platform.h"

// Flag bits of drawEtchedLine.
#define ETCHED_GROOVE 1    // shadow line first, highlight below or right of it; clear: a ridge
#define ETCHED_VERTICAL 4  // clear: horizontal

// A two-pixel line of length pixels from (x, y), one row in each of the button shadow and highlight colours.
void drawEtchedLine(HDC dc, short x, short y, short length, WORD flags);
