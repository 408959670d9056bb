// Kernel services: files, private-profile files, memory blocks, programs, help and the 3-D look.
#pragma once

#include "types.h"

// DOS file calls on POSIX descriptors.
#define HFILE_ERROR ((HFILE)-1)
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_NONE 0x0040
#define OF_CREATE 0x1000
#define OF_EXIST 0x4000
#define OF_DELETE 0x0200
#define OF_PARSE 0x0100
#define OF_REOPEN 0x8000
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

HFILE _lopen(LPCSTR path, int mode);
HFILE _lcreat(LPCSTR path, int attributes);
UINT _lread(HFILE file, LPVOID buffer, UINT count);   // byte count, or (UINT)-1
UINT _lwrite(HFILE file, const void* buffer, UINT count);
LONG _llseek(HFILE file, LONG offset, int origin);
HFILE _lclose(HFILE file);

// OpenFile's structure, for callers that delete or test files the DOS way.
#define OFS_MAXPATHNAME 256
struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    BYTE reserved[4];
    char szPathName[OFS_MAXPATHNAME];
};
HFILE OpenFile(LPCSTR path, OFSTRUCT* info, UINT style);
// Deleting follows DOS: a file without write permission for its owner cannot be deleted. 0 or -1.
int DeleteFileDos(LPCSTR path);
// Rename fails when the target exists. 0 or -1.
int RenameFileDos(LPCSTR from, LPCSTR to);
// Renames over an existing target in one atomic step, after syncing the new file; the target is the
// file at the end of its symbolic links, and keeps its permissions, owner, group and hard links. 0 or -1.
int ReplaceFileAtomic(LPCSTR from, LPCSTR to);
// Creates a new file exclusively (never through a link, never over a file that is there) under the
// name in path with a unique suffix appended, and puts the name made into path (256 bytes).
HFILE CreateUniqueFile(LPSTR path);
// Removes the files that CreateUniqueFile made from path's name in its directory and that a program
// ended before it could (killed): a regular file of this user with mode 0600 and one name, untouched
// for more than olderThanSeconds and held open by no program. The number removed.
int RemoveStaleUniqueFiles(LPCSTR path, UINT olderThanSeconds);
// The absolute path of the file that path names, every symbolic link on the way resolved. 0, or -1 when
// nothing is there or the result does not fit size bytes.
int ResolveLinks(LPCSTR path, LPSTR buffer, int size);

// Temporary file names: <dir>/<prefix><4 hex digits>.tmp in $TMPDIR (else /tmp), created unique.
#define TF_FORCEDRIVE 0x80
int GetTempFileName(BYTE driveLetter, LPCSTR prefix, UINT unique, LPSTR tempFileName);
// The user's state directory for what a program keeps between runs that is not a setting (a recovery
// copy): $XDG_STATE_HOME/zantra, else ~/.local/state/zantra; with create, made private to the user when
// missing. Its length, the size needed when buffer is too small, or 0 when it cannot be made.
UINT GetStateDirectory(LPSTR buffer, UINT size, BOOL create);

// Private-profile files; a file name without a directory lives in the Windows directory.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// Memory blocks.
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);  // NULL on success
DWORD GlobalSize(HGLOBAL block);

// Programs.
UINT WinExec(LPCSTR commandLine, UINT show);  // 33 started, 2 not found, 31 other failures
// How many programs of this name ("dorvex.exe" or "dorvex") that WinExec started are still running; a
// program counts from before WinExec returns until it has ended.
UINT GetExecUsage(LPCSTR programName);
// How the program of this name that WinExec started and that ended last ended: its exit code, 128 + the
// signal that ended it, or -1 when none has ended.
int GetExecExitCode(LPCSTR programName);
// Whether WinExec would find the program of this name ("pavucontrol", a trailing ".exe" dropped): beside
// the running binary, then on PATH. A call of the layer's own.
BOOL ProgramExists(LPCSTR programName);
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data);

// Procedure instances: in one flat address space a procedure needs no instance thunk, so the
// instance is the procedure itself and freeing it does nothing.
inline DLGPROC MakeProcInstance(DLGPROC proc, HINSTANCE) { return proc; }
inline void FreeProcInstance(DLGPROC) {}

// The 3-D look comes from the toolkit; these answer TRUE.
BOOL Ctl3dRegister(HINSTANCE hInstance);
BOOL Ctl3dAutoSubclass(HINSTANCE hInstance);
BOOL Ctl3dUnregister(HINSTANCE hInstance);
