// Opening only regular files, without blocking, and replacing a file while keeping what names it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace files {

// The open call to use: the fault seam's (syscalls::open), or the system's when null.
using OpenCall = int (*)(const char* path, int flags, mode_t mode);

// Opens an existing regular file. A named pipe, a device, a socket or a directory is refused before
// anything could wait on it (-1 with errno EISDIR for a directory, EINVAL for the other kinds); the
// descriptor is returned in blocking mode.
int openRegular(const char* path, int flags, OpenCall openCall = nullptr);

// The file that path names, its symbolic links resolved (its directory's too); path itself when it
// names nothing, so that a new file is made where the name says.
std::string realFile(const std::string& path);

// Gives the file behind fd the permissions of the file described by old and, where this process may,
// its owner and group; without them the set-user and set-group bits are dropped.
void takeModeAndOwner(int fd, const struct stat& old);

}  // namespace files
