// The editor shell's program-wide state: the instance, the main window, the options, the panels and gadgets.
#pragma once

#include "platform.h"

#define PROGRAM_TITLE "Zantra Korvan"
#define MAIN_CLASS "ZantraKorvan"
// The settings file: korvan.ini in the Windows directory, or in a session manager's folder for the session.
#define SETTINGS_FILE_SIZE 256
extern char settingsFile[SETTINGS_FILE_SIZE];
#define SETTINGS_FILE settingsFile

extern HINSTANCE instanceHandle;
extern HWND mainWindow;

// Options of the Options menu; any value but 0 counts as on.
extern short testmove;
extern short warnings;
extern short savesettings;

// The stored main window rectangle x1, y1 to x2, y2 (screen coordinates).
extern RECT windowRect;

// The command lines of Run CBK Lister and Run Mixer.
#define APPLICATION_PATH_SIZE 256
extern char listerPath[APPLICATION_PATH_SIZE];
extern char mixerPath[APPLICATION_PATH_SIZE];

// The three frames of the MIDI-file playing animation (cursor resources 4, 5 and 6).
extern HCURSOR animationCursor[3];

// The panels, in panel order.
enum { LINKS_PANEL, SS_PANEL, MS_PANEL, MOD1_PANEL, MOD2_PANEL, GENERAL_PANEL, PANEL_COUNT };
extern const int panelCommand[PANEL_COUNT];   // the panels' items in the Parameters menu
extern HWND panelHandle[PANEL_COUNT];         // 0 while the panel is closed
extern short panelOpenFlag[PANEL_COUNT];      // whether the panel is reopened at start
extern POINT rememberedPosition[PANEL_COUNT]; // top-left corner of the panel window, screen coordinates
extern DLGPROC panelProcedure[PANEL_COUNT];   // the panels' procedure instances
// The Keyboard gadget's owner-drawn buttons, one per panel (control identifier: the panel's command);
// 0 until the Keyboard gadget has made them.
extern HWND panelButtonHandle[PANEL_COUNT];

// The gadgets' window classes.
#define STAFF_CLASS "korvanTest"
#define KEYBOARD_CLASS "korvanKeyb"
#define SSGRAPH_CLASS "korvanGraf"
#define AEGRAPH_CLASS "korvanGra2"
#define JOYSTICK_CLASS "korvanmlar"
#define VELOCITY_CLASS "korvanhvat"

// The gadgets, in the order the main window creates them.
enum { STAFF_GADGET, KEYBOARD_GADGET, SSGRAPH_GADGET, AEGRAPH_GADGET, JOYSTICK_GADGET, VELOCITY_GADGET, GADGET_COUNT };
struct GadgetDef {
    const char* className;
    int width, height;
    int command;  // its item in the Test menu
};
extern const GadgetDef gadgetTable[GADGET_COUNT];
extern HWND gadgetHandle[GADGET_COUNT];
extern short gadgetOpenFlag[GADGET_COUNT];
extern POINT gadgetPosition[GADGET_COUNT];    // top-left corner, client coordinates of the main window
