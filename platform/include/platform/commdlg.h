// The open-file dialog.
#pragma once

#include "types.h"

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;        // pairs of description and pattern, each ending in 0, the list in a second 0
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;        // 1-based
    LPSTR lpstrFile;           // in: a name to offer; out: the chosen path
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;      // out: the chosen file's name without its directory
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;    // NULL or empty: the current directory
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;          // out: where the file name starts in lpstrFile
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    void* lpfnHook;
    LPCSTR lpTemplateName;
};
typedef OPENFILENAME* LPOPENFILENAME;

// CommDlgExtendedError's codes.
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003  // the chosen path (or its file title) does not fit its buffer

// FALSE when cancelled (CommDlgExtendedError 0) or failed; a chosen path is never cut short.
BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);
DWORD CommDlgExtendedError();
