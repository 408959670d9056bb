// The 3-D look of dialogs comes from the toolkit: the CTL3D calls are accepted and do nothing.
#include "platform.h"

BOOL Ctl3dRegister(HINSTANCE) { return TRUE; }
BOOL Ctl3dAutoSubclass(HINSTANCE) { return TRUE; }
BOOL Ctl3dUnregister(HINSTANCE) { return TRUE; }
