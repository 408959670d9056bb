// Stands in for the MIDI service's script steps in a program linked without the service (Lumet):
// there is no device to give input to, so the script has no MIDI steps ("midiin" is unknown).
#include "services.h"

void registerMidiSteps() {}
