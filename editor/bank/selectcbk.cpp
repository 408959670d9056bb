// Select CBK File (command 103): a bank file from the open-file dialog, then a patch in it.
#include <cstring>

#include "bank/bank.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/messages.h"

// The file title the dialog fills; nothing reads it afterwards.
static char fileTitle[PATH_SIZE];

// The bank directory is the chosen path without its file name and the separator before it;
// a file in the root gives "/".
static void takeBankDirectory() {
    const char* slash = strrchr(selectedCbkPath, '/');
    if (!slash) {
        bankDirectory[0] = 0;
        return;
    }
    size_t length = (size_t)(slash - selectedCbkPath);
    memcpy(bankDirectory, selectedCbkPath, length);
    bankDirectory[length] = 0;
    if (length == 0) lstrcpy(bankDirectory, "/");
}

void selectCbkFile(HWND mainWindow) {
    changePrompt(mainWindow);

    OPENFILENAME request;
    memset(&request, 0, sizeof request);
    request.lStructSize = sizeof request;
    request.hwndOwner = mainWindow;
    request.lpstrFilter = "WB bank files (*.cbk)\0*.cbk\0All files (*.*)\0*.*\0";
    request.nFilterIndex = 1;
    request.lpstrFile = selectedCbkPath;
    request.nMaxFile = PATH_SIZE;
    request.lpstrFileTitle = fileTitle;
    request.nMaxFileTitle = PATH_SIZE;
    request.lpstrInitialDir = bankDirectory;
    request.lpstrTitle = "Select CBK file";
    request.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;

    if (!GetOpenFileName(&request)) {
        // A path that does not fit the path buffers is refused like a file that cannot be opened.
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) {
            errorBox(mainWindow, "This file is not a valid CBK file! Unable to open.");
            return;
        }
        if (patchIsLoaded()) return;
        if (questionBox(mainWindow, "You have to select a .CBK file first! Continue?"))
            SendMessage(mainWindow, WM_COMMAND, CMD_SELECT_CBK_FILE, 0);
        else
            DestroyWindow(mainWindow);
        return;
    }
    takeBankDirectory();
    scanBank(mainWindow, selectedCbkPath, SELECT_CBK_VARIANT);
}
