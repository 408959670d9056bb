// The start-up's own operations: the window classes, the single-instance test and the message loop.
#pragma once

#include "platform.h"

// Registers the main window's class and the six gadget classes; false at the first that fails.
int registerWindowClasses(HINSTANCE instance);
// Brings a running editor's main window to the top; true when there is one.
int isAlreadyRunning();
// Runs the message loop with the main window's accelerators; the quit message's exit code.
int runMessageLoop();
