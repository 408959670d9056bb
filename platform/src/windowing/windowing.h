// The seam between the layer's base (files, processes, profiles, MIDI, the script reader and the
// transcript: free of Qt) and its windowing side (windows, queue, drawing, dialogs, message boxes,
// cursors: Qt). Programs that show windows link both; Lumet and Dorvex, which need a window only on
// their way to an error, link the base and a loader that brings in the windowing side on first need.
#pragma once

namespace windowing {

// Prepares the windowing side before WinMain: where it is linked in, the Qt application, the queue,
// the window manager, the control classes and the script's window steps start now; where it is
// loaded on first need, nothing happens until then. programPath is argv[0], the name Qt is given.
void start(char* programPath);
// The same where the windowing side is loaded on first need, while the program is at work: what Qt
// would otherwise read only at the end is read meanwhile.
void startOnFirstNeed(char* programPath);
// Ends it after WinMain, when it was started.
void stop();

}  // namespace windowing
