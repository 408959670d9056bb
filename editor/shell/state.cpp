// The editor shell's program-wide state with its built-in initial values.
#include "shell/state.h"

HINSTANCE instanceHandle;
HWND mainWindow;

short testmove = 1;
short warnings = 1;
short savesettings = 1;

RECT windowRect = {0, 0, 639, 479};

HCURSOR animationCursor[3];

const int panelCommand[PANEL_COUNT] = {109, 110, 112, 113, 114, 115};
HWND panelHandle[PANEL_COUNT];
short panelOpenFlag[PANEL_COUNT];
POINT rememberedPosition[PANEL_COUNT] = {{110, 110}, {120, 120}, {130, 130}, {140, 140}, {150, 150}, {160, 160}};
DLGPROC panelProcedure[PANEL_COUNT];

const GadgetDef gadgetTable[GADGET_COUNT] = {
    {"korvanTest", 56, 50, 117},   // Staff
    {"korvanKeyb", 454, 60, 108},  // Keyboard
    {"korvanGraf", 176, 100, 118}, // Sampled Sources graph
    {"korvanGra2", 176, 83, 119},  // Auxiliary Envelope graph
    {"korvanmlar", 50, 50, 116},   // Joystick
    {"korvanhvat", 129, 24, 111},  // Velocity and Aftertouch
};
HWND gadgetHandle[GADGET_COUNT];
short gadgetOpenFlag[GADGET_COUNT] = {1, 1, 1, 1, 1, 1};
POINT gadgetPosition[GADGET_COUNT] = {{10, 65}, {70, 10}, {10, 120}, {10, 220}, {10, 10}, {75, 75}};
