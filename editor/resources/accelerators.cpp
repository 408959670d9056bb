// Accelerator table 1 of the main window: all entries are virtual keys.
#include "resources/resources.h"

static const AccelDef mainAcceleratorItems[] = {
    {FVIRTKEY, VK_F1, CMD_HELP_CONTENTS},
    {FVIRTKEY | FCONTROL, 'M', CMD_SELECT_MIDI_FILE},
    {FVIRTKEY, VK_F4, CMD_PLAY_MIDI_FILE},
    {FVIRTKEY | FCONTROL, VK_F2, CMD_SAVE_PATCH},
    {FVIRTKEY, VK_F2, CMD_SELECT_CBK_FILE},
    {FVIRTKEY, VK_F3, CMD_LOAD_PATCH},
    {FVIRTKEY, VK_F5, CMD_LINKS_RANGES},
    {FVIRTKEY, VK_F6, CMD_SAMPLED_SOURCES},
    {FVIRTKEY, VK_F7, CMD_MODULATION_SOURCES},
    {FVIRTKEY, VK_F8, CMD_PRIMARY_MODULATIONS},
    {FVIRTKEY, VK_F9, CMD_SECONDARY_MODULATIONS},
    {FVIRTKEY, VK_F10, CMD_GENERAL_SETTINGS},
    {FVIRTKEY, VK_F11, CMD_RUN_CBK_LISTER},
    {FVIRTKEY, VK_F12, CMD_RUN_MIXER},
    {FVIRTKEY | FCONTROL, '1', CMD_KEYBOARD},
    {FVIRTKEY | FCONTROL, '2', CMD_VELOCITY},
    {FVIRTKEY | FCONTROL, '4', CMD_STAFF},
    {FVIRTKEY | FCONTROL, '3', CMD_JOYSTICK},
    {FVIRTKEY | FCONTROL, '5', CMD_SSGRAPH},
    {FVIRTKEY | FCONTROL, '6', CMD_AEGRAPH},
    {FVIRTKEY | FCONTROL, 'L', CMD_LIST_SELECTED_CBK},
    {FVIRTKEY | FCONTROL, 'P', CMD_POST_SELECTED_CBK},
    {FVIRTKEY | FCONTROL, 'N', CMD_NAME},
    // The Edit menu's keys, none of them the original's.
    {FVIRTKEY | FCONTROL, 'Z', CMD_UNDO},
    {FVIRTKEY | FCONTROL | FSHIFT, 'Z', CMD_REDO},
    {FVIRTKEY | FCONTROL, 'Y', CMD_REDO},
    {FVIRTKEY | FCONTROL, 'B', CMD_COMPARE},
    // The View menu's key.
    {FVIRTKEY | FCONTROL, 'K', CMD_MIDI_MONITOR},
    // The Librarian menu's key.
    {FVIRTKEY | FCONTROL, 'J', CMD_BANK_WINDOW},
    // The Sound menu's key.
    {FVIRTKEY | FCONTROL, 'U', CMD_MUTATE},
    // The Controllers menu's key.
    {FVIRTKEY | FCONTROL, 'R', CMD_LEARN_CONTROLLER},
};

const AcceleratorResource mainAccelerators = {MAKEINTRESOURCE(IDA_MAIN), mainAcceleratorItems,
                                              (int)(sizeof mainAcceleratorItems / sizeof mainAcceleratorItems[0])};

// Accelerator table 2, the bank window's own keys: translated before the main window's while that
// window is active, so that Ctrl+Z there takes back a change of the bank, not an edit of the patch.
static const AccelDef libraryAcceleratorItems[] = {
    {FVIRTKEY, VK_RETURN, CMD_LIBRARY_LOAD},
    {FVIRTKEY, VK_ESCAPE, CMD_LIBRARY_CLEAR_FIND},
    {FVIRTKEY | FCONTROL, 'Z', CMD_LIBRARY_UNDO},
    {FVIRTKEY | FCONTROL, 'S', CMD_LIBRARY_SAVE_BANK},
    {FVIRTKEY | FCONTROL, VK_UP, CMD_LIBRARY_MOVE_UP},
    {FVIRTKEY | FCONTROL, VK_DOWN, CMD_LIBRARY_MOVE_DOWN},
};

const AcceleratorResource libraryAccelerators = {
    MAKEINTRESOURCE(IDA_LIBRARY), libraryAcceleratorItems,
    (int)(sizeof libraryAcceleratorItems / sizeof libraryAcceleratorItems[0])};
