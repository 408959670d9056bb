// The librarian's program-wide state.
#include "library/library.h"

// The state that loading, saving and undo share; an empty path marks a bank slot as holding no
// bank.
LibraryBank libraryBank[LIBRARY_BANKS];
LibraryFile libraryFile[LIBRARY_BANKS];

HWND bankWindow;
short bankWindowOpenFlag;
const POINT defaultBankWindowPosition = {180, 90};
POINT bankWindowPosition = {180, 90};
// NO_SLOT makes saving into a changed bank append the sound.
short loadedSlot = NO_SLOT;
short activeList = OPEN_BANK;
short copiedBank = OPEN_BANK;
short copiedSlot = NO_SLOT;
char findText[FIND_SIZE];
char otherBankPath[PATH_SIZE];

short rowCount[LIBRARY_BANKS];
short rowSlot[LIBRARY_BANKS][MAX_PATCHES + 1];
