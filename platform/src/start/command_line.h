// The command line of the suite's programs: options, then at most one bank.
#pragma once

#include <optional>
#include <string>

namespace start {

// Reads argv: `--help` and `--version` print the usage or the version on standard output, `--` ends
// the options, any other argument that starts with `-` is an unknown option, and a second path is a
// usage error, each said in one line on standard error. The exit code when the program is to end now
// (0 after the usage, 1 when standard output could not take it, 2 after a usage error), else nothing
// with the bank's path (empty: none) in bank. A program without a usage (ProgramName and ProgramUsage
// unset) takes its arguments joined by blanks as its command line, as they stand.
std::optional<int> readCommandLine(int argc, char** argv, std::string& bank);

// One line on standard error when the bank cannot be opened for reading: its path and the system's
// reason. The program goes on and says so in its own words.
void reportUnreadableBank(const std::string& bank);

}  // namespace start
