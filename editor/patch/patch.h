// The editor's two patches: the working patch that is edited and sent, the reference patch as last loaded or saved.
#pragma once

#include "common/patchrecord.h"

extern unsigned char* workingPatch;    // 265 bytes; byte 0 is 0 while no patch is loaded
extern unsigned char* referencePatch;  // 265 bytes; undefined until the first load

// Whether a patch is loaded (the working patch starts with F0, not 0).
int patchIsLoaded();

// What hears of every edit of the working patch, once its step is in the edit history: the shell sets
// itself at start and sends the patch from there. Without one an edit is only written and recorded.
typedef void (*EditListener)(int what);
void setEditListener(EditListener listener);

// An edit written into the working patch: recorded as the step `what` (a parameter offset or a STEP_
// code of history.h), then the listener is told.
void patchEdited(int what);

// Writes a 14-bit value into the working patch at a parameter offset, as one edit.
void setParam(int offset, short value);
// Writes a 14-bit value into any record at a parameter offset: low 7 bits, then the next 7.
void putParam(unsigned char* record, int offset, short value);

// The change test: whether the working patch differs from the reference patch.
int patchHasChanged();
