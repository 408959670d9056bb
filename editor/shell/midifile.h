// MIDI file playback through the sequencer: the file's choice, the play, its animation and its end.
#pragma once

#include "platform.h"

#define MIDI_PATH_SIZE 256
// The full path of the MIDI file that Play MIDI File plays; empty while none is chosen.
extern char chosenMidiFile[MIDI_PATH_SIZE];

void selectMidiFile(HWND hwnd);
// Starts the chosen file, or stops it while it plays.
void playMidiFile(HWND hwnd);
// While a file plays: stops it and answers 1 (its end arrives as MM_MCINOTIFY); otherwise 0.
int stopMidiFile();
// WM_TIMER: the next frame of the playing animation.
void advanceAnimation();
// MM_MCINOTIFY: the devices back, the patch's program and the patch itself sent again.
void endPlayback(HWND hwnd);
