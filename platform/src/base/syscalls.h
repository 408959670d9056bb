// The system-call seam: the calls of the file service that tests need to fail go through one table.
//
// Every open, read, write, close, fsync, rename and unlink made by the DOS file calls (_lopen,
// _lcreat, _lread, _lwrite, _lclose, OpenFile, DeleteFileDos, RenameFileDos, CreateUniqueFile,
// ReplaceFileAtomic) goes through the functions below. Each kind of call is counted from 1 in this
// process, and a fault can be planted from outside the program:
//
//     ZANTRA_FAULTS="write:3,close:1"      the 3rd write and the 1st close fail
//     ZANTRA_FAULTS="write:2+"             the 2nd write and every later one fail
//     ZANTRA_FAULTS="open:1=ENOENT"        the 1st open fails with ENOENT (default errno: EIO)
//     ZANTRA_FAULTS="write:1@100,write:2"  the 1st write carries at most 100 bytes (a short write, as
//                                          a full disk gives), the 2nd fails
//
// Items are separated by commas; a kind may appear more than once. A failed call does nothing and
// returns -1 with errno set, except close, which closes the descriptor and then reports the error
// (as a delayed write error would). What each DOS call uses, in order:
//     _lopen: open            _lcreat: open             _lread: read          _lwrite: write
//     _lclose: close          OpenFile: as _lopen/_lcreat; OF_EXIST open, close; OF_DELETE unlink
//     DeleteFileDos: unlink   RenameFileDos: rename   CreateUniqueFile: open (one a name tried)
//     ReplaceFileAtomic: open, fsync, close (the new file), rename, open, fsync, close (its directory);
//                        for a target with further hard links: open (the new file), fsync, open (the
//                        target), read and write by turns, fsync, close (the target), close, unlink
// GetTempFileName, the private-profile files, the registry and the locks do not use the seam, so the
// counts follow the program's own file calls. The variable is read once, at the first call; programs
// started with WinExec do not inherit it. Tests in the same process use setFaults().
#pragma once

#include <sys/types.h>

#include <string>

namespace syscalls {

int open(const char* path, int flags, mode_t mode = 0);
ssize_t read(int fd, void* buffer, size_t count);
ssize_t write(int fd, const void* buffer, size_t count);
int close(int fd);
int fsync(int fd);
// noReplace: fail with EEXIST when the target exists (atomically where the file system can).
int rename(const char* from, const char* to, bool noReplace);
int unlink(const char* path);

// Replaces the planted faults (the ZANTRA_FAULTS syntax) and restarts every count; false when the
// text does not parse (nothing is planted then).
bool setFaults(const std::string& list);

}  // namespace syscalls
