// The MIDI input's device choice.
#include "midi/midiin.h"

short midiin = -1;
