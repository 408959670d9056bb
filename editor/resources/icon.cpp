// Icon resource 1: a sine wave over piano keys on a blue card.
#include "resources/resources.h"

// Draws an icon as text: each character of a row is one pixel, and this palette gives the
// character its colour. The resource at the end joins rows, palette and size. Blue is the high
// byte of a colour, so 0x800000 is dark blue; a character used in the rows needs an entry here.
static const PaletteEntry iconPalette[] = {
    {' ', ICON_TRANSPARENT}, {'k', 0x000000}, {'w', 0xFFFFFF}, {'b', 0x800000},
};

// Each row must be 32 characters long. With a string too few the array would still compile, its
// last pointer null.
static const char* const iconRows[32] = {
    "                                ",
    "                                ",
    " kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk ",
    " kbbbbbbbbbbbbbbbbbbbbbbbbbbbbk ",
    " kbbbbbbbbbbbbbbbbbbbbbbbbbbbbk ",
    " kbbbbwwwbbbbbbbbbbbbbbwwwbbbbk ",
    " kbbbbwwwwbbbbbbbbbbbbwwwwbbbbk ",
    " kbbbwbbbwbbbbbbbbbbbbwbbbwbbbk ",
    " kbbwwbbbbwbbbbbbbbbbwbbbbwwbbk ",
    " kbbwbbbbbwwbbbbbbbbwwbbbbbwbbk ",
    " kbwbbbbbbbwbbbbbbbbwbbbbbbbwbk ",
    " kbwbbbbbbbbwbbbbbbwbbbbbbbbwbk ",
    " kbbbbbbbbbbwbbbbbbwbbbbbbbbbbk ",
    " kbbbbbbbbbbbwbbbbwbbbbbbbbbbbk ",
    " kbbbbbbbbbbbwwbbwwbbbbbbbbbbbk ",
    " kbbbbbbbbbbbbwwwwbbbbbbbbbbbbk ",
    " kbbbbbbbbbbbbbwwbbbbbbbbbbbbbk ",
    " kbbbbbbbbbbbbbbbbbbbbbbbbbbbbk ",
    " kbbbbbbbbbbbbbbbbbbbbbbbbbbbbk ",
    " kbkwwkkkwkkkwwkwwkkkwkkkwkkkbk ",
    " kbkwwkkkwkkkwwkwwkkkwkkkwkkkbk ",
    " kbkwwkkkwkkkwwkwwkkkwkkkwkkkbk ",
    " kbkwwkkkwkkkwwkwwkkkwkkkwkkkbk ",
    " kbkwwkkkwkkkwwkwwkkkwkkkwkkkbk ",
    " kbkwwwkwwwkwwwkwwwkwwwkwwwkwbk ",
    " kbkwwwkwwwkwwwkwwwkwwwkwwwkwbk ",
    " kbkwwwkwwwkwwwkwwwkwwwkwwwkwbk ",
    " kbkwwwkwwwkwwwkwwwkwwwkwwwkwbk ",
    " kbbbbbbbbbbbbbbbbbbbbbbbbbbbbk ",
    " kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk ",
    "                                ",
    "                                ",
};

// The palette's count is computed, but 32, 32 must be kept equal to the drawing by hand.
const IconResource korvanIcon = {MAKEINTRESOURCE(IDI_KORVAN), 32, 32, iconPalette,
                                 (int)(sizeof iconPalette / sizeof iconPalette[0]), iconRows};
