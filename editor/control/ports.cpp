// MIDI ports that go away and come back: the layer reopens the same port when it returns; the editor says
// once that it is gone and, when the output is back, sends the patch on the screen to the synthesiser.
#include "control/control.h"

#include "midi/midiout.h"
#include "patch/patch.h"
#include "shell/state.h"

// Set from the loss of a port to its return: one message a loss, however often the gone port is used.
static int outputGone;
static int inputGone;

void midiPortGone(int output) {
    int* gone = output ? &outputGone : &inputGone;
    if (*gone) return;
    *gone = 1;
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(NULL,
               output ? "MIDI output device is gone! Korvan goes on without it and uses it again when it is back."
                      : "MIDI input device is gone! Korvan goes on without it and uses it again when it is back.",
               PROGRAM_TITLE, MB_ICONEXCLAMATION);
}

// What the synthesiser got while the output was gone never arrived, and it may have been switched off:
// the preset is selected again and the working patch sent, as at a load.
void midiPortBack(int output) {
    if (!output) {
        inputGone = 0;
        return;
    }
    outputGone = 0;
    if (!patchIsLoaded()) return;
    sendProgram();
    sendPatch();
}
