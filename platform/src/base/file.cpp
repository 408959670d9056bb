// DOS file calls on POSIX descriptors, with DOS rules for read-only files, delete and rename.
//
// A file whose owner lacks write permission counts as read-only, as the DOS attribute did, whoever
// runs the program (root included): it cannot be opened for writing, truncated by _lcreat or deleted.
// Only regular files are files here: a named pipe, a device, a socket or a directory is refused at
// once, never opened in a way that could wait for a writer or a device.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "files.h"
#include "platform.h"
#include "syscalls.h"

namespace {

// The DOS read-only attribute: no write permission for the owner.
bool readOnly(const struct stat& info) { return (info.st_mode & S_IWUSR) == 0; }

bool isReadOnlyFile(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 && S_ISREG(info.st_mode) && readOnly(info);
}

int seamOpen(const char* path, int flags, mode_t mode) { return syscalls::open(path, flags, mode); }

// Sets errno for a file that exists but is not a regular file.
void refuseKind(mode_t mode) { errno = S_ISDIR(mode) ? EISDIR : EINVAL; }

// Opens an existing regular file.
HFILE openExisting(LPCSTR path, int mode) {
    if (path == nullptr || *path == '\0') {
        errno = ENOENT;
        return HFILE_ERROR;
    }
    int access = mode & 0x3;
    int flags = access == OF_WRITE ? O_WRONLY : access == OF_READWRITE ? O_RDWR : O_RDONLY;
    if (flags != O_RDONLY && isReadOnlyFile(path)) {
        errno = EACCES;
        return HFILE_ERROR;
    }
    int fd = files::openRegular(path, flags | O_CLOEXEC, seamOpen);
    return fd < 0 ? HFILE_ERROR : fd;
}

HFILE createFile(LPCSTR path, int attributes) {
    if (path == nullptr || *path == '\0') {
        errno = ENOENT;
        return HFILE_ERROR;
    }
    if (isReadOnlyFile(path)) {
        errno = EACCES;
        return HFILE_ERROR;
    }
    // An existing file that is not a regular one is left alone: a device is never truncated.
    struct stat info {};
    if (stat(path, &info) == 0 && !S_ISREG(info.st_mode)) {
        refuseKind(info.st_mode);
        return HFILE_ERROR;
    }
    // Attribute bit 0 is DOS read-only: the file is created without write permission.
    mode_t mode = (attributes & 1) ? 0444 : 0666;
    int fd = syscalls::open(path, O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) return HFILE_ERROR;
    bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!regular) refuseKind(info.st_mode);
    // An empty file (a new one, or GetTempFileName's) is not truncated: ext4 takes a truncation to
    // nothing for a file's contents being replaced and writes the file out as it is closed, which
    // holds up its closer for nothing when there were no contents.
    bool truncated = regular && (info.st_size == 0 || ftruncate(fd, 0) == 0);
    if (!truncated || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        int error = errno;
        ::close(fd);
        errno = error;
        return HFILE_ERROR;
    }
    return fd;
}

WORD dosError(int error) {
    switch (error) {
    case 0: return 0;
    case ENOENT: return 2;   // file not found
    case ENOTDIR: return 3;  // path not found
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EISDIR: case EROFS: case EEXIST: return 5;  // access denied
    default: return 31;      // general failure
    }
}

void describe(LPCSTR path, OFSTRUCT* info, int error) {
    if (info == nullptr) return;
    info->cBytes = static_cast<BYTE>(std::min<size_t>(sizeof(OFSTRUCT), 0xFF));
    info->fFixedDisk = 1;
    info->nErrCode = dosError(error);
    std::string full = path ? path : "";
    if (!full.empty() && full[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) != nullptr) full = std::string(cwd) + (cwd[1] ? "/" : "") + full;
    }
    size_t length = std::min(full.size(), sizeof info->szPathName - 1);
    std::memcpy(info->szPathName, full.data(), length);
    info->szPathName[length] = '\0';
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

namespace files {

int openRegular(const char* path, int flags, OpenCall openCall) {
    // The test before the open keeps devices from being opened at all (some act on an open); the
    // test after it holds even when the name was changed in between.
    struct stat info {};
    if (stat(path, &info) == 0 && !S_ISREG(info.st_mode)) {
        refuseKind(info.st_mode);
        return -1;
    }
    flags |= O_NONBLOCK | O_NOCTTY;
    int fd = openCall != nullptr ? openCall(path, flags, 0) : ::open(path, flags);
    if (fd < 0) return -1;
    bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!regular) refuseKind(info.st_mode);
    if (!regular || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

std::string realFile(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr) return resolved;
    struct stat entry {};
    if (lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) return "";  // a link that leads nowhere
    return path;
}

void takeModeAndOwner(int fd, const struct stat& old) {
    mode_t mode = old.st_mode & 07777;
    struct stat now {};
    bool sameOwner = fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid;
    if (!sameOwner && fchown(fd, old.st_uid, old.st_gid) != 0) mode &= ~(S_ISUID | S_ISGID);
    fchmod(fd, mode);
}

}  // namespace files

HFILE _lopen(LPCSTR path, int mode) { return openExisting(path, mode); }

HFILE _lcreat(LPCSTR path, int attributes) { return createFile(path, attributes); }

UINT _lread(HFILE file, LPVOID buffer, UINT count) {
    if (count == 0) return 0;
    if (count > INT_MAX) count = INT_MAX;
    ssize_t result = syscalls::read(file, buffer, count);
    return result < 0 ? static_cast<UINT>(-1) : static_cast<UINT>(result);
}

// A count of 0 truncates the file at the current position, as the platform's _lwrite does.
UINT _lwrite(HFILE file, const void* buffer, UINT count) {
    if (count == 0) {
        off_t position = lseek(file, 0, SEEK_CUR);
        if (position < 0 || ftruncate(file, position) != 0) return static_cast<UINT>(-1);
        return 0;
    }
    if (count > INT_MAX) count = INT_MAX;
    ssize_t result = syscalls::write(file, buffer, count);
    return result < 0 ? static_cast<UINT>(-1) : static_cast<UINT>(result);
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    int whence = origin == FILE_CURRENT ? SEEK_CUR : origin == FILE_END ? SEEK_END : SEEK_SET;
    if (origin < FILE_BEGIN || origin > FILE_END) {
        errno = EINVAL;
        return -1;
    }
    off_t result = lseek(file, offset, whence);
    return result < 0 ? -1 : static_cast<LONG>(result);
}

HFILE _lclose(HFILE file) { return syscalls::close(file) == 0 ? 0 : HFILE_ERROR; }

HFILE OpenFile(LPCSTR path, OFSTRUCT* info, UINT style) {
    if ((style & OF_REOPEN) && info != nullptr) path = info->szPathName;
    if (style & OF_PARSE) {
        describe(path, info, 0);
        return 0;
    }
    errno = 0;
    HFILE result;
    if (style & OF_DELETE) {
        result = DeleteFileDos(path) == 0 ? 1 : HFILE_ERROR;
    } else if (style & OF_CREATE) {
        result = createFile(path, 0);
    } else {
        result = openExisting(path, static_cast<int>(style));
        if (result != HFILE_ERROR && (style & OF_EXIST)) syscalls::close(result);  // the handle is closed
    }
    describe(path, info, result == HFILE_ERROR ? (errno ? errno : EIO) : 0);
    return result;
}

int DeleteFileDos(LPCSTR path) {
    struct stat info {};
    if (path == nullptr || lstat(path, &info) != 0) return -1;
    if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    if (S_ISREG(info.st_mode) && readOnly(info)) {
        errno = EACCES;
        return -1;
    }
    return syscalls::unlink(path) == 0 ? 0 : -1;
}

int RenameFileDos(LPCSTR from, LPCSTR to) {
    if (from == nullptr || to == nullptr) return -1;
    return syscalls::rename(from, to, true) == 0 ? 0 : -1;
}

HFILE CreateUniqueFile(LPSTR path) {
    if (path == nullptr || *path == '\0') return HFILE_ERROR;
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr size_t suffixLength = 7;  // a dot and six letters
    std::string base = path;
    if (base.size() + suffixLength >= OFS_MAXPATHNAME) {
        errno = ENAMETOOLONG;
        return HFILE_ERROR;
    }
    // O_EXCL with O_CREAT never follows a link and never opens a file that is there already.
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[suffixLength - 1];
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return HFILE_ERROR;
        std::string name = base + ".";
        for (unsigned char byte : random) name += letters[byte % (sizeof letters - 1)];
        int fd = syscalls::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // Held while open, so that RemoveStaleUniqueFiles knows a file still in use.
            flock(fd, LOCK_EX | LOCK_NB);
            std::memcpy(path, name.c_str(), name.size() + 1);
            return fd;
        }
        if (errno != EEXIST) return HFILE_ERROR;
    }
    return HFILE_ERROR;
}

namespace {

// A name CreateUniqueFile made from base: base, a dot and six of its letters.
bool uniqueNameOf(const std::string& name, const std::string& base) {
    if (name.size() != base.size() + 7 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.')
        return false;
    for (size_t i = base.size() + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

}  // namespace

int RemoveStaleUniqueFiles(LPCSTR path, UINT olderThanSeconds) {
    if (path == nullptr || *path == '\0') return 0;
    std::string whole = path;
    size_t slash = whole.rfind('/');
    std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : whole.substr(0, slash);
    std::string base = slash == std::string::npos ? whole : whole.substr(slash + 1);
    DIR* listing = opendir(directory.c_str());
    if (!listing) return 0;
    int removed = 0;
    time_t now = time(nullptr);
    while (dirent* entry = readdir(listing)) {
        if (!uniqueNameOf(entry->d_name, base)) continue;
        std::string name = (directory == "/" ? "" : directory) + "/" + entry->d_name;
        int fd = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {}, again {};
        // Ours as CreateUniqueFile made it (a regular file of this user, mode 0600, one name), long
        // untouched, and held by no program; the name still the file looked at when it goes.
        bool stale = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid() &&
                     (info.st_mode & 07777) == 0600 && info.st_nlink == 1 &&
                     info.st_mtim.tv_sec + static_cast<time_t>(olderThanSeconds) < now &&
                     flock(fd, LOCK_EX | LOCK_NB) == 0 && lstat(name.c_str(), &again) == 0 &&
                     again.st_dev == info.st_dev && again.st_ino == info.st_ino;
        if (stale && unlink(name.c_str()) == 0) ++removed;
        close(fd);
    }
    closedir(listing);
    return removed;
}

int ResolveLinks(LPCSTR path, LPSTR buffer, int size) {
    char resolved[PATH_MAX];
    if (path == nullptr || buffer == nullptr || realpath(path, resolved) == nullptr) return -1;
    size_t length = std::strlen(resolved);
    if (length >= static_cast<size_t>(size)) return -1;
    std::memcpy(buffer, resolved, length + 1);
    return 0;
}

namespace {

// Writes the whole of the file open at from over the file at target, in place, and syncs it.
bool rewriteInPlace(int from, const std::string& target) {
    int to = syscalls::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (to < 0) return false;
    bool ok = lseek(from, 0, SEEK_SET) == 0;
    off_t size = 0;
    char buffer[65536];
    while (ok) {
        ssize_t got = syscalls::read(from, buffer, sizeof buffer);
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < got;) {
            ssize_t put = syscalls::write(to, buffer + done, static_cast<size_t>(got - done));
            if (put <= 0) ok = false;
            else done += put;
        }
        size += got;
    }
    ok = ok && ftruncate(to, size) == 0 && syscalls::fsync(to) == 0;
    return syscalls::close(to) == 0 && ok;
}

}  // namespace

// The new file's data reach the disk before the rename, and the rename before the call returns, so
// a crash leaves either the old file or the complete new one. A target reached through symbolic links
// is the file at their end; the new file takes its permissions and, where this process may, its owner
// and group; a target not there yet gets the permissions of any new file (0666 less the umask). A target with further hard links keeps them: its directory entries cannot all be renamed
// over, so the new contents are written into it, and the new file is removed only once they are on
// the disk (a crash in between leaves it whole beside the target).
int ReplaceFileAtomic(LPCSTR from, LPCSTR to) {
    if (from == nullptr || to == nullptr) return -1;
    std::string target = files::realFile(to);
    if (target.empty()) {
        errno = ELOOP;
        return -1;
    }
    int fd = syscalls::open(from, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat old {};
    bool exists = stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        syscalls::close(fd);
        refuseKind(old.st_mode);
        return -1;
    }
    if (exists && old.st_nlink > 1) {
        bool synced = syscalls::fsync(fd) == 0 && rewriteInPlace(fd, target);
        if (syscalls::close(fd) != 0 || !synced) return -1;
        // The target holds the new contents: a copy left behind is no failure of the replace.
        syscalls::unlink(from);
        return 0;
    }
    if (exists) {
        files::takeModeAndOwner(fd, old);
    } else {
        // A target made anew gets the mode every new file of this process gets; the new file's own
        // (its owner's alone) served its time as a temporary file.
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    bool synced = syscalls::fsync(fd) == 0;
    bool closed = syscalls::close(fd) == 0;
    if (!synced || !closed) return -1;
    if (syscalls::rename(from, target.c_str(), false) != 0) return -1;
    // The replace has happened; a directory that cannot be synced (some file systems refuse) does not
    // undo it, so it is not reported.
    int dir = syscalls::open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        syscalls::fsync(dir);
        syscalls::close(dir);
    }
    return 0;
}
