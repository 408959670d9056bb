// Icon resource 2, the maker's mark in the About box: a white Z on a red disc.
#include "resources/resources.h"

// Draws the icon as text: each character of a row is one pixel, looked up by its letter in this
// palette, and the resource at the end ties both together with the size. Colours have red in the
// low byte, so 0x0000C0 is red 192 without green or blue.
static const PaletteEntry zantraPalette[] = {
    {' ', ICON_TRANSPARENT}, {'k', 0x000000}, {'w', 0xFFFFFF}, {'r', 0x0000C0},
};

// Keep each string at 32 characters, as in 12 blanks, 8 k and 12 blanks; the compiler rejects a
// 33rd row but accepts a short string.
static const char* const zantraRows[32] = {
    "                                ",
    "            kkkkkkkk            ",
    "         kkkkkkkkkkkkkk         ",
    "        kkkrrrrrrrrrrkkk        ",
    "      kkkrrrrrrrrrrrrrrkkk      ",
    "     kkkrrrrrrrrrrrrrrrrkkk     ",
    "    kkrrrrrrrrrrrrrrrrrrrrkk    ",
    "    kkrrrrrrrrrrrrrrrrrrrrkk    ",
    "   kkrrrwwwwwwwwwwwwwwwwrrrkk   ",
    "  kkrrrrwwwwwwwwwwwwwwwwrrrrkk  ",
    "  kkrrrrwwwwwwwwwwwwwwwwrrrrkk  ",
    "  krrrrrrrrrrrrrrrrrrwwwrrrrrk  ",
    " kkrrrrrrrrrrrrrrrrwwwrrrrrrrkk ",
    " kkrrrrrrrrrrrrrrrwwwrrrrrrrrkk ",
    " kkrrrrrrrrrrrrrwwwwrrrrrrrrrkk ",
    " kkrrrrrrrrrrrrwwwrrrrrrrrrrrkk ",
    " kkrrrrrrrrrrrwwwrrrrrrrrrrrrkk ",
    " kkrrrrrrrrrwwwwrrrrrrrrrrrrrkk ",
    " kkrrrrrrrrwwwrrrrrrrrrrrrrrrkk ",
    " kkrrrrrrrwwwrrrrrrrrrrrrrrrrkk ",
    "  krrrrrwwwrrrrrrrrrrrrrrrrrrk  ",
    "  kkrrrrwwwwwwwwwwwwwwwwrrrrkk  ",
    "  kkrrrrwwwwwwwwwwwwwwwwrrrrkk  ",
    "   kkrrrwwwwwwwwwwwwwwwwrrrkk   ",
    "    kkrrrrrrrrrrrrrrrrrrrrkk    ",
    "    kkrrrrrrrrrrrrrrrrrrrrkk    ",
    "     kkkrrrrrrrrrrrrrrrrkkk     ",
    "      kkkrrrrrrrrrrrrrrkkk      ",
    "        kkkrrrrrrrrrrkkk        ",
    "         kkkkkkkkkkkkkk         ",
    "            kkkkkkkk            ",
    "                                ",
};

// The two 32s must match the drawing, while the palette's count follows its array.
const IconResource zantraIcon = {MAKEINTRESOURCE(IDI_ZANTRA), 32, 32, zantraPalette,
                                 (int)(sizeof zantraPalette / sizeof zantraPalette[0]), zantraRows};
