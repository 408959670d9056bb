// The start and clean-up steps that the lister and the uploader share.
#include "common/utility.h"

#include <cstdio>

int refuseAnotherCopy(HINSTANCE hPrevInstance, const char* caption) {
    if (!hPrevInstance) return 0;
    std::fprintf(stderr, "%s: another copy is running; this one ends without doing anything\n", caption);
    return -1;
}

int takeBankPath(LPCSTR commandLine, char* bankPath) {
    // A length equal to PATH_SIZE is refused too, since the terminating zero needs a byte;
    // bankPath is then left untouched.
    if (lstrlen(commandLine) >= PATH_SIZE) return -1;
    lstrcpy(bankPath, commandLine);
    return 0;
}

int askForBank(char* bankPath, const char* caption) {
    static char fileTitle[PATH_SIZE];
    OPENFILENAME ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = NULL;
    ofn.lpstrFilter = "WB bank files (*.cbk)\0*.cbk\0All files (*.*)\0*.*\0";
    ofn.nFilterIndex = 1;
    // The dialog takes its initial file name from this buffer, so leftover bytes would show up
    // there.
    bankPath[0] = 0;
    ofn.lpstrFile = bankPath;
    ofn.nMaxFile = PATH_SIZE;
    ofn.lpstrFileTitle = fileTitle;
    ofn.nMaxFileTitle = PATH_SIZE;
    ofn.lpstrInitialDir = NULL;
    ofn.lpstrTitle = caption;
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    if (GetOpenFileName(&ofn)) return 0;
    // GetOpenFileName returns zero for a cancel as well as a failure; the extended error is zero
    // for a cancel, giving 1.
    return CommDlgExtendedError() != 0 ? -1 : 1;
}

void showError(const char* message, const char* caption) {
    MessageBeep(MB_ICONHAND);
    MessageBox(NULL, message, caption, MB_OK | MB_ICONEXCLAMATION);
}

void freeBankMemory(HGLOBAL bankMemory) {
    // Expects one lock still held; the handle and pointers into the block are invalid afterwards.
    GlobalUnlock(bankMemory);
    GlobalFree(bankMemory);
}
