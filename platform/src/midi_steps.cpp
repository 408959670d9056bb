// Script steps of the MIDI service.
#include "services.h"

void registerMidiSteps() {}
