// The editor's message boxes: every one is captioned with the program title.
#pragma once

#include "platform.h"

// Error beep and a box with the hand icon.
void errorBox(HWND owner, LPCSTR text);
// Question beep and a Yes/No box with the question icon; true for Yes.
int questionBox(HWND owner, LPCSTR text);
