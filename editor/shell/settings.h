// The settings file korvan.ini: read once at start-up, written at shutdown.
#pragma once

#include "platform.h"

// Reads every key into the editor's variables; the show state, changed by the icon and max entries.
int loadSettings(int showState);
// Writes options/savesettings and, while it is on, the other keys.
void saveSettings(HWND mainWindow);
// Reads configuration/key into an application path, the path itself as the default; a stored path that
// does not fit the buffer is not taken.
void readPath(LPCSTR key, char* path);
