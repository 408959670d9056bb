// Hardware controllers mapped to parameters: Learn maps the next controller to the parameter of the panel
// control used last; a mapped controller's 0 to 127 is scaled over its parameter's range (list entries by
// their index), shown in the open panels and graphs, and sent coalesced. A turn of one knob is one undo step.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bank/bank.h"
#include "control/control.h"
#include "midi/midiout.h"
#include "patch/catalogue.h"
#include "patch/history.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/editmenu.h"
#include "shell/state.h"

// Changes of one parameter closer than this are one undo step: the turn of a knob.
#define TURN_GAP_MS 500
#define MAPPING_KEY_SIZE 16
#define MAPPING_TEXT_SIZE 32

ControllerMapping controllerMappings[MAPPING_COUNT];
int mappingCount;
int lastPanelParameter = -1;
int learning;

static int learningOffset;
// The parameter the last controller change set, and when; -1 after an edit of another kind.
static int turningOffset = -1;
static DWORD turnedAt;

// Parameters a controller can set: those a panel edits with a value, not the name's characters.
static const ParameterEntry* mappableParameter(int offset) {
    if (offset < PARAM_OFFSET(0) || offset > PATCH_SIZE - 3 || (offset - PARAM_OFFSET(0)) % 2) return 0;
    const ParameterEntry* entry = findParameter(offset);
    if (!entry || entry->shownAs == SHOWN_AS_TEXT || entry->shownAs == NOT_EDITED) return 0;
    return entry;
}

static int findMapping(int channel, int controller) {
    for (int i = 0; i < mappingCount; ++i)
        if (controllerMappings[i].channel == channel && controllerMappings[i].controller == controller) return i;
    return -1;
}

// "mapping1=1 74 61": the channel as people count them, the controller number, the parameter offset. A
// line that does not read so is left out.
void loadControllerMappings() {
    mappingCount = 0;
    int count = (int)GetPrivateProfileInt("controllers", "mappings", 0, SETTINGS_FILE);
    for (int i = 1; i <= count && i <= MAPPING_COUNT; ++i) {
        char key[MAPPING_KEY_SIZE], text[MAPPING_TEXT_SIZE];
        wsprintf(key, "mapping%d", i);
        GetPrivateProfileString("controllers", key, "", text, sizeof text, SETTINGS_FILE);
        int channel = 0, controller = 0, offset = 0;
        char rest = 0;
        if (sscanf(text, "%d %d %d %c", &channel, &controller, &offset, &rest) != 3) continue;
        if (channel < 1 || channel > 16 || controller < 0 || controller > 127 || !mappableParameter(offset)) continue;
        if (findMapping(channel - 1, controller) >= 0) continue;
        controllerMappings[mappingCount].channel = (BYTE)(channel - 1);
        controllerMappings[mappingCount].controller = (BYTE)controller;
        controllerMappings[mappingCount].offset = (short)offset;
        ++mappingCount;
    }
}

void saveControllerMappings() {
    char key[MAPPING_KEY_SIZE], text[MAPPING_TEXT_SIZE];
    int stored = (int)GetPrivateProfileInt("controllers", "mappings", 0, SETTINGS_FILE);
    wsprintf(text, "%d", mappingCount);
    WritePrivateProfileString("controllers", "mappings", text, SETTINGS_FILE);
    for (int i = 0; i < mappingCount; ++i) {
        wsprintf(key, "mapping%d", i + 1);
        wsprintf(text, "%d %d %d", controllerMappings[i].channel + 1, controllerMappings[i].controller,
                 controllerMappings[i].offset);
        WritePrivateProfileString("controllers", key, text, SETTINGS_FILE);
    }
    // Lines beyond the count are emptied, so that no removed mapping comes back.
    for (int i = mappingCount; i < stored && i < MAPPING_COUNT; ++i) {
        wsprintf(key, "mapping%d", i + 1);
        WritePrivateProfileString("controllers", key, "", SETTINGS_FILE);
    }
}

void noteParameterEdit(int what) {
    turningOffset = -1;
    if (mappableParameter(what)) lastPanelParameter = what;
}

static void showLearning() {
    CheckMenuItem(GetMenu(mainWindow), CMD_LEARN_CONTROLLER, MF_BYCOMMAND | (learning ? MF_CHECKED : MF_UNCHECKED));
}

void learnController(HWND hwnd) {
    if (learning) {
        learning = 0;
        showLearning();
        return;
    }
    if (lastPanelParameter < 0) {
        MessageBeep(MB_ICONEXCLAMATION);
        MessageBox(hwnd, "Move a control of a panel first: Learn maps the next controller to its parameter.",
                   PROGRAM_TITLE, MB_ICONEXCLAMATION);
        return;
    }
    learningOffset = lastPanelParameter;
    learning = 1;
    showLearning();
}

static void makeMapping(int channel, int controller) {
    int index = findMapping(channel, controller);
    if (index < 0) {
        if (mappingCount == MAPPING_COUNT) {
            MessageBeep(MB_ICONEXCLAMATION);
            MessageBox(mainWindow, "All 64 controller mappings are in use! Remove one first.", PROGRAM_TITLE,
                       MB_ICONEXCLAMATION);
            return;
        }
        index = mappingCount++;
    }
    controllerMappings[index].channel = (BYTE)channel;
    controllerMappings[index].controller = (BYTE)controller;
    controllerMappings[index].offset = (short)learningOffset;
    saveControllerMappings();
}

// 0 to 127 over minimum to maximum, rounded to the nearest: both ends are reached.
static int scaled(int value, int minimum, int maximum) {
    return minimum + (value * (maximum - minimum) + 63) / 127;
}

// Writes the controller's value into the working patch; false when nothing changed.
static int writeControllerValue(int offset, int value) {
    const ParameterEntry* entry = mappableParameter(offset);
    if (!entry) return 0;
    unsigned char before[2] = {workingPatch[offset], workingPatch[offset + 1]};
    if (entry->shownAs == SHOWN_AS_SAMPLE) {
        putSamplePosition(workingPatch, offset, scaled(value, 0, SAMPLE_LIST_COUNT - 1));
    } else {
        short stored;
        if (entry->shownAs == SHOWN_AS_LINK) {
            // Row 0 is no link, then the open bank's patches in bank order.
            int row = scaled(value, 0, bankIndex.lastIndex + 1);
            stored = row == 0 ? (short)-1 : (short)bankIndex.presetNumbers[row - 1];
        } else {
            stored = (short)scaled(value, entry->minimum, entry->maximum);
        }
        workingPatch[offset] = (unsigned char)(stored & 0x7F);
        workingPatch[offset + 1] = (unsigned char)((stored >> 7) & 0x7F);
    }
    return before[0] != workingPatch[offset] || before[1] != workingPatch[offset + 1];
}

static void setMappedParameter(int offset, int value) {
    if (!patchIsLoaded() || !writeControllerValue(offset, value)) return;
    DWORD now = GetTickCount();
    if (offset == turningOffset && now - turnedAt < TURN_GAP_MS)
        recordMergedStep(offset);
    else
        recordStep(offset);
    turningOffset = offset;
    turnedAt = now;
    endCompare();
    updateEditMenu();
    refreshPanelsAndGraphs();
    sendPatchWhenFree();
}

int takeControllerMessage(DWORD message) {
    BYTE status = (BYTE)(message & 0xFF);
    if ((status & 0xF0) != 0xB0) return 0;
    int channel = status & 0x0F;
    int controller = (int)((message >> 8) & 0x7F);
    int value = (int)((message >> 16) & 0x7F);
    if (learning) {
        learning = 0;
        showLearning();
        makeMapping(channel, controller);
        return 1;
    }
    int index = findMapping(channel, controller);
    if (index < 0) return 0;
    setMappedParameter(controllerMappings[index].offset, value);
    return 1;
}

void describeMapping(const ControllerMapping* mapping, char* text) {
    char name[64];
    stepName(mapping->offset, name);
    wsprintf(text, "CC %d  Channel %d  %s", mapping->controller, mapping->channel + 1, name);
}

void removeMapping(int index) {
    if (index < 0 || index >= mappingCount) return;
    memmove(&controllerMappings[index], &controllerMappings[index + 1],
            (size_t)(mappingCount - index - 1) * sizeof controllerMappings[0]);
    --mappingCount;
    saveControllerMappings();
}
