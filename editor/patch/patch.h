// The editor's two patches: the working patch that is edited and sent, the reference patch as last loaded or saved.
#pragma once

#include "common/patchrecord.h"
#include "platform.h"

extern unsigned char* workingPatch;    // 265 bytes; byte 0 is 0 while no patch is loaded
extern unsigned char* referencePatch;  // 265 bytes; undefined until the first load

// Whether a patch is loaded (the working patch starts with F0, not 0).
int patchIsLoaded();

// Writes a 14-bit value into the working patch at a parameter offset, then sends the whole patch.
void setParam(int offset, short value);
// Writes a 14-bit value into any record at a parameter offset: low 7 bits, then the next 7.
void putParam(unsigned char* record, int offset, short value);

// The change test: whether the working patch differs from the reference patch.
int patchHasChanged();

// The change prompt: with warnings on and a changed patch loaded, asks whether to save; Yes runs
// Save Patch (command 104) in the main window before the caller goes on. -1 when that save failed.
int changePrompt(HWND mainWindow);

// Puts the reference patch over the working patch and sends it, so the synthesiser's copy of the
// preset returns to its state in the bank file.
void restoreSynthesiser();
