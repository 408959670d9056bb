// Menu resource 1, the main window's menu; a 0x08 byte right-aligns the key hint that follows it.
#include "resources/resources.h"

// Lays out the menu bar as one flat list in which position gives the nesting. MF_POPUP opens a
// menu, and the items after it belong to it up to the one with MF_END, so an item added at a
// menu's end must take that flag over from the old last item, joined to MF_GRAYED where it starts
// grayed. A chosen item's number reaches MAINWND as WM_COMMAND and goes on to runCommand, whose
// default case passes 180 to 199 to runLibraryCommand. Checking and graying find items by the same
// numbers, so an item may change menus but its number must stay unique.
static const MenuItemDef mainMenuItems[] = {
    {MF_POPUP, 0, "&File"},
    {0, CMD_SELECT_CBK_FILE, "Select &CBK File...    \bF2"},
    {MF_SEPARATOR, 0, nullptr},
    {0, CMD_LOAD_PATCH, "&Load Patch...\bF3"},
    {0, CMD_SAVE_PATCH, "&Save Patch...\bCtrl+F2"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, CMD_EXIT, "E&xit"},

    {MF_POPUP, 0, "&Parameters"},
    {0, CMD_NAME, "&Name...\bCtrl+N"},
    {0, CMD_LINKS_RANGES, "&Links and Ranges...\bF5"},
    {0, CMD_SAMPLED_SOURCES, "&Sampled Sources...\bF6"},
    {0, CMD_MODULATION_SOURCES, "&Modulation Sources..\bF7"},
    {0, CMD_PRIMARY_MODULATIONS, "&Primary Modulations...\bF8"},
    {0, CMD_SECONDARY_MODULATIONS, "S&econdary Modulations...    \bF9"},
    {MF_END, CMD_GENERAL_SETTINGS, "&General Settings...\bF10"},

    {MF_POPUP, 0, "T&est"},
    {0, CMD_KEYBOARD, "&Keyboard"},
    {0, CMD_VELOCITY, "&Velocity and Aftertouch"},
    {0, CMD_JOYSTICK, "&Joystick"},
    {0, CMD_STAFF, "&Staff"},
    {MF_SEPARATOR, 0, nullptr},
    {0, CMD_SSGRAPH, "Sa&mpled Sources Graph"},
    {0, CMD_AEGRAPH, "&Auxiliary Envelope Graph"},
    {MF_SEPARATOR, 0, nullptr},
    {0, CMD_SELECT_MIDI_FILE, "S&elect MIDI File (*.mid)"},
    {MF_END, CMD_PLAY_MIDI_FILE, "&Play MIDI File\bF4"},

    {MF_POPUP, 0, "&Options"},
    {0, CMD_TESTMOVE, "Test Gadgets &Moveable"},
    {0, CMD_WARNINGS, "Patch Changed &Warning"},
    {MF_SEPARATOR, 0, nullptr},
    {0, CMD_MIDI_CONFIGURATION, "MIDI &Configuration"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, CMD_SAVESETTINGS, "&Save Settings on Exit"},

    {MF_POPUP, 0, "&Tools"},
    {0, CMD_LIST_SELECTED_CBK, "&List Selected CBK    \bCtrl+L"},
    {0, CMD_RUN_CBK_LISTER, "&Run CBK Lister\bF11"},
    {MF_SEPARATOR, 0, nullptr},
    {0, CMD_POST_SELECTED_CBK, "&Post Selected CBK\bCtrl+P"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, CMD_RUN_MIXER, "Run &Mixer\bF12"},

    {MF_POPUP, 0, "&Help"},
    {0, CMD_HELP_CONTENTS, "&Contents\bF1"},
    {MF_END, CMD_ABOUT, "&About Korvan..."},

    // Beyond the original menus; Alt+E already opens Test.
    {MF_POPUP, 0, "E&dit"},
    {MF_GRAYED, CMD_UNDO, "&Undo\bCtrl+Z"},
    {MF_GRAYED, CMD_REDO, "&Redo\bCtrl+Y"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_GRAYED, CMD_COMPARE, "&Compare with Bank Version\bCtrl+B"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END | MF_GRAYED, CMD_COPY_SOURCE, "Copy Source &1 to Source 2"},

    // After the Edit menu: the monitor and the uploader's pacing.
    {MF_POPUP, 0, "&View"},
    {0, CMD_MIDI_MONITOR, "MIDI &Monitor\bCtrl+K"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, CMD_UPLOAD_GAP, "&Upload Gap..."},

    // After the View menu: the bank window; its items are grayed while it is closed.
    {MF_POPUP, 0, "&Librarian"},
    {0, CMD_BANK_WINDOW, "&Bank Window\bCtrl+J"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_GRAYED, CMD_LIBRARY_LOAD, "&Load Patch\bEnter"},
    {MF_GRAYED, CMD_LIBRARY_SAVE_PATCH_AS, "Save Patch &As..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_GRAYED, CMD_LIBRARY_MOVE_UP, "Move &Up\bCtrl+Up"},
    {MF_GRAYED, CMD_LIBRARY_MOVE_DOWN, "Move &Down\bCtrl+Down"},
    {MF_GRAYED, CMD_LIBRARY_COPY, "&Copy"},
    {MF_GRAYED, CMD_LIBRARY_PASTE_OVER, "&Paste Over"},
    {MF_GRAYED, CMD_LIBRARY_SWAP, "S&wap with Copied"},
    {MF_GRAYED, CMD_LIBRARY_DUPLICATE, "Dupl&icate"},
    {MF_GRAYED, CMD_LIBRARY_DUPLICATES, "Ma&rk Duplicates"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_GRAYED, CMD_LIBRARY_OPEN_OTHER, "Open &Other Bank..."},
    {MF_GRAYED, CMD_LIBRARY_COPY_TO_OTHER, "Copy &to Other Bank"},
    {MF_GRAYED, CMD_LIBRARY_MOVE_TO_OTHER, "Mo&ve to Other Bank"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_GRAYED, CMD_LIBRARY_EXPORT, "&Export Patch..."},
    {MF_GRAYED, CMD_LIBRARY_IMPORT, "I&mport Patches..."},
    {MF_GRAYED, CMD_LIBRARY_SYSEX_AS_BANK, "Save .syx as &New Bank..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_GRAYED, CMD_LIBRARY_UNDO, "Undo in Ban&k\bCtrl+Z"},
    {MF_END | MF_GRAYED, CMD_LIBRARY_SAVE_BANK, "&Save Bank\bCtrl+S"},

    // After the Librarian menu: new sounds from the working patch.
    {MF_POPUP, 0, "&Sound"},
    {0, CMD_MUTATE, "&Mutate\bCtrl+U"},
    {0, CMD_MUTATION_DEGREE, "Mutation &Degree..."},
    {MF_SEPARATOR, 0, nullptr},
    {0, CMD_BLEND, "&Blend with Patch..."},
    {0, CMD_HILL_CLIMB, "&Hill-Climb"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, CMD_LOCKED_SECTIONS, "&Locked Sections..."},

    // After the View menu, and after Librarian and Sound: hardware controllers mapped to parameters.
    {MF_POPUP, 0, "&Controllers"},
    {0, CMD_LEARN_CONTROLLER, "&Learn Controller\bCtrl+R"},
    {MF_END, CMD_CONTROLLER_MAPPINGS, "Controller &Mappings..."},
};

// The count takes in popups and separators; File alone gives seven entries. Texts and states here
// are only the starting ones: createMainWindow grays Play MIDI File and checks the options that
// are on, and updateEditMenu rewrites Undo, Redo and Copy Source, so new wording for those three
// belongs there too. A key hint is plain text, and the key itself needs an accelerator entry.
// Ctrl+Z can stand on two items because the bank window has its own accelerator table while it is
// active. Keep the hint's escape as \b: after \x08 the compiler would read the F2 of a hint as
// more hex digits.
const MenuResource mainMenu = {MAKEINTRESOURCE(IDM_MAIN), mainMenuItems,
                               (int)(sizeof mainMenuItems / sizeof mainMenuItems[0])};
