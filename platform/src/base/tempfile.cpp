// Temporary file names: <dir>/<prefix><4 hex digits>.tmp in $TMPDIR (else /tmp), created unique.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform.h"

namespace {

// The callers' buffers hold 256 bytes, as the platform's paths do.
constexpr size_t nameBufferSize = 256;

std::string temporaryDirectory() {
    const char* dir = std::getenv("TMPDIR");
    std::string result = dir != nullptr && *dir != '\0' ? dir : "/tmp";
    while (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

// As the platform does, only the first three characters of the prefix are used.
std::string nameFor(const std::string& dir, LPCSTR prefix, unsigned number) {
    std::string start = prefix != nullptr ? std::string(prefix).substr(0, 3) : std::string();
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", number & 0xFFFF);
    return dir + (dir == "/" ? "" : "/") + start + digits + ".tmp";
}

bool copyName(const std::string& name, LPSTR buffer) {
    if (name.size() >= nameBufferSize) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return true;
}

}  // namespace

// With unique 0 the number is chosen and the file created (O_EXCL: no other process gets the same
// name); otherwise the name is made from unique and nothing is created. Returns the number, 0 on failure.
int GetTempFileName(BYTE driveLetter, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
    if (tempFileName == nullptr) return 0;
    const std::string dir = temporaryDirectory();
    if (unique != 0) {
        unsigned number = unique & 0xFFFF;
        return copyName(nameFor(dir, prefix, number), tempFileName) ? static_cast<int>(number) : 0;
    }

    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned start = static_cast<unsigned>(now.tv_nsec ^ (getpid() << 4)) & 0xFFFF;
    for (unsigned step = 0; step < 0x10000; ++step) {
        unsigned number = (start + step) & 0xFFFF;
        if (number == 0) continue;
        std::string name = nameFor(dir, prefix, number);
        if (name.size() >= nameBufferSize) break;
        int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            copyName(name, tempFileName);
            return static_cast<int>(number);
        }
        if (errno != EEXIST) break;  // the directory is not usable: no other name will do better
    }
    tempFileName[0] = '\0';
    return 0;
}
