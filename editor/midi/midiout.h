// The MIDI output: the device, the transmission of the working patch, program changes and notes.
#pragma once

#include "platform.h"

extern HMIDIOUT midiOutHandle;       // the open output device; 0 while the output is closed
extern short midiout;                // product identifier of the chosen output device; -1: none chosen
extern short testChannel;            // 0-based channel of presets 0 to 127 (1 is MIDI channel 2)
extern unsigned char keyVelocity;    // velocity of every note on
#define DEVICE_TABLE_SIZE 255                // rows of the choice dialog at the most
extern WORD deviceTable[DEVICE_TABLE_SIZE];  // product identifier of the device at each row of the choice dialog

// Opens the chosen output device (asking for one when none is chosen); 0 when open, -1 otherwise.
int openMidiOutput(HWND callbackWindow);
void closeMidiOutput();

// Sends the whole working patch as one system-exclusive message.
void sendPatch();
// Sends the working patch when the wire is free: while a patch is on its way the newest one waits (one
// at most) and goes as that one is done (patchTransmitted), so the synthesiser ends on the last change.
void sendPatchWhenFree();
// MM_MOM_DONE: a waiting patch goes now.
void patchTransmitted();
// Sends a 265-byte record in the working patch's place (comparing with the reference patch).
void sendRecord(const unsigned char* record);
// Puts the reference patch over the working patch and sends it, so the synthesiser's copy of the
// preset returns to its state in the bank file.
void restoreSynthesiser();
// Sends the program change and the main volume for the working patch's preset.
void sendProgram();
void noteOn(short note);
void noteOff(short note);

// The channel nibble of every message the editor sends: 9 for presets from 128, else the test channel.
int destinationChannel();
// Sends a short message (status in the low byte) on the output; ignored while the output is closed.
void sendShortMessage(DWORD message);

// The transmission buffer and its header, set up at window creation and released at shutdown.
int allocateTransmissionBuffer();
void freeTransmissionBuffer();

// Dialog 5: the choice of the output device.
BOOL MIDIOUTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
