// Beyond the original: hardware controllers mapped to parameters, MIDI ports that come back, and the
// session manager. The state of all three, and the calls the shell and the gadgets make into them.
#pragma once

#include "platform.h"

// --- Ports that come back ---
// The port of the open output or input went away (MM_MOM_GONE, MM_MIM_GONE on the Staff gadget): said once
// a loss, while the editor goes on without it.
void midiPortGone(int output);
// It is back under the same handle: the output gets the working patch, so the synthesiser matches the screen.
void midiPortBack(int output);
