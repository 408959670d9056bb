// Helpers for driving Korvan end to end: banks made by mkbank, a capturing virtual output, transcripts.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "e2e.h"

namespace korvan {

// A device file line for a virtual output (manufacturer 2, product 201 unless given) that captures
// into capturePath.
std::string outputDevice(const std::string& name, const std::string& capturePath, int manufacturer = 2,
                         int product = 201, const std::string& options = "");

// The answer that takes the preselected row of the MIDI output choice dialog.
extern const char* const chooseOutput;

struct Editor {
    e2e::Sandbox sandbox;
    std::string capture;  // the default output's capture file
    std::string devices;  // the device file's text; one capturing output by default
    Editor();
    std::string bank(const std::string& name, const std::vector<std::string>& args);  // makes sandbox/name
    // Runs korvan with the script (and the given command line); the default output is chosen first
    // unless the script says otherwise.
    e2e::Run run(const std::string& script, const std::vector<std::string>& args = {},
                 std::map<std::string, std::string> env = {});
    // Runs korvan and, once the transcript holds a line starting with trigger, calls during() while
    // the editor goes on (the script should leave it time with a wait step).
    e2e::Run runWith(const std::string& script, const std::vector<std::string>& args, const std::string& trigger,
                     const std::function<void()>& during);
    // Inside during(): waits until the transcript of the run in progress holds a line starting with prefix;
    // false when none has come within the time.
    bool waitForLine(const std::string& prefix, int timeoutMilliseconds = 10000);
};

// The texts of the transcript's message boxes, in order.
std::vector<std::string> messages(const e2e::Run& run);
// The titles that patch loads gave the main window, in order (its title at creation left out).
std::vector<std::string> titles(const e2e::Run& run);

// Record index of a bank file, as bytes.
std::string record(const std::string& bank, int index);
// Bytes as spaced upper-case hexadecimal, for readable comparisons.
std::string hex(const std::string& bytes);
// Bytes from spaced hexadecimal text ("C1 7F").
std::string bytes(const std::string& hexText);

bool exists(const std::string& path);
// The save's temporary files (KORVAN.TMP with a unique suffix) in a directory, sorted.
std::vector<std::string> temporaryFiles(const std::string& directory);

// A settings file's keys as "section/key" to value.
std::map<std::string, std::string> readSettings(const std::string& path);

}  // namespace korvan
