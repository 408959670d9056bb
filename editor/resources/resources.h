// Every resource and command identifier of the editor.
#pragma once

#include "platform.h"

// Menu and accelerator table of the main window.
#define IDM_MAIN 1
#define IDA_MAIN 1

// Icons.
#define IDI_KORVAN 1

// Cursors.
#define CURSOR_NOTE 1       // Staff gadget
#define CURSOR_DIAMOND 2    // Joystick gadget
#define CURSOR_TRIANGLE 3   // Velocity and Aftertouch gadget
#define CURSOR_PLAYING1 4   // the three frames of the playing animation
#define CURSOR_PLAYING2 5
#define CURSOR_PLAYING3 6
#define CURSOR_HAND 7       // Keyboard gadget

// Bitmaps: the Staff's face, the Keyboard's face and the pictures of its buttons.
#define BITMAP_STAFF 1
#define BITMAP_KEYBOARD 2
#define BITMAP_LAMP_LIT 3       // panel button lit; name button pressed
#define BITMAP_LAMP_DARK 4      // panel button dark; name button released
#define BITMAP_MIXER_UP 5
#define BITMAP_MIXER_DOWN 6
#define BITMAP_PLAY_UP 9
#define BITMAP_FILE_UP 10
#define BITMAP_PLAY_DOWN 11
#define BITMAP_FILE_DOWN 12

// Dialog templates.
#define IDD_SAMPLED_SOURCES 2
#define IDD_PATCH_SELECTION 3
#define IDD_LINKS_RANGES 4
#define IDD_MIDIOUT 5
#define IDD_MIDIIN 6
#define IDD_SECONDARY_MODULATIONS 7
#define IDD_PRIMARY_MODULATIONS 8
#define IDD_MODULATION_SOURCES 9
#define IDD_GENERAL_SETTINGS 10
#define IDD_PATCH_NAME 11
#define IDD_ABOUT 12

// Patch selection dialog (dialog 3).
#define IDC_PATCH_LIST 101
#define IDC_PATCH_NUMBER 102
#define IDC_BASE_BUTTON 103

// MIDI output choice dialog (dialog 5).
#define IDC_MIDIOUT_LIST 101

// MIDI input choice dialog (dialog 6).
#define IDC_MIDIIN_LIST 101

// Patch Name dialog (dialog 11).
#define IDC_PATCH_NAME 101

// Commands of the main window.
#define CMD_EXIT 1
#define CMD_LIST_SELECTED_CBK 2
#define CMD_POST_SELECTED_CBK 3
#define CMD_RUN_MIXER 4
#define CMD_TESTMOVE 5
#define CMD_WARNINGS 6
#define CMD_MIDI_CONFIGURATION 7
#define CMD_HELP_CONTENTS 101
#define CMD_ABOUT 102
#define CMD_SELECT_CBK_FILE 103
#define CMD_SAVE_PATCH 104
#define CMD_RUN_CBK_LISTER 105
#define CMD_LOAD_PATCH 106
#define CMD_NAME 107
#define CMD_KEYBOARD 108
#define CMD_LINKS_RANGES 109
#define CMD_SAMPLED_SOURCES 110
#define CMD_VELOCITY 111
#define CMD_MODULATION_SOURCES 112
#define CMD_PRIMARY_MODULATIONS 113
#define CMD_SECONDARY_MODULATIONS 114
#define CMD_GENERAL_SETTINGS 115
#define CMD_JOYSTICK 116
#define CMD_STAFF 117
#define CMD_SSGRAPH 118
#define CMD_AEGRAPH 119
#define CMD_SELECT_MIDI_FILE 120
#define CMD_PLAY_MIDI_FILE 121
#define CMD_SAVESETTINGS 122

// The refresh command a panel takes as WM_COMMAND: re-read every control from the working patch.
#define REFRESH_COMMAND 2332

// The Staff gadget's range menu: item 400 + i starts the staff at note 12 i.
#define CMD_STAFF_RANGE 400
#define STAFF_RANGE_COUNT 10

// The resources' parts, each defined in a file of its own.
extern const MenuResource mainMenu;
extern const AcceleratorResource mainAccelerators;
extern const DialogResource patchSelectionDialog;
extern const DialogResource midiOutDialog;
extern const DialogResource midiInDialog;
extern const DialogResource patchNameDialog;
extern const IconResource korvanIcon;
extern const CursorResource korvanCursors[7];
extern const BitmapResource korvanBitmaps[10];  // made at build time by tools/mkbitmaps
