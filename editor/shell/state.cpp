// The editor shell's program-wide state with its built-in initial values.
#include "shell/state.h"

#include "resources/resources.h"

// Gives storage to the variables the shell shares through state.h; the panel and gadget arrays run
// in parallel, indexed by that header's enums, and whatever has no initialiser starts as zero.
HINSTANCE instanceHandle;
HWND mainWindow;
char settingsFile[SETTINGS_FILE_SIZE] = "korvan.ini";

short testmove = 1;
short warnings = 1;
short savesettings = 1;

RECT windowRect = {0, 0, 639, 479};

char listerPath[APPLICATION_PATH_SIZE] = "lumet.exe";
// Empty until the settings are read: the built-in mixer is the first that this system has.
char mixerPath[APPLICATION_PATH_SIZE];

HCURSOR animationCursor[3];

// Entries must follow the panel enum: MOD1_PANEL is 3, so index 3 holds CMD_PRIMARY_MODULATIONS.
const int panelCommand[PANEL_COUNT] = {CMD_LINKS_RANGES,        CMD_SAMPLED_SOURCES,        CMD_MODULATION_SOURCES,
                                       CMD_PRIMARY_MODULATIONS, CMD_SECONDARY_MODULATIONS, CMD_GENERAL_SETTINGS};
HWND panelHandle[PANEL_COUNT];
HWND panelButtonHandle[PANEL_COUNT];
short panelOpenFlag[PANEL_COUNT];
POINT rememberedPosition[PANEL_COUNT] = {{110, 110}, {120, 120}, {130, 130}, {140, 140}, {150, 150}, {160, 160}};
DLGPROC panelProcedure[PANEL_COUNT];

const GadgetDef gadgetTable[GADGET_COUNT] = {
    {STAFF_CLASS, 56, 50, CMD_STAFF},
    {KEYBOARD_CLASS, 454, 60, CMD_KEYBOARD},
    {SSGRAPH_CLASS, 176, 100, CMD_SSGRAPH},
    {AEGRAPH_CLASS, 176, 83, CMD_AEGRAPH},
    {JOYSTICK_CLASS, 50, 50, CMD_JOYSTICK},
    {VELOCITY_CLASS, 129, 24, CMD_VELOCITY},
};
HWND gadgetHandle[GADGET_COUNT];
short gadgetOpenFlag[GADGET_COUNT] = {1, 1, 1, 1, 1, 1};
// Chosen together with the sizes in gadgetTable: the staff ends at 65 + 50 = 115, above SSGRAPH at
// 120, which ends at 220, exactly where AEGRAPH starts.
POINT gadgetPosition[GADGET_COUNT] = {{10, 65}, {70, 10}, {10, 120}, {10, 220}, {10, 10}, {75, 75}};
