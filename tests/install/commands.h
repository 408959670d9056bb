// Shell commands for the install tests: their exit status and output, and an install into a prefix.
#pragma once

#include <string>

namespace install {

struct Result {
    int status = -1;     // the exit status, or -1 when the command did not end normally
    std::string output;  // standard output and standard error together
};

// Runs the command with sh -c; words from the outside are to be passed through shellWord().
Result shell(const std::string& command);
std::string shellWord(const std::string& word);

// Installs this build into prefix with cmake --install; fails the test when that fails.
void installInto(const std::string& prefix);

}  // namespace install
