// Every resource and command identifier of the editor.
#pragma once

#include "platform.h"

// Menu and accelerator table of the main window.
#define IDM_MAIN 1
#define IDA_MAIN 1

// Icons.
#define IDI_KORVAN 1
#define IDI_ZANTRA 2  // the maker's mark in the About box

// Cursors.
#define CURSOR_NOTE 1       // Staff gadget
#define CURSOR_DIAMOND 2    // Joystick gadget
#define CURSOR_TRIANGLE 3   // Velocity and Aftertouch gadget
#define CURSOR_PLAYING1 4   // the three frames of the playing animation
#define CURSOR_PLAYING2 5
#define CURSOR_PLAYING3 6
#define CURSOR_HAND 7       // Keyboard gadget

// Dialog templates.
#define IDD_SAMPLED_SOURCES 2
#define IDD_PATCH_SELECTION 3
#define IDD_LINKS_RANGES 4
#define IDD_MIDIOUT 5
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

// Patch Name dialog (dialog 11).
#define IDC_PATCH_NAME 101

// About box (dialog 12).
#define IDC_ABOUT_NAME 2000
#define IDC_ABOUT_VERSION 2001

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

// The resources' parts, each defined in a file of its own.
extern const MenuResource mainMenu;
extern const AcceleratorResource mainAccelerators;
extern const DialogResource patchSelectionDialog;
extern const DialogResource midiOutDialog;
extern const DialogResource patchNameDialog;
extern const IconResource korvanIcon;
extern const DialogResource aboutDialog;
extern const IconResource zantraIcon;
extern const CursorResource korvanCursors[7];
