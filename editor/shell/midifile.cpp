// Select MIDI File and Play MIDI File: a standard MIDI file played through the sequencer, which
// borrows the editor's MIDI devices while it plays; the animated cursor; the end of playback.
#include "shell/midifile.h"

#include <cstring>

#include "bank/bank.h"
#include "midi/midiin.h"
#include "midi/midiout.h"
#include "resources/resources.h"
#include "shell/editmenu.h"
#include "shell/state.h"

#define ANIMATION_TIMER 1

static char midiDirectory[MIDI_PATH_SIZE];  // the directory of the last chosen MIDI file
// Not cleared between calls, so the dialog offers the previous choice.
static char midiDialogFile[MIDI_PATH_SIZE];
static char midiDialogTitle[MIDI_PATH_SIZE];
char chosenMidiFile[MIDI_PATH_SIZE];
static short playing;                        // 1 from the start of a playback attempt until its end
static short animationStep;                  // which animation cursor the next tick shows
static UINT timerIdentifier;
static HCURSOR savedCursor;

void selectMidiFile(HWND hwnd) {
    OPENFILENAME request;
    memset(&request, 0, sizeof request);
    request.lStructSize = sizeof request;
    request.hwndOwner = hwnd;
    request.lpstrFilter = "MIDI files (*.mid)\0*.mid\0All files (*.*)\0*.*\0";
    request.nFilterIndex = 1;
    request.lpstrFile = midiDialogFile;
    request.nMaxFile = MIDI_PATH_SIZE;
    request.lpstrFileTitle = midiDialogTitle;
    request.nMaxFileTitle = MIDI_PATH_SIZE;
    request.lpstrInitialDir = midiDirectory;
    request.lpstrTitle = "Select MIDI file";
    request.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    if (!GetOpenFileName(&request)) return;

    // A file in the root leaves the root itself as its directory.
    directoryOf(midiDialogFile, midiDirectory);
    lstrcpy(chosenMidiFile, midiDialogFile);
    EnableMenuItem(GetMenu(hwnd), CMD_PLAY_MIDI_FILE, MF_BYCOMMAND | MF_ENABLED);
}

// Opens the chosen file and plays it to its end, notifying the main window; 0 when it plays.
static int startSequencer(HWND hwnd) {
    MCI_OPEN_PARMS open;
    memset(&open, 0, sizeof open);
    open.lpstrElementName = chosenMidiFile;
    if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, (uintptr_t)&open) != 0) return -1;
    MCI_PLAY_PARMS play;
    memset(&play, 0, sizeof play);
    play.dwCallback = (uintptr_t)hwnd;
    if (mciSendCommand(open.wDeviceID, MCI_PLAY, MCI_NOTIFY, (uintptr_t)&play) == 0) return 0;
    mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, 0);
    return -1;
}

void playMidiFile(HWND hwnd) {
    if (stopMidiFile()) return;

    savedCursor = SetCursor(LoadCursor(NULL, IDC_WAIT));
    closeMidiInput();
    closeMidiOutput();
    playing = 1;
    if (startSequencer(hwnd) == 0) {
        animationStep = 1;
        SetCursor(animationCursor[0]);
        timerIdentifier = SetTimer(hwnd, ANIMATION_TIMER, 500, NULL);
        SetCapture(hwnd);
        return;
    }
    // A file the sequencer refuses is forgotten without a message.
    playing = 0;
    openMidiInput(gadgetHandle[STAFF_GADGET]);
    openMidiOutput(gadgetHandle[STAFF_GADGET]);
    chosenMidiFile[0] = 0;
    EnableMenuItem(GetMenu(hwnd), CMD_PLAY_MIDI_FILE, MF_BYCOMMAND | MF_GRAYED);
    SetCursor(savedCursor);
}

int stopMidiFile() {
    if (!playing) return 0;
    mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0);
    return 1;
}

void advanceAnimation() {
    switch (animationStep) {
    case 0:
        SetCursor(animationCursor[0]);
        animationStep = 1;
        break;
    case 1:
        SetCursor(animationCursor[1]);
        animationStep = 2;
        break;
    default:
        SetCursor(animationCursor[2]);
        animationStep = 0;
        break;
    }
}

// A notification while nothing plays (one that arrives after the editor closed the sequencer itself)
// changes nothing: the devices are the editor's already, and opening them again would open them twice.
void endPlayback(HWND hwnd) {
    if (!playing) return;
    mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0);
    openMidiInput(gadgetHandle[STAFF_GADGET]);
    openMidiOutput(gadgetHandle[STAFF_GADGET]);
    sendProgram();
    // Edits made while the file played were not sent: the synthesiser gets the patch the screen shows,
    // so a comparison with the bank's version is over.
    endCompare();
    sendPatch();
    playing = 0;
    if (timerIdentifier) KillTimer(hwnd, timerIdentifier);
    timerIdentifier = 0;
    SetCursor(savedCursor);
    ReleaseCapture();
}
