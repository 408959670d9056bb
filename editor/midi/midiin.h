// The MIDI input's device choice, kept across runs in the settings file.
#pragma once

#include "platform.h"

extern short midiin;  // product identifier of the chosen input device; -1: none chosen

// Opens and starts the chosen input device with its notifications to callbackWindow; 0 when open, -1 otherwise.
int openMidiInput(HWND callbackWindow);
void closeMidiInput();
