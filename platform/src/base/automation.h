// The automation interface inside the layer: the transcript, the script's answers and its steps.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform.h"

namespace automation {

// A script is running ($ZANTRA_SCRIPT set, even to an empty file): the program is headless and shows
// no real dialog.
bool active();
// Reads the script and registers the steps of the other services; main calls it before WinMain.
void start();
// Takes text as the whole script, from its first line (start reads the file through it).
void loadScript(const std::string& text);

// One transcript line: the fields joined by tabs. Tabs, line ends and other control bytes inside a
// field are written as \t, \n, \r and \xHH, so that every event stays one line.
void transcribe(std::initializer_list<std::string_view> fields);
// A "script" line: what went wrong with a script line.
void scriptProblem(const std::string& line, const std::string& what);

// Answers: each takes the next script line when it answers this kind of interaction; otherwise
// the interaction takes its default, a "script" line says so, and the call returns false.
bool takeMessageBoxAnswer(std::string& answer);           // "yes", "no", "ok"
bool takeFileAnswer(std::string& pathOrCancel);           // a path, or "cancel"
bool takeDialogAnswer(const std::string& caption, std::vector<std::string>& steps);

// Steps: a verb and its words. A service of the layer adds the verbs it implements.
using StepHandler = bool (*)(HWND defaultWindow, const std::vector<std::string>& words, std::string& error);
void registerStep(const char* verb, StepHandler handler);
// What a service finishes before the script's watchdog ends the program (the MIDI service: the message
// on the wire); called on the watchdog's thread.
using EndingHook = void (*)();
void registerEndingHook(EndingHook hook);
void runEndingHooks();
// Splits a step into words; a double-quoted word keeps its blanks and loses its quotes.
std::vector<std::string> splitWords(const std::string& line);
// WINDOW of a step: "main", a window class name, or a top-level window's caption (in double quotes in
// the script; splitWords has taken them off). A class name is tried before a caption.
HWND resolveWindow(const std::string& name);
// Runs one step; defaultWindow stands for a left-out WINDOW (the dialog, in dialog answers).
bool runStep(HWND defaultWindow, const std::string& line, std::string& error);

// Modal loops (dialogs, message boxes, menus) bracket themselves so idle actions wait for them.
void enterModal();
void leaveModal();
bool inModal();

// The script's lines as the idle actions take them (the reader is free of Qt, the idle actions are not).
const std::string* peekLine();  // the next line that is not blank or a comment, null at the end
void skipLine();
bool isAnswer(const std::string& line);
bool onlyAnswersLeft();
std::string quoted(const std::string& line);        // as a "script" line shows it: long lines cut
std::string malformation(const std::string& line);  // what is wrong with it as text, "" when nothing

// The message loop calls this when the queue is empty; true when an action ran or time must pass.
bool runIdle();

// A pop-up menu (TrackPopupMenu) under a script: takes the next line when it is "menu N" for one of
// ids; a grayed item is refused. False (and a "script" line) when nothing is chosen.
bool takePopupMenuChoice(const std::vector<UINT>& ids, const std::vector<UINT>& grayedIds, UINT& chosen);

// Input as a person gives it, at client (x, y) of hwnd: routed through the hit test, capture and
// accelerators like the real input. button 0 is the left, 1 the right button.
enum class MouseAction { press, release, move, doubleClick };
bool injectMouse(HWND hwnd, int x, int y, int button, MouseAction action, bool ctrl, bool shift);
// Notches of the wheel at client (x, y) of hwnd, one input event each: positive toward the user (down),
// negative away from the user (up).
void injectWheel(HWND hwnd, int x, int y, int notches);
// A key pressed and released, with its modifiers around it; character is what it types (0: none).
void injectKey(int virtualKey, int character, bool ctrl, bool shift, bool alt);

}  // namespace automation
