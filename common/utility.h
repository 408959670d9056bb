// The start and clean-up steps that the lister and the uploader share: one copy at a time, the
// bank's path from the command line or the open-file dialog, the coded error box, the bank's
// memory and the exit codes.
#pragma once

#include "platform.h"

#define PATH_SIZE 256

// Exit codes of the utilities (the editor does not look at them).
#define EXIT_DONE 0          // the work is done, or the user gave up in the open-file dialog
#define EXIT_AFTER_ERROR 1   // an error message was shown
#define EXIT_ANOTHER_COPY 2  // another copy of the program runs: nothing was done

// The first step of a run: -1 when another copy runs, with one line on standard error that says so
// (caption names the program), else 0.
int refuseAnotherCopy(HINSTANCE hPrevInstance, const char* caption);

// The bank's path, the command line taken whole: 0, or -1 when it does not fit the buffer (a path
// cut short would name another file).
int takeBankPath(LPCSTR commandLine, char* bankPath);

// The open-file dialog for a bank, titled caption: 0 with the chosen path in bankPath, 1 when the user
// gave up, -1 when the dialog itself failed.
int askForBank(char* bankPath, const char* caption);

// The error beep, then the coded message in a box without owner.
void showError(const char* message, const char* caption);

// Unlocks and frees the bank's memory block.
void freeBankMemory(HGLOBAL bankMemory);
