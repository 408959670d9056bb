// Fuzz target: any bytes as a settings file, read and written through the private-profile calls.
// No input may crash them or write outside a buffer; a value written is the value read back, and a
// write leaves every other section as it was.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform.h"

namespace {

// The target's own folder under $TMPDIR (else /tmp), removed as the fuzzer ends.
std::string& folder() {
    static std::string path;
    return path;
}

void removeFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder(), ignored);
}

const std::string& settingsPath() {
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zantra-profile-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) __builtin_trap();
        folder() = pattern;
        std::atexit(removeFolder);
        return pattern + "/korvan.ini";
    }();
    return path;
}

void writeSettings(const uint8_t* data, size_t size) {
    int fd = open(settingsPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) __builtin_trap();
    if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) __builtin_trap();
    close(fd);
}

// A read into a buffer of exactly size bytes, so that the sanitizer sees a write beyond it.
std::string read(const char* section, const char* key, int size) {
    std::vector<char> buffer(static_cast<size_t>(size));
    int length = GetPrivateProfileString(section, key, "default", buffer.data(), size, settingsPath().c_str());
    if (length < 0 || length >= size) __builtin_trap();
    return std::string(buffer.data(), static_cast<size_t>(length));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeSettings(data, size);
    const char* file = settingsPath().c_str();
    // Lists of sections and keys, cut to small buffers and whole.
    for (int bufferSize : {1, 2, 7, 65536 * 2}) {
        read(nullptr, nullptr, bufferSize);
        read("configuration", nullptr, bufferSize);
    }
    GetPrivateProfileInt("configuration", "midiout", -1, file);
    std::string kept = read("other", "kept", 4096);

    if (!WritePrivateProfileString("Fuzz", "Key", "written value", file)) __builtin_trap();
    if (read("fuzz", "key", 4096) != "written value") __builtin_trap();
    if (read("other", "kept", 4096) != kept) __builtin_trap();
    if (!WritePrivateProfileString("fuzz", "key", nullptr, file)) __builtin_trap();
    if (read("other", "kept", 4096) != kept) __builtin_trap();
    return 0;
}
