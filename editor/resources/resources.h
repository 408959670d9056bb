// Every resource and command identifier of the editor.
#pragma once

#include "platform.h"

// Menu and accelerator table of the main window.
#define IDM_MAIN 1
#define IDA_MAIN 1
#define IDA_LIBRARY 2  // the bank window's keys, translated while it is active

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
#define IDD_MIDI_MONITOR 13
#define IDD_UPLOAD_GAP 14
#define IDD_BANK_WINDOW 15
// The Sound menu's dialogs.
#define IDD_MUTATION_DEGREE 20
#define IDD_BLEND 21
#define IDD_HILL_CLIMB 22
#define IDD_LOCKED_SECTIONS 23
#define IDD_BLEND_PATCH 24       // the patch selection dialog's controls, for a blend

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

// MIDI Monitor window (dialog 13).
#define IDC_MONITOR_LIST 101
#define IDC_MONITOR_PAUSE 102
#define IDC_MONITOR_CLEAR 103
#define IDC_MONITOR_COPY 104

// Upload Gap dialog (dialog 14).
#define IDC_UPLOAD_GAP 101
#define IDD_CONTROLLER_MAPPINGS 25
#define IDC_MAPPING_LIST 101
#define IDC_MAPPING_REMOVE 102

// Bank window (dialog 15); its buttons carry the numbers of their commands.
#define IDC_LIBRARY_FIND 101
#define IDC_LIBRARY_OPEN_LIST 102
#define IDC_LIBRARY_OTHER_LIST 103
#define IDC_LIBRARY_OPEN_NAME 104
#define IDC_LIBRARY_OTHER_NAME 105

// Mutation Degree dialog (dialog 20) and Blend dialog (dialog 21).
#define IDC_DEGREE 101
#define IDC_BLEND_PATCH 101
#define IDC_BLEND_MIX 102

// Hill-Climb window (dialog 22): the variants' buttons 101 to 108, the round's text, Keep, Back, New.
#define IDC_VARIANT(k) (100 + (k))   // k from 1
#define IDC_CLIMB_STATUS 110
#define IDC_CLIMB_KEEP 111
#define IDC_CLIMB_BACK 112
#define IDC_CLIMB_NEW 113

// Locked Sections dialog (dialog 23): one check box per section, 101 on in section order.
#define IDC_LOCK(section) (101 + (section))

// Sampled Sources panel (dialog 2).
#define IDC_SS_HOLD 101
#define IDC_SS_POLYPHONIC 102
#define IDC_SS_REVERSE 103
#define IDC_SS_SAMPLE 104
#define IDC_SS_LOOP_START 105
#define IDC_SS_TRANSPOSE 106
#define IDC_SS_DETUNE 107
#define IDC_SS_VOLUME 108
#define IDC_SS_PAN 109
#define IDC_SS_DELAY 110
#define IDC_SS_ATTACK_TIME 111
#define IDC_SS_SUSTAIN_TIME 112
#define IDC_SS_DECAY_TIME 113
#define IDC_SS_DECAY_LEVEL 114
#define IDC_SS_CHORUS_DEPTH 115
#define IDC_SS_FIRST_NOTE 116
#define IDC_SS_LAST_NOTE 117
#define IDC_SS_SWITCH 119
#define IDC_SS_RELEASE_TIME 155
// The rows' value labels, in the rows' order.
#define IDC_SS_LOOP_START_VALUE 300
#define IDC_SS_TRANSPOSE_VALUE 301
#define IDC_SS_DETUNE_VALUE 302
#define IDC_SS_VOLUME_VALUE 303
#define IDC_SS_PAN_VALUE 304
#define IDC_SS_DELAY_VALUE 305
#define IDC_SS_ATTACK_TIME_VALUE 306
#define IDC_SS_SUSTAIN_TIME_VALUE 307
#define IDC_SS_DECAY_TIME_VALUE 308
#define IDC_SS_DECAY_LEVEL_VALUE 309
#define IDC_SS_RELEASE_TIME_VALUE 310
#define IDC_SS_CHORUS_DEPTH_VALUE 311
#define IDC_SS_SOURCE_LABEL 350

// Links and Ranges panel (dialog 4).
#define IDC_LINK_1_PATCH 102
#define IDC_LINK_2_PATCH 103
#define IDC_LINK_3_PATCH 110
#define IDC_GENERAL_FIRST_NOTE 104
#define IDC_LINK_1_FIRST_NOTE 105
#define IDC_LINK_2_FIRST_NOTE 106
#define IDC_LINK_3_FIRST_NOTE 111
#define IDC_GENERAL_LAST_NOTE 107
#define IDC_LINK_1_LAST_NOTE 108
#define IDC_LINK_2_LAST_NOTE 109
#define IDC_LINK_3_LAST_NOTE 112
#define IDC_GENERAL_NAME 200
#define IDC_GENERAL_NUMBER 201

// Modulation Sources panel (dialog 9): LFO 2 is the column 101 to 105, LFO 1 the column 106 to 110.
#define IDC_LFO_2_WAVEFORM 101
#define IDC_LFO_2_FREQUENCY 102
#define IDC_LFO_2_DELAY 103
#define IDC_LFO_2_RANDOMIZE 104
#define IDC_LFO_2_AMPLITUDE 105
#define IDC_LFO_1_WAVEFORM 106
#define IDC_LFO_1_FREQUENCY 107
#define IDC_LFO_1_DELAY 108
#define IDC_LFO_1_RANDOMIZE 109
#define IDC_LFO_1_AMPLITUDE 110
#define IDC_AUX_DELAY 111
#define IDC_AUX_ATTACK_TIME 112
#define IDC_AUX_SUSTAIN_TIME 113
#define IDC_AUX_DECAY_TIME 114
#define IDC_AUX_DECAY_LEVEL 115
#define IDC_AUX_RELEASE_TIME 116
#define IDC_AUX_ATTACK_LEVEL 117
#define IDC_MS_VALUE(bar) ((bar) + 100)  // each scroll bar's value label: 202 to 205, 207 to 217

// Primary Modulations panel (dialog 8), route k from 1: source list, effect list, depth bar and label.
// Route 4's effect list is 189, not 110.
#define IDC_PRIMARY_SOURCE(k) (100 + (k))
#define IDC_PRIMARY_EFFECT(k) ((k) == 4 ? 189 : 106 + (k))
#define IDC_PRIMARY_DEPTH(k) (112 + (k))
#define IDC_PRIMARY_DEPTH_VALUE(k) (118 + (k))

// Secondary Modulations panel (dialog 7), route k from 1. Route 4's effect list is 113 and route 5's
// 150; the others run on from 109.
#define IDC_SECONDARY_SOURCE(k) (100 + (k))
#define IDC_SECONDARY_EFFECT(k) ((k) <= 3 ? 108 + (k) : (k) == 4 ? 113 : (k) == 5 ? 150 : 108 + (k))

// General Settings panel (dialog 10).
#define IDC_MOD_WHEEL_UP 102
#define IDC_MOD_WHEEL_DOWN 103
#define IDC_AFTER_TOUCH 104
#define IDC_DAMPER_PEDAL 105
#define IDC_SCALE_TYPE 106
#define IDC_VELOCITY_CURVE 107
#define IDC_PITCH_BEND 109
#define IDC_GENERAL_VALUE(bar) ((bar) + 100)  // 202 to 204

// Icons of the panels' pictures: four velocity curves (General Settings), four LFO waveforms
// (Modulation Sources).
#define IDI_VELOCITY_CURVE_1 3
#define IDI_LFO_TRIANGLE 7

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
// The Edit menu, after the original menus, with numbers of its own.
#define CMD_UNDO 161
#define CMD_REDO 162
#define CMD_COMPARE 163
#define CMD_COPY_SOURCE 164
// The View menu, after the Edit menu.
#define CMD_MIDI_MONITOR 170
#define CMD_UPLOAD_GAP 171
// The Librarian menu, after the View menu: the bank window and what it does.
#define CMD_BANK_WINDOW 180
#define CMD_LIBRARY_LOAD 181
#define CMD_LIBRARY_MOVE_UP 182
#define CMD_LIBRARY_MOVE_DOWN 183
#define CMD_LIBRARY_COPY 184
#define CMD_LIBRARY_PASTE_OVER 185
#define CMD_LIBRARY_SWAP 186
#define CMD_LIBRARY_DUPLICATE 187
#define CMD_LIBRARY_UNDO 188
#define CMD_LIBRARY_SAVE_BANK 189
#define CMD_LIBRARY_OPEN_OTHER 190
#define CMD_LIBRARY_COPY_TO_OTHER 191
#define CMD_LIBRARY_MOVE_TO_OTHER 192
#define CMD_LIBRARY_EXPORT 193
#define CMD_LIBRARY_IMPORT 194
#define CMD_LIBRARY_SYSEX_AS_BANK 195
#define CMD_LIBRARY_SAVE_PATCH_AS 196
#define CMD_LIBRARY_DUPLICATES 197
#define CMD_LIBRARY_CLEAR_FIND 198
#define CMD_LIBRARY_FIRST CMD_BANK_WINDOW
#define CMD_LIBRARY_LAST 199

// The Sound menu: new sounds made from the working patch.
#define CMD_MUTATE 200
#define CMD_MUTATION_DEGREE 201
#define CMD_BLEND 202
#define CMD_HILL_CLIMB 203
#define CMD_LOCKED_SECTIONS 204
// The Controllers menu, after the View menu (and the Librarian and Sound menus where they are).
#define CMD_LEARN_CONTROLLER 220
#define CMD_CONTROLLER_MAPPINGS 221

// The refresh command a panel takes as WM_COMMAND: re-read every control from the working patch.
#define REFRESH_COMMAND 2332

// The Staff gadget's range menu: item 400 + i starts the staff at note 12 i.
#define CMD_STAFF_RANGE 400
#define STAFF_RANGE_COUNT 10

// The resources' parts, each defined in a file of its own.
extern const MenuResource mainMenu;
extern const AcceleratorResource mainAccelerators;
extern const AcceleratorResource libraryAccelerators;
extern const DialogResource bankWindowDialog;
extern const DialogResource patchSelectionDialog;
extern const DialogResource midiOutDialog;
extern const DialogResource midiInDialog;
extern const DialogResource patchNameDialog;
extern const DialogResource sampledSourcesDialog;
extern const DialogResource linksRangesDialog;
extern const DialogResource modulationSourcesDialog;
extern const DialogResource primaryModulationsDialog;
extern const DialogResource secondaryModulationsDialog;
extern const DialogResource generalSettingsDialog;
extern const DialogResource midiMonitorDialog;
extern const DialogResource uploadGapDialog;
extern const DialogResource mutationDegreeDialog;
extern const DialogResource blendDialog;
extern const DialogResource hillClimbDialog;
extern const DialogResource lockedSectionsDialog;
extern const DialogResource blendPatchDialog;
extern const DialogResource controllerMappingsDialog;
extern const IconResource panelIcons[8];
extern const IconResource korvanIcon;
extern const DialogResource aboutDialog;
extern const IconResource zantraIcon;
extern const CursorResource korvanCursors[7];
extern const BitmapResource korvanBitmaps[10];  // made at build time by tools/mkbitmaps
