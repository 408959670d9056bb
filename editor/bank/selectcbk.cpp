// Select CBK File (command 103): a bank file from the open-file dialog, then a patch in it.
#include <cstring>

#include "bank/bank.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/messages.h"

// The file title the dialog fills; nothing reads it afterwards.
static char fileTitle[PATH_SIZE];

void directoryOf(const char* path, char* directory) {
    const char* slash = strrchr(path, '/');
    if (!slash) {
        directory[0] = 0;
        return;
    }
    size_t length = slash == path ? 1 : (size_t)(slash - path);
    memcpy(directory, path, length);
    directory[length] = 0;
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
    directoryOf(selectedCbkPath, bankDirectory);
    scanBank(mainWindow, selectedCbkPath, SELECT_CBK_VARIANT);
}
