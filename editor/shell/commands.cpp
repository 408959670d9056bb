// The main window's command table: every menu item, accelerator and program-sent command by number.
#include "bank/bank.h"
#include "control/control.h"
#include "design/design.h"
#include "library/library.h"
#include "midi/midiin.h"
#include "panels/namedlg.h"
#include "resources/resources.h"
#include "shell/editmenu.h"
#include "shell/mainwnd.h"
#include "shell/monitordlg.h"
#include "shell/panelwindows.h"
#include "shell/midifile.h"
#include "shell/state.h"
#include "shell/tools.h"

// An option flag toggles with its check mark: a set flag is cleared, a clear one becomes 1.
static void toggleOption(HWND hwnd, short* option, UINT command) {
    HMENU menu = GetMenu(hwnd);
    if (*option) {
        *option = 0;
        CheckMenuItem(menu, command, MF_BYCOMMAND | MF_UNCHECKED);
    } else {
        *option = 1;
        CheckMenuItem(menu, command, MF_BYCOMMAND | MF_CHECKED);
    }
}

// The Patch Name dialog runs modally, owned by the main window, through a procedure instance.
static void runNameDialog(HWND hwnd) {
    DLGPROC procedure = MakeProcInstance(NAMEDLG, instanceHandle);
    DialogBox(instanceHandle, MAKEINTRESOURCE(IDD_PATCH_NAME), hwnd, procedure);
    FreeProcInstance(procedure);
}

void runCommand(HWND hwnd, UINT command) {
    switch (command) {
    case CMD_EXIT:
        closeMainWindow(hwnd);
        break;
    case CMD_TESTMOVE:
        toggleOption(hwnd, &testmove, CMD_TESTMOVE);
        break;
    case CMD_WARNINGS:
        toggleOption(hwnd, &warnings, CMD_WARNINGS);
        break;
    case CMD_SAVESETTINGS:
        toggleOption(hwnd, &savesettings, CMD_SAVESETTINGS);
        break;
    case CMD_SELECT_CBK_FILE:
        selectCbkFile(hwnd);
        break;
    case CMD_SAVE_PATCH:
        // With the bank window on the open bank, the patch goes where the window shows its sound.
        if ((libraryHoldsOpenBank() ? saveLibraryPatch(hwnd) : savePatch(hwnd)) == 0) endCompareAfterSave();
        break;
    case CMD_LOAD_PATCH:
        loadPatch(hwnd);
        break;
    case CMD_NAME:
        runNameDialog(hwnd);
        break;
    case CMD_MIDI_CONFIGURATION:
        configureMidi(gadgetHandle[STAFF_GADGET]);
        break;

    // Tools, help, About and MIDI file playback.
    case CMD_LIST_SELECTED_CBK:
        listSelectedCbk(hwnd);
        break;
    case CMD_POST_SELECTED_CBK:
        postSelectedCbk(hwnd);
        break;
    case CMD_RUN_MIXER:
    case CMD_RUN_CBK_LISTER:
        runApplication(hwnd, command);
        break;
    case CMD_HELP_CONTENTS:
        showHelpContents(hwnd);
        break;
    case CMD_ABOUT:
        runAboutBox(hwnd);
        break;
    case CMD_SELECT_MIDI_FILE:
        selectMidiFile(hwnd);
        break;
    case CMD_PLAY_MIDI_FILE:
        playMidiFile(hwnd);
        break;

    // The panels and the gadgets.
    case CMD_LINKS_RANGES:
    case CMD_SAMPLED_SOURCES:
    case CMD_MODULATION_SOURCES:
    case CMD_PRIMARY_MODULATIONS:
    case CMD_SECONDARY_MODULATIONS:
    case CMD_GENERAL_SETTINGS:
        togglePanel(hwnd, panelOfCommand(command));
        break;
    case CMD_KEYBOARD:
    case CMD_VELOCITY:
    case CMD_JOYSTICK:
    case CMD_STAFF:
    case CMD_SSGRAPH:
    case CMD_AEGRAPH:
        toggleGadget(hwnd, gadgetOfCommand(command));
        break;

    // The Edit menu.
    case CMD_UNDO:
        undoEdit(hwnd);
        break;
    case CMD_REDO:
        redoEdit(hwnd);
        break;
    case CMD_COMPARE:
        toggleCompare(hwnd);
        break;
    case CMD_COPY_SOURCE:
        copySource(hwnd);
        break;

    // The View menu.
    case CMD_MIDI_MONITOR:
        toggleMonitor(hwnd);
        break;
    case CMD_UPLOAD_GAP:
        runUploadGapDialog(hwnd);
        break;

    // The Sound menu.
    case CMD_MUTATE:
        mutateWorkingPatch(hwnd);
        break;
    case CMD_MUTATION_DEGREE:
        runMutationDegreeDialog(hwnd);
        break;
    case CMD_BLEND:
        blendWorkingPatch(hwnd);
        break;
    case CMD_HILL_CLIMB:
        toggleHillClimb(hwnd);
        break;
    case CMD_LOCKED_SECTIONS:
        runLockedSectionsDialog(hwnd);
        break;

    // The Controllers menu.
    case CMD_LEARN_CONTROLLER:
        learnController(hwnd);
        break;
    case CMD_CONTROLLER_MAPPINGS:
        DialogBox(instanceHandle, MAKEINTRESOURCE(IDD_CONTROLLER_MAPPINGS), hwnd, MAPPINGSDLG);
        break;

    // The Librarian menu.
    default:
        if (command >= CMD_LIBRARY_FIRST && command <= CMD_LIBRARY_LAST) runLibraryCommand(hwnd, command);
        break;
    }
}
