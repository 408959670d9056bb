// The MIDI input's device choice; the input stays closed until its device is opened here.
#include "midi/midiin.h"

short midiin = -1;

int openMidiInput(HWND) { return -1; }

void closeMidiInput() {}
