// The automation interface inside the layer: the transcript, the script's answers and its steps.
#pragma once

#include <string>
#include <vector>

#include "platform.h"

namespace automation {

// A script is running ($ZANTRA_SCRIPT set): the program is headless and shows no real dialog.
bool active();

// One transcript line: the fields joined by tabs.
void transcribe(const std::vector<std::string>& fields);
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
// Splits a step into words; a double-quoted word keeps its blanks.
std::vector<std::string> splitWords(const std::string& line);
// WINDOW of a step: "main", a window class name, or a top-level window's caption in double quotes.
HWND resolveWindow(const std::string& name);
// Runs one step; defaultWindow stands for a left-out WINDOW (the dialog, in dialog answers).
bool runStep(HWND defaultWindow, const std::string& line, std::string& error);

// Modal loops (dialogs, message boxes, menus) bracket themselves so idle actions wait for them.
void enterModal();
void leaveModal();

// The message loop calls this when the queue is empty; true when an action ran or time must pass.
bool runIdle();

}  // namespace automation
