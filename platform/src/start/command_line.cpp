// The command line's options and bank, and the line for a bank that cannot be read.
#include "command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform.h"

namespace start {

namespace {

int printAnswer(bool help) {
    // Output is buffered, so a full disk may show only at the flush; the exit code is 0 only when
    // each write and the flush succeed.
    bool written = std::printf("%s %s\n", ProgramName, ZANTRA_VERSION) > 0;
    if (help) written = std::fputs(ProgramUsage, stdout) >= 0 && written;
    return std::fflush(stdout) == 0 && written ? 0 : 1;
}

// what: the mistake, with %s for the argument.
int usageError(const char* what, const char* argument) {
    std::fprintf(stderr, "%s: ", ProgramName);
    // The message itself is the format, so it must hold exactly one %s and no other conversion.
    std::fprintf(stderr, what, argument);
    std::fprintf(stderr, "; see %s --help\n", ProgramName);
    return 2;
}

}  // namespace

std::optional<int> readCommandLine(int argc, char** argv, std::string& bank) {
    bank.clear();
    if (ProgramName == nullptr || ProgramUsage == nullptr) {
        for (int i = 1; i < argc; ++i) {
            if (i > 1) bank += ' ';
            bank += argv[i];
        }
        return std::nullopt;
    }
    bool options = true, named = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // Arguments are judged left to right: `a.bnk --help` prints the usage, `a b --help` stops
        // at b. A lone `-` counts as an unknown option; after `--`, `-x` is a bank.
        if (options && argument[0] == '-') {
            if (std::strcmp(argument, "--") == 0) options = false;
            else if (std::strcmp(argument, "--help") == 0) return printAnswer(true);
            else if (std::strcmp(argument, "--version") == 0) return printAnswer(false);
            else return usageError("unknown option '%s'", argument);
            continue;
        }
        if (named) return usageError("one bank at a time, not also '%s'", argument);
        // An empty bank tells the caller that none was named, so an empty argument cannot pass as
        // a path. The %s prints nothing here.
        if (argument[0] == '\0') return usageError("an empty bank path%s", argument);
        bank = argument;
        named = true;
    }
    return std::nullopt;
}

void reportUnreadableBank(const std::string& bank) {
    if (ProgramName == nullptr || bank.empty()) return;
    struct stat info {};
    int error = 0;
    if (stat(bank.c_str(), &info) != 0) error = errno;
    else if (S_ISDIR(info.st_mode)) error = EISDIR;
    else if (S_ISREG(info.st_mode)) {
        // stat succeeds without read permission, so only opening the file shows whether it can be
        // read.
        int fd = open(bank.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) error = errno;
        else close(fd);
    }
    // A failed stat leaves info zeroed, hence the test of error: only an existing pipe, socket or
    // device gets this message, and it is never opened.
    if (!S_ISREG(info.st_mode) && error == 0) {
        std::fprintf(stderr, "%s: cannot open '%s': not a regular file\n", ProgramName, bank.c_str());
        return;
    }
    if (error != 0) std::fprintf(stderr, "%s: cannot open '%s': %s\n", ProgramName, bank.c_str(), std::strerror(error));
}

}  // namespace start
