// The MIDI input: its device choice, kept across runs in the settings file, and its opening and closing.
#pragma once

#include "platform.h"

extern HMIDIIN midiInHandle;  // the open input device; 0 while the input is closed
extern short midiin;          // product identifier of the chosen input device; -1: none chosen

// Opens and starts the chosen input device (asking for one when none is chosen); 0 when open, -1 otherwise.
// The callback window receives the received short messages as MM_MIM_DATA.
int openMidiInput(HWND callbackWindow);
void closeMidiInput();

// The thru of one received short message (status in the low byte) to the output.
void passMidiThru(DWORD message);

// Dialog 6: the choice of the input device.
BOOL MIDIINDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Command 7: both devices chosen again; a kind left without a device gets its previous one back.
void configureMidi(HWND staffWindow);
