// The librarian: the bank window's program-wide state, its banks in memory and their operations.
#pragma once

#include "bank/bank.h"
#include "platform.h"

// The window's two lists: the open bank (the one the working patch came from) and another bank.
enum { OPEN_BANK, OTHER_BANK, LIBRARY_BANKS };

// A row's marks besides the loaded one.
#define MARK_CHANGED 1    // changed in the window and not yet saved
#define MARK_DUPLICATE 2  // its sound equals another record's (Mark Duplicates)

#define FIND_SIZE 32         // the find field's text
#define LIBRARY_STEPS 32     // changes the window's history keeps
#define NO_SLOT (-1)

// A bank as the window holds it: every record whole, in file order. A slot's preset number (bytes 5
// and 6) belongs to the slot: moving a sound moves every other byte and leaves the number.
struct LibraryBank {
    char path[PATH_SIZE];  // "" while the list shows no bank
    short count;
    unsigned char records[MAX_PATCHES][PATCH_SIZE];
    unsigned char marks[MAX_PATCHES];
};
extern LibraryBank libraryBank[LIBRARY_BANKS];
// Each bank as its file holds it (last read or saved): a slot differing from it is marked changed.
struct LibraryFile {
    short count;
    unsigned char records[MAX_PATCHES][PATCH_SIZE];
};
extern LibraryFile libraryFile[LIBRARY_BANKS];

extern HWND bankWindow;              // 0 while the window is closed
extern short bankWindowOpenFlag;     // whether the window is reopened at start
extern POINT bankWindowPosition;     // its top-left corner, screen coordinates
extern const POINT defaultBankWindowPosition;
extern short loadedSlot;             // the open bank's slot holding the working patch's sound, or NO_SLOT
extern short activeList;             // the list the commands act on
extern short copiedBank, copiedSlot; // the sound Copy took, or NO_SLOT
extern char findText[FIND_SIZE];
extern char otherBankPath[PATH_SIZE];  // the other list's bank, shown again when the window opens

// Rows shown in each list: the slots that match the find text, in slot order, then one row for
// "after the last" (slot = count).
extern short rowCount[LIBRARY_BANKS];
extern short rowSlot[LIBRARY_BANKS][MAX_PATCHES + 1];

// The bank's operations (librarybank.cpp). Each returns 0, or -1 when it cannot be done.
int readLibraryBank(int bank, const char* path, HWND owner);  // with the scan's messages
int nextFreePreset(int bank);                 // the lowest preset number no record has (8-bit key)
void putSound(int bank, int slot, const unsigned char* record);  // every byte but the preset number
int appendSound(int bank, const unsigned char* record);          // with the next free preset number
int moveSound(int bank, int from, int to);    // the sounds between shift by one
int swapSounds(int bankA, int slotA, int bankB, int slotB);
int removeSound(int bank, int slot);          // the sounds after it move up; the last slot goes
void markDuplicates();
int soundsEqual(const unsigned char* a, const unsigned char* b);  // all but the name and the number
int bankIsChanged(int bank);
void updateChangedMarks(int bank);           // against the file's copy
void takeFileCopy(int bank);                 // the bank as it now stands is its file's
void noteLoadedSlotMoved();                   // the working patch takes its slot's preset number
int matchesFind(int bank, int slot);
void sampleNameOf(const unsigned char* record, int source, char* name);

// The window's history (libraryhistory.cpp): a copy of both banks before each change.
int allocateLibraryHistory();
void freeLibraryHistory();
void recordLibraryStep();
int undoLibraryStep();   // -1 when there is nothing to take back
int libraryStepCount();

// Files (libraryfiles.cpp).
int saveLibraryBank(HWND owner, int bank);             // the safe replace of Save Patch
int exportSound(HWND owner, int bank, int slot);
int importSounds(HWND owner, int bank, int slot);
int saveSysexAsBank(HWND owner);
int readSysexFile(HWND owner, const char* path, unsigned char* records, int* count);

// The window (bankwnd.cpp) and the commands of the Librarian menu.
void toggleBankWindow(HWND mainWindow);
void runLibraryCommand(HWND mainWindow, UINT command);
BOOL BANKWND(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Accelerators of the window while it is active; false when the message is not one of them.
int translateLibraryKey(LPMSG msg);
// Whether the window shows the bank the working patch came from.
int libraryHoldsOpenBank();
// Save Patch while the window holds the open bank: the working patch into its slot, then the bank
// saved whole. 0 when saved, -1 after a failure, which has shown its message.
int saveLibraryPatch(HWND mainWindow);
// After a load through the scan: the window follows the newly open bank.
void followLoadedPatch(HWND mainWindow);
// Asked before the window closes or the editor ends: Yes saves each changed bank. -1 when a save failed.
int libraryChangePrompt(HWND owner);
void refreshBankLists();
int selectedSlot(int bank);          // the slot of a list's selected row (count: after the last), or NO_SLOT
void selectSlot(int bank, int slot);
void findLoadedSlot();               // the loaded patch's slot in the open bank's list
void closeLibraryAtExit(HWND mainWindow);
int libraryWasUsed();                // whether the window's settings are to be written
// A sound dropped, or copied by command, from one list's slot onto a slot (count: after the last).
void dropSound(int fromBank, int slot, int toBank, int target);
// Loads a slot of the open bank's list as Load Patch loads a record, after the change prompt.
void loadLibrarySlot(HWND mainWindow, int slot);
