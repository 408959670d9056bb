// DOS file calls on POSIX descriptors, with DOS rules for read-only files, delete and rename.
//
// A file whose owner lacks write permission counts as read-only, as the DOS attribute did, whoever
// runs the program (root included): it cannot be opened for writing, truncated by _lcreat or deleted.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "platform.h"
#include "syscalls.h"

namespace {

// The DOS read-only attribute: no write permission for the owner.
bool readOnly(const struct stat& info) { return (info.st_mode & S_IWUSR) == 0; }

bool isReadOnlyFile(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 && S_ISREG(info.st_mode) && readOnly(info);
}

// Opens an existing file; a directory is not a file here.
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
    int fd = syscalls::open(path, flags | O_CLOEXEC);
    if (fd < 0) return HFILE_ERROR;
    struct stat info {};
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return HFILE_ERROR;
    }
    return fd;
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
    // Attribute bit 0 is DOS read-only: the file is created without write permission.
    mode_t mode = (attributes & 1) ? 0444 : 0666;
    int fd = syscalls::open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    return fd < 0 ? HFILE_ERROR : fd;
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

// The new file's data reach the disk before the rename, and the rename before the call returns, so
// a crash leaves either the old file or the complete new one.
int ReplaceFileAtomic(LPCSTR from, LPCSTR to) {
    if (from == nullptr || to == nullptr) return -1;
    int fd = syscalls::open(from, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    bool synced = syscalls::fsync(fd) == 0;
    bool closed = syscalls::close(fd) == 0;
    if (!synced || !closed) return -1;
    if (syscalls::rename(from, to, false) != 0) return -1;
    // The replace has happened; a directory that cannot be synced (some file systems refuse) does not
    // undo it, so it is not reported.
    int dir = syscalls::open(directoryOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        syscalls::fsync(dir);
        syscalls::close(dir);
    }
    return 0;
}
