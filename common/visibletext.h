// Patch names on their way to a terminal or a title: a control byte shown as a visible mark, so that a
// bank cannot send escape sequences to a terminal viewer or make a title unreadable. The stored name is
// never changed; only the text made from it.
#pragma once

// The mark for a control byte: the one the windowing side shows for a character the code page lacks.
#define CONTROL_SUBSTITUTE '?'

// Replaces every control byte (01 to 1F, and 7F) of text up to its 0 with CONTROL_SUBSTITUTE; the 0
// that ends a name stays its end.
void makeTextVisible(char* text);
