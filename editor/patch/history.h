// The edit history of the working patch: every change is one step that undo takes back and redo repeats.
#pragma once

// At the most this many steps are kept; the oldest step goes first.
#define HISTORY_STEPS 10000

// What a step changed, besides a parameter offset (7 to 263).
#define STEP_RENAME 1000
#define STEP_COPY_SOURCE_1 1001   // Source 1 copied over Source 2
#define STEP_COPY_SOURCE_2 1002   // Source 2 copied over Source 1
#define STEP_MUTATE 1003          // the Sound menu's steps
#define STEP_BLEND 1004
#define STEP_KEEP_VARIANT 1005
#define STEP_BACK_ROUND 1006

// The patches after each step, allocated at window creation; 0 when allocated, -1 without memory.
int allocateHistory();
void freeHistory();

// An empty history from the working patch as it stands (a load).
void startHistory();
// Takes the working patch as the step `what`, dropping the steps that redo would repeat; a patch
// unchanged since the last step adds nothing. Nothing is kept while no history was started.
void recordStep(int what);
// As recordStep, but when the last step is one of the same `what` with nothing to redo (a knob still
// turning), the working patch replaces that step's patch instead of adding a step.
void recordMergedStep(int what);

// What the step that undo or redo would take changed, or -1 when there is none.
int undoableStep();
int redoableStep();
// Puts the patch before or after that step into the working patch (nothing is sent); -1 when none.
int undoStep();
int redoStep();

// The step's name for the Edit menu ("Source 1 Volume", "Patch Name"), at most 63 characters.
void stepName(int what, char* text);
