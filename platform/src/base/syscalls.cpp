// The system-call seam of the file service, with the faults planted by ZANTRA_FAULTS or setFaults().
#include "syscalls.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Wraps the file calls so that chosen ones can be made to fail or fall short. Each wrapper first
// asks fails, which counts the call under tableMutex and looks for a planted fault with that
// number; without one the real call goes ahead. Faults arrive as text, from the environment or
// setFaults; parse turns it into one list per kind and install puts the lists in the table. These
// values index that table, so its rows must keep this order.
enum Kind { Open, Read, Write, Close, Fsync, Rename, Unlink, KindCount };

struct Fault {
    unsigned from = 0;    // the first failing call, counted from 1
    bool onward = false;  // every later call fails as well
    int error = EIO;
    long limit = -1;      // a write: not failed but cut to this many bytes, as a full disk cuts it
};

// The table: one row per kind of call, its count so far and its planted faults.
struct Call {
    const char* name;
    unsigned count;
    std::vector<Fault> faults;
};

Call table[KindCount] = {
    {"open", 0, {}}, {"read", 0, {}}, {"write", 0, {}}, {"close", 0, {}},
    {"fsync", 0, {}}, {"rename", 0, {}}, {"unlink", 0, {}},
};

struct ErrorName {
    const char* name;
    int value;
};
const ErrorName errorNames[] = {
    {"EIO", EIO},       {"ENOSPC", ENOSPC}, {"ENOENT", ENOENT}, {"EACCES", EACCES}, {"EPERM", EPERM},
    {"EEXIST", EEXIST}, {"EROFS", EROFS},   {"EDQUOT", EDQUOT}, {"EBADF", EBADF},   {"EXDEV", EXDEV},
    {"EINTR", EINTR},
};

std::mutex tableMutex;
bool environmentRead = false;

// Fills the caller's lists and reads only the fixed names of the table, so it needs no lock and a
// text that fails halfway leaves the planted faults alone.
bool parse(const std::string& list, std::vector<Fault> (&faults)[KindCount]) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // After the last item start moves past the end, which stops the loop; a trailing comma
        // gives one more, empty item, which is skipped.
        start = comma == std::string::npos ? list.size() + 1 : comma + 1;
        if (item.empty()) continue;
        size_t colon = item.find(':');
        if (colon == std::string::npos) return false;
        std::string name = item.substr(0, colon);
        int kind = 0;
        while (kind < KindCount && name != table[kind].name) ++kind;
        if (kind == KindCount) return false;

        Fault fault;
        const char* text = item.c_str() + colon + 1;
        char* end = nullptr;
        unsigned long number = std::strtoul(text, &end, 10);
        if (end == text || number == 0) return false;
        fault.from = static_cast<unsigned>(number);
        if (*end == '+') {
            fault.onward = true;
            ++end;
        }
        // Only a write can be cut short; '@' after another kind falls through to the last branch
        // and is refused. "write:1@100" gives from 1 and limit 100.
        if (*end == '@' && kind == Write) {
            const char* bytes = end + 1;
            unsigned long limit = std::strtoul(bytes, &end, 10);
            if (end == bytes || limit > 1UL << 30) return false;
            fault.limit = static_cast<long>(limit);
        } else if (*end == '=') {
            ++end;
            bool known = false;
            for (const ErrorName& error : errorNames) {
                if (std::strcmp(end, error.name) == 0) {
                    fault.error = error.value;
                    known = true;
                }
            }
            if (!known) return false;
        } else if (*end != '\0') {
            return false;
        }
        faults[kind].push_back(fault);
    }
    return true;
}

// The caller must hold tableMutex. Counts restart, so fault numbers are relative to the latest
// install.
void install(std::vector<Fault> (&faults)[KindCount]) {
    for (int kind = 0; kind < KindCount; ++kind) {
        table[kind].faults = std::move(faults[kind]);
        table[kind].count = 0;
    }
}

// Counts the call; true (with errno set) when a planted fault makes it fail. A fault that cuts the
// call short sets *limit instead.
bool fails(Kind kind, long* limit = nullptr) {
    std::lock_guard<std::mutex> lock(tableMutex);
    if (!environmentRead) {
        // Set before parsing, so an unreadable list is reported once and not at every call. The
        // current call is counted after this block and is therefore number 1 for the new faults.
        environmentRead = true;
        const char* list = std::getenv("ZANTRA_FAULTS");
        if (list != nullptr) {
            std::vector<Fault> faults[KindCount];
            if (parse(list, faults)) install(faults);
            else std::fprintf(stderr, "ZANTRA_FAULTS: cannot read \"%s\"; no faults planted\n", list);
        }
    }
    Call& call = table[kind];
    unsigned number = ++call.count;
    // The first matching fault in list order decides. With "write:2+" the 3rd write matches
    // because 3 > 2.
    for (const Fault& fault : call.faults) {
        if (number == fault.from || (fault.onward && number > fault.from)) {
            if (fault.limit >= 0) {
                if (limit != nullptr) *limit = fault.limit;
                // A cut is not a failure: the call goes on, and the wrapper shortens it by *limit.
                return false;
            }
            errno = fault.error;
            return true;
        }
    }
    return false;
}

}  // namespace

namespace syscalls {

int open(const char* path, int flags, mode_t mode) {
    if (fails(Open)) return -1;
    int fd;
    // The retry stays outside the counting, so an interrupted call still counts once. A planted
    // EINTR has already returned above and does reach the caller.
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t read(int fd, void* buffer, size_t count) {
    if (fails(Read)) return -1;
    ssize_t result;
    do {
        result = ::read(fd, buffer, count);
    } while (result < 0 && errno == EINTR);
    return result;
}

ssize_t write(int fd, const void* buffer, size_t count) {
    long limit = -1;
    if (fails(Write, &limit)) return -1;
    // With limit 100 a write of 4096 bytes asks for 100, while one of 60 stays at 60.
    if (limit >= 0 && count > static_cast<size_t>(limit)) count = static_cast<size_t>(limit);
    ssize_t result;
    do {
        result = ::write(fd, buffer, count);
    } while (result < 0 && errno == EINTR);
    return result;
}

int close(int fd) {
    bool planted = fails(Close);
    // The real close below still runs and may change errno, so the planted error is kept aside.
    int saved = errno;
    // Never retried: on Linux the descriptor is gone even when close reports EINTR.
    int result = ::close(fd);
    if (planted) {
        errno = saved;
        return -1;
    }
    return result;
}

int fsync(int fd) {
    if (fails(Fsync)) return -1;
    return ::fsync(fd);
}

int rename(const char* from, const char* to, bool noReplace) {
    if (fails(Rename)) return -1;
    if (!noReplace) return ::rename(from, to);
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    // These two errors are taken to mean that the flag is not supported; others, such as EEXIST,
    // go to the caller as they are.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the atomic form: test, then rename.
    if (::access(to, F_OK) == 0 || errno != ENOENT) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
}

int unlink(const char* path) {
    if (fails(Unlink)) return -1;
    return ::unlink(path);
}

bool setFaults(const std::string& list) {
    std::vector<Fault> faults[KindCount];
    bool ok = parse(list, faults);
    std::lock_guard<std::mutex> lock(tableMutex);
    // Keeps a later first call from reading ZANTRA_FAULTS over the faults set here, even when the
    // text did not parse.
    environmentRead = true;
    if (!ok) {
        // Installing empty lists clears earlier faults and restarts the counts; the partly filled
        // ones are dropped.
        std::vector<Fault> none[KindCount];
        install(none);
        return false;
    }
    install(faults);
    return true;
}

}  // namespace syscalls
