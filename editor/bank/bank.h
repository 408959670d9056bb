// Bank files: the index of the open bank and of a scan, the three paths, opening, choosing and saving a patch.
#pragma once

#include "common/patchrecord.h"
#include "platform.h"

#define PATH_SIZE 256           // every path buffer: 255 characters and a 0
#define DISPLAY_ENTRY_SIZE 14   // a space, the 12 name characters, a 0
#define CANCELLED_INDEX 255     // the chosen index of a cancelled patch selection

// The index of a bank: its last index, a display entry and an 8-bit preset number per record.
struct PatchIndex {
    short lastIndex;
    char names[MAX_PATCHES][DISPLAY_ENTRY_SIZE];
    unsigned char presetNumbers[MAX_PATCHES];
};
extern PatchIndex bankIndex;   // the open bank's, copied from the scan index when a patch is loaded
extern PatchIndex scanIndex;   // filled by every scan, shown by the patch selection dialog

extern char selectedCbkPath[PATH_SIZE];  // the file last chosen in Select CBK File, or the command line
extern char openBankPath[PATH_SIZE];     // the bank the working patch came from
extern char bankDirectory[PATH_SIZE];    // the directory of the selected CBK path; empty until a file is chosen

extern short chosenIndex;          // the patch chosen in the selection dialog, or 255
// A preset number chosen before the scan (a session's patch): the scan loads the bank's record with it
// without the selection dialog, and shows the dialog when the bank has none. -1: the dialog chooses.
extern short presetChosenBefore;
extern short loadedIndex;          // the working patch's position in the open bank
extern short rememberedSelection;  // highlighted first when Load Patch opens the dialog
extern short base;                 // 0 or 1, added wherever a preset number is shown

// Which dialog procedure the scan runs, and whether a load updates the open bank path.
enum { SELECT_CBK_VARIANT, LOAD_PATCH_VARIANT };

// The path without its file name and the separator before it: "/" for a file in the root, "" for
// a bare file name.
void directoryOf(const char* path, char* directory);

// KORVAN.TMP in the directory of the real file at bankPath (links resolved), so that the final replace
// stays inside one directory; -1 when the name does not fit.
int buildTemporaryName(const char* bankPath, char* name);

void selectCbkFile(HWND mainWindow);   // command 103
void loadPatch(HWND mainWindow);       // command 106
void scanBank(HWND mainWindow, const char* path, int variant);
// Command 104: the working patch into its bank; 0 when the bank holds it (the reference patch is then
// the working patch), -1 after a failure, which has shown its message.
int savePatch(HWND mainWindow);
// The recovery copy of an unsaved working patch (recovery.cpp), kept when the session ends without
// asking. find: the copy kept for a bank and its position, 0, or -1 when there is none.
void keepRecoveryCopy();
int findRecoveredPatch(const char* bankPath, unsigned char* patch, short* index);
void dropRecoveredPatch(const char* bankPath);
// Every open panel re-reads the working patch and both graphs redraw from it.
void refreshPanelsAndGraphs();

// Dialog 3: SELSOUNDDLG highlights the first patch, SELSOUN2DLG the remembered selection.
BOOL SELSOUNDDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SELSOUN2DLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
