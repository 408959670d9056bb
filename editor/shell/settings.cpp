// loadSettings and saveSettings: the options, the device choices, the two applications and the layout of
// the windows in korvan.ini. Every integer is read with its variable's value as the default, so a missing
// key keeps the built-in value; no value is clamped, but a main-window rectangle that cannot be used gives
// the built-in one, as do a gadget's place outside 16-bit coordinates and a test channel beyond the sixteen.
#include "shell/settings.h"

#include "bank/bank.h"
#include "library/library.h"
#include "midi/midiin.h"
#include "midi/midiout.h"
#include "patch/patch.h"
#include "shell/monitordlg.h"
#include "shell/state.h"

// The gadget sections in the order they are read and written, and the panel sections in panel order.
static const char* const gadgetSection[GADGET_COUNT] = {"keyboard", "staff", "joystick", "velocity", "ssgraph", "aegraph"};
static const int gadgetOfSection[GADGET_COUNT] = {KEYBOARD_GADGET, STAFF_GADGET,   JOYSTICK_GADGET,
                                                  VELOCITY_GADGET, SSGRAPH_GADGET, AEGRAPH_GADGET};
static const char* const panelSection[PANEL_COUNT] = {"links", "ss", "ms", "mod1", "mod2", "general"};

// The order in which the gadgets' positions are read back at shutdown.
static const int gadgetReadBackOrder[GADGET_COUNT] = {STAFF_GADGET,    KEYBOARD_GADGET, SSGRAPH_GADGET,
                                                      VELOCITY_GADGET, JOYSTICK_GADGET, AEGRAPH_GADGET};

// The longest side of a window: the original platform's coordinates are 16-bit.
#define MAX_WINDOW_SIDE 32767

static short readShort(LPCSTR section, LPCSTR key, short value) {
    return (short)GetPrivateProfileInt(section, key, value, SETTINGS_FILE);
}

static LONG readLong(LPCSTR section, LPCSTR key, LONG value) {
    return (LONG)(int)GetPrivateProfileInt(section, key, (int)value, SETTINGS_FILE);
}

// A path longer than the buffer is not taken: cut short, it would name another program.
void readPath(LPCSTR key, char* path) {
    char text[2 * APPLICATION_PATH_SIZE];
    int length = GetPrivateProfileString("configuration", key, path, text, sizeof text, SETTINGS_FILE);
    if (length < APPLICATION_PATH_SIZE) lstrcpy(path, text);
}

static int hasKey(LPCSTR section, LPCSTR key) {
    char text[2];
    return GetPrivateProfileString(section, key, "", text, sizeof text, SETTINGS_FILE) > 0;
}

static void writeInt(LPCSTR section, LPCSTR key, long value) {
    char text[16];
    wsprintf(text, "%ld", value);
    WritePrivateProfileString(section, key, text, SETTINGS_FILE);
}

static void readPlace(LPCSTR section, short* open, POINT* position) {
    *open = readShort(section, "open", *open);
    position->x = readLong(section, "x", position->x);
    position->y = readLong(section, "y", position->y);
}

static void writePlace(LPCSTR section, short open, POINT position) {
    writeInt(section, "open", open);
    writeInt(section, "x", position.x);
    writeInt(section, "y", position.y);
}

// A stored main-window rectangle that is empty or inverted (a value that is no number, or a hand edit),
// larger than a window can be (an overflowing number), or whose caption would be on no screen gives the
// built-in one: the window would otherwise be unusable, and be written back so.
static int usableWindowRect(const RECT* rect) {
    if (rect->right <= rect->left || rect->bottom <= rect->top) return 0;
    if ((long long)rect->right - rect->left > MAX_WINDOW_SIDE || (long long)rect->bottom - rect->top > MAX_WINDOW_SIDE)
        return 0;
    return IsCaptionOnScreen(rect) ? 1 : 0;
}

// A gadget whose stored place puts any edge of it outside the original platform's 16-bit coordinates (an
// overflowing number, a hand edit) gives the built-in place: its rectangle could not be computed, and
// would be written back lost.
static void checkGadgetPlace(int gadget, POINT builtIn) {
    long long x = gadgetPosition[gadget].x, y = gadgetPosition[gadget].y;
    if (x < -MAX_WINDOW_SIDE - 1 || y < -MAX_WINDOW_SIDE - 1 || x + gadgetTable[gadget].width > MAX_WINDOW_SIDE ||
        y + gadgetTable[gadget].height > MAX_WINDOW_SIDE)
        gadgetPosition[gadget] = builtIn;
}

// The built-in mixer: the first of these mixers that this system has (a terminal one in the desktop's
// terminal); where it has none, the first, which the chooser then replaces.
struct MixerDef {
    LPCSTR program;
    LPCSTR inTerminal;  // the terminal it needs, or NULL
    LPCSTR commandLine;
};
static const MixerDef mixerTable[] = {
    {"pavucontrol", NULL, "pavucontrol"},
    {"qasmixer", NULL, "qasmixer"},
    {"alsamixer", "x-terminal-emulator", "x-terminal-emulator -e alsamixer"},
};

static void chooseBuiltInMixer(char* path) {
    const MixerDef* chosen = &mixerTable[0];
    for (size_t i = 0; i < sizeof mixerTable / sizeof mixerTable[0]; i++) {
        const MixerDef* mixer = &mixerTable[i];
        if (ProgramExists(mixer->program) && (mixer->inTerminal == NULL || ProgramExists(mixer->inTerminal))) {
            chosen = mixer;
            break;
        }
    }
    lstrcpy(path, chosen->commandLine);
}

int loadSettings(int showState) {
    RECT builtInRect = windowRect;
    if (mixerPath[0] == 0) chooseBuiltInMixer(mixerPath);
    readPath("cbklister", listerPath);
    readPath("mixer", mixerPath);
    if (readShort("window", "icon", 0)) showState = SW_SHOWMINIMIZED;
    if (readShort("window", "max", 0)) showState = SW_SHOWMAXIMIZED;
    windowRect.top = readLong("window", "y1", windowRect.top);
    windowRect.left = readLong("window", "x1", windowRect.left);
    windowRect.bottom = readLong("window", "y2", windowRect.bottom);
    windowRect.right = readLong("window", "x2", windowRect.right);
    if (!usableWindowRect(&windowRect)) windowRect = builtInRect;
    base = readShort("options", "base", base);
    savesettings = readShort("options", "savesettings", savesettings);
    warnings = readShort("options", "warnings", warnings);
    testmove = readShort("options", "testmove", testmove);
    midiin = readShort("configuration", "midiin", midiin);
    midiout = readShort("configuration", "midiout", midiout);
    // A channel beyond the sixteen keeps the built-in one rather than wrapping onto another.
    int channel = (int)readLong("configuration", "testchannel", testChannel);
    if (channel >= 0 && channel <= 15) testChannel = (short)channel;
    for (int i = 0; i < GADGET_COUNT; ++i) {
        int gadget = gadgetOfSection[i];
        POINT builtIn = gadgetPosition[gadget];
        readPlace(gadgetSection[i], &gadgetOpenFlag[gadget], &gadgetPosition[gadget]);
        checkGadgetPlace(gadget, builtIn);
    }
    for (int panel = 0; panel < PANEL_COUNT; ++panel)
        readPlace(panelSection[panel], &panelOpenFlag[panel], &rememberedPosition[panel]);
    // The monitor's section exists once the monitor has been open with the settings kept.
    monitorPlaced = hasKey("monitor", "x") && hasKey("monitor", "y");
    if (monitorPlaced) readPlace("monitor", &monitorOpenFlag, &monitorPosition);
    readPlace("librarian", &bankWindowOpenFlag, &bankWindowPosition);
    // A path that fills the buffer may have been cut short: it would name another file.
    if (GetPrivateProfileString("librarian", "other", "", otherBankPath, PATH_SIZE, SETTINGS_FILE) >= PATH_SIZE - 1)
        otherBankPath[0] = 0;
    return showState;
}

void saveSettings(HWND hwnd) {
    writeInt("options", "savesettings", savesettings);
    if (savesettings == 0) return;
    writeInt("options", "testmove", testmove);
    writeInt("options", "warnings", warnings);

    for (int gadget : gadgetReadBackOrder) {
        if (!gadgetHandle[gadget]) continue;
        RECT rect;
        GetWindowRect(gadgetHandle[gadget], &rect);
        POINT corner = {rect.left, rect.top};
        ScreenToClient(hwnd, &corner);
        gadgetPosition[gadget] = corner;
    }
    BOOL minimised = IsIconic(hwnd);
    BOOL maximised = IsZoomed(hwnd);
    if (!minimised && !maximised) GetWindowRect(hwnd, &windowRect);
    writeInt("window", "y1", windowRect.top);
    writeInt("window", "x1", windowRect.left);
    writeInt("window", "y2", windowRect.bottom);
    writeInt("window", "x2", windowRect.right);
    writeInt("window", "icon", minimised ? 1 : 0);
    writeInt("window", "max", maximised ? 1 : 0);
    writeInt("options", "base", base);

    writeInt("configuration", "midiin", midiin);
    writeInt("configuration", "midiout", midiout);
    writeInt("configuration", "testchannel", testChannel);
    WritePrivateProfileString("configuration", "cbklister", listerPath, SETTINGS_FILE);
    WritePrivateProfileString("configuration", "mixer", mixerPath, SETTINGS_FILE);
    for (int i = 0; i < GADGET_COUNT; ++i) {
        int gadget = gadgetOfSection[i];
        writePlace(gadgetSection[i], gadgetOpenFlag[gadget], gadgetPosition[gadget]);
    }
    if (monitorPlaced) writePlace("monitor", monitorOpenFlag, monitorPosition);
    if (!patchIsLoaded()) return;
    for (int panel = 0; panel < PANEL_COUNT; ++panel)
        writePlace(panelSection[panel], panelOpenFlag[panel], rememberedPosition[panel]);
    // A librarian never opened leaves the settings file as the editor without it writes it.
    if (libraryWasUsed()) {
        writePlace("librarian", bankWindowOpenFlag, bankWindowPosition);
        WritePrivateProfileString("librarian", "other", otherBankPath, SETTINGS_FILE);
    }
}
