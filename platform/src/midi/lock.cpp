// Device locks: a MIDI device is held by one process at a time, through flock on a file per device.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "midi_backend.h"
#include "registry.h"

namespace midi {

namespace {

// The key becomes a file name: letters, digits, '.', '-' and '_' stay, all else turns into '_'; long
// keys keep their start and a hash of the whole, so distinct keys stay distinct.
std::string fileNameOf(const std::string& key) {
    std::string name;
    for (unsigned char c : key) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '-' || c == '_';
        name += plain ? static_cast<char>(c) : '_';
    }
    uint32_t hash = 2166136261u;
    for (unsigned char c : key) hash = (hash ^ c) * 16777619u;
    if (name.size() > 160) name.resize(160);
    char suffix[16];
    snprintf(suffix, sizeof suffix, "-%08x", hash);
    return "midi-" + name + suffix + ".lock";
}

}  // namespace

DeviceLock::Outcome DeviceLock::take(const std::string& key, DeviceLock& lock) {
    std::string path = paths::runtimeDirectory() + "/" + fileNameOf(key);
    // Close-on-exec: a program started while the device is open must not inherit the hold.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return Outcome::Failed;
    // The lock belongs to this open file: a second open in the same process is refused as well, and
    // the kernel drops it when the process ends, crashed or not.
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int error = errno;
        close(fd);
        return error == EWOULDBLOCK ? Outcome::Held : Outcome::Failed;
    }
    lock = DeviceLock();
    lock.fd_ = fd;
    return Outcome::Taken;
}

DeviceLock::DeviceLock(DeviceLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

DeviceLock& DeviceLock::operator=(DeviceLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

DeviceLock::~DeviceLock() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace midi
