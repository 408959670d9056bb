// The instance lock: one lock file per program name in the runtime directory, held with flock.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "registry.h"

namespace {

// The descriptor stays open for the life of the process; the kernel drops the lock when the process
// ends, however it ends. It is close-on-exec, so started programs do not inherit it.
int heldLock = -1;
pid_t heldBy = 0;

}  // namespace

namespace registry {

bool takeInstanceLock() {
    if (heldLock >= 0 && heldBy == getpid()) return false;
    std::string path = paths::runtimeDirectory() + "/" + paths::programName() + ".lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;  // no lock to be had: behave as the first instance
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        bool held = errno == EWOULDBLOCK;
        close(fd);
        return held;
    }
    heldLock = fd;
    heldBy = getpid();
    return false;
}

}  // namespace registry
