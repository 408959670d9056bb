// The windowing side's script steps: registered as it starts, each defined in the file of its service.
#pragma once

#include <QImage>

#include <string>
#include <vector>

#include "platform.h"

namespace automation {

// The window manager's steps (command, menu, key, the mouse, wheel, state, snapshot, wait, sysclose,
// endsession, events).
void registerBuiltinSteps();  // automation_steps.cpp
// A window's client area with its shown children, painted first, as the snapshot step writes it; a null
// picture for an empty area; false when the window ended while it painted.
bool clientPicture(HWND hwnd, QImage& picture);  // automation_steps.cpp
// On a desktop, with $ZANTRA_SNAPSHOTS naming a folder: SIGUSR1 writes the snapshots of the shown windows.
void snapshotsOnSignal();  // desktop_snapshots.cpp
// clipboard: the clipboard's text into the transcript.
void registerClipboardStep();  // clipboard.cpp

// wait MS: the milliseconds, or false with the error for the script line.
bool parseWaitStep(const std::vector<std::string>& words, int& milliseconds, std::string& error);  // automation_steps.cpp
// endsession: the session manager's question, as if the desktop were about to end.
bool endSessionStep(HWND defaultWindow, const std::vector<std::string>& words, std::string& error);  // session.cpp
// events: the paints and activations since the last report into the transcript.
bool eventsStep(HWND defaultWindow, const std::vector<std::string>& words, std::string& error);  // event_count.cpp

}  // namespace automation
