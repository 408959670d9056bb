// Beyond the original: hardware controllers mapped to parameters, MIDI ports that come back, and the
// session manager. The state of all three, and the calls the shell and the gadgets make into them.
#pragma once

#include "platform.h"

// --- Ports that come back ---
// The port of the open output or input went away (MM_MOM_GONE, MM_MIM_GONE on the Staff gadget): said once
// a loss, while the editor goes on without it.
void midiPortGone(int output);
// It is back under the same handle: the output gets the working patch, so the synthesiser matches the screen.
void midiPortBack(int output);

// --- Session manager ---
// With NSM_URL set: announces Korvan to the session manager and waits for it to open the session; true
// when a session is open, its folder then holds the settings file (settingsFile) and the bank's reference.
// Without NSM_URL nothing happens.
int startSession();
// After the main window is made: opens the session's bank and patch, if it has one, and starts listening
// to the manager. False when the session names no bank (the command line or Select CBK File then serves).
int openSessionBank(HWND mainWindow);
// WM_TIMER with SESSION_TIMER on the main window: the manager's messages, and dirty or clean as it changes.
#define SESSION_TIMER 27
void pollSession();

// --- Controllers mapped to parameters ---
// One controller (its 0-based channel and number) sets one parameter (its parameter offset).
#define MAPPING_COUNT 64
struct ControllerMapping {
    BYTE channel;
    BYTE controller;
    short offset;
};
extern ControllerMapping controllerMappings[MAPPING_COUNT];
extern int mappingCount;
// The parameter of the panel control used last (-1 before any), and whether Learn waits for a controller.
extern int lastPanelParameter;
extern int learning;

// Section "controllers" of the settings file: the mappings, read at start and written at every change.
void loadControllerMappings();
void saveControllerMappings();
// The edit listener's word of an edit from a panel (a parameter offset or a step code).
void noteParameterEdit(int what);
// Command 220: arms learning for the parameter of the panel control used last, or disarms it.
void learnController(HWND mainWindow);
// A received short message: true when it was a mapped controller (the parameter set, nothing passed on)
// or the controller that learning waited for (now mapped).
int takeControllerMessage(DWORD message);
// A mapping's line for the mappings window: "CC 74  Channel 1  Source 1 Volume".
void describeMapping(const ControllerMapping* mapping, char* text);
void removeMapping(int index);

// Dialog 25: the mappings listed, one removed at a time.
BOOL MAPPINGSDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
