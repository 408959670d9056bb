// The Tools and Help commands: the lister and the uploader on the selected bank, the configured
// applications with their chooser, the help and the About box.
#pragma once

#include "platform.h"

void listSelectedCbk(HWND hwnd);
void postSelectedCbk(HWND hwnd);
// Run CBK Lister (command 105) or Run Mixer (command 4).
void runApplication(HWND hwnd, UINT command);
// The open-file dialog for an application; 0 when one was picked (path then holds it), -1 otherwise.
int chooseApplication(HWND owner, char* path, LPCSTR title);
void showHelpContents(HWND hwnd);
void runAboutBox(HWND hwnd);

// Dialog 12, the About box.
BOOL ABOUTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
