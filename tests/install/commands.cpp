// Shell commands for the install tests.
#include "commands.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

namespace install {

std::string shellWord(const std::string& word) {
    std::string out = "'";
    // A single quote cannot be escaped inside single quotes, so each one closes the string, adds
    // \' and reopens it: it's becomes 'it'\''s'.
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

Result shell(const std::string& command) {
    Result result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    // Reads to the end of the output before pclose waits, so a command that fills the pipe is not
    // left blocked.
    for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, count);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void installInto(const std::string& prefix) {
    Result installed = shell(shellWord(ZANTRA_CMAKE) + " --install " + shellWord(ZANTRA_BUILD_DIR) + " --prefix " + shellWord(prefix));
    // A failed ASSERT returns from this function only; callers need ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_EQ(installed.status, 0) << installed.output;
}

}  // namespace install
