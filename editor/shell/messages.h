// The editor's message boxes, every one captioned with the program title, and the change prompt.
#pragma once

#include "platform.h"

// Error beep and a box with the hand icon.
void errorBox(HWND owner, LPCSTR text);
// Question beep and a Yes/No box with the question icon; true for Yes.
int questionBox(HWND owner, LPCSTR text);

// The change prompt: with warnings on and a changed patch loaded, asks whether to save; Yes runs
// Save Patch (command 104) in the main window before the caller goes on. -1 when that save failed.
int changePrompt(HWND mainWindow);
