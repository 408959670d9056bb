// The gadgets' shared playing state and the Keyboard's button handles.
#include "gadgets/gadgets.h"

short currentNote = 60;
HWND fileButtonHandle, playButtonHandle, nameButtonHandle, mixerButtonHandle;
