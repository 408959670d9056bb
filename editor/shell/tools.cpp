// List Selected CBK, Post Selected CBK, Run CBK Lister, Run Mixer and the application chooser.
#include "shell/tools.h"

#include <cstring>

#include "bank/bank.h"
#include "midi/midiin.h"
#include "midi/midiout.h"
#include "resources/resources.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/state.h"

// The formatted command line of the lister and the uploader: the program, a space and a 255-byte path.
static char commandBuffer[512];
// Not cleared between calls, so the chooser offers the previous choice.
static char chooserFile[256];
static char chooserTitle[256];

void listSelectedCbk(HWND hwnd) {
    wsprintf(commandBuffer, "lumet.exe %s", selectedCbkPath);
    if (WinExec(commandBuffer, SW_RESTORE) < 32) errorBox(hwnd, "Unable to run Zantra Lumet!");
}

// The uploader runs beside the editor: the devices stay lent until it has ended. Meanwhile posted
// messages are dispatched; the mouse is captured, which keeps the wait cursor and takes the clicks.
// Answers 0 when the main window went in the meantime.
static int waitForUploader(HWND hwnd) {
    SetCapture(hwnd);
    MSG msg;
    while (GetExecUsage("dorvex.exe") > 0 && IsWindow(hwnd)) {
        if (!PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
            WaitForExecOrMessage("dorvex.exe");
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage((int)msg.wParam);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (!IsWindow(hwnd)) return 0;
    ReleaseCapture();
    return 1;
}

// Dorvex ends with 0 when the bank went out, with 1 after a message of its own (a Cancel or an ending
// signal among them) and with 2 when another copy runs. Any other ending (killed, crashed, ended by the
// script's watchdog) came without a word and may have left a record cut short on the wire.
#define UPLOADER_DONE 0
#define UPLOADER_SAID_WHY 1
#define UPLOADER_ANOTHER_COPY 2

static int uploaderEndedUntold() {
    int code = GetExecExitCode("dorvex.exe");
    return code != UPLOADER_DONE && code != UPLOADER_SAID_WHY && code != UPLOADER_ANOTHER_COPY;
}

void postSelectedCbk(HWND hwnd) {
    HCURSOR savedCursor = SetCursor(LoadCursor(NULL, IDC_WAIT));
    closeMidiInput();
    closeMidiOutput();
    wsprintf(commandBuffer, "dorvex.exe %s", selectedCbkPath);
    if (WinExec(commandBuffer, SW_RESTORE) < 32)
        errorBox(hwnd, "Unable to run Zantra Dorvex!");
    else if (!waitForUploader(hwnd))
        return;
    else if (uploaderEndedUntold())
        errorBox(hwnd, "Zantra Dorvex ended early! The bank was not sent whole.");
    openMidiInput(gadgetHandle[STAFF_GADGET]);
    openMidiOutput(gadgetHandle[STAFF_GADGET]);
    SetCursor(savedCursor);
}

int chooseApplication(HWND owner, char* path, LPCSTR title) {
    OPENFILENAME request;
    memset(&request, 0, sizeof request);
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    // "*.exe" is the platform's pattern for programs: the chooser offers the executable files.
    request.lpstrFilter = "Executable files\0*.exe\0All files (*.*)\0*.*\0";
    request.nFilterIndex = 1;
    request.lpstrFile = chooserFile;
    request.nMaxFile = sizeof chooserFile;
    request.lpstrFileTitle = chooserTitle;
    request.nMaxFileTitle = sizeof chooserTitle;
    request.lpstrInitialDir = "";  // the current directory
    request.lpstrTitle = title;
    request.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    if (!GetOpenFileName(&request)) {
        // A path longer than the setting can hold is refused, not cut short into another program's.
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL)
            errorBox(owner, "Path too long! Please choose an application with a shorter path.");
        return -1;
    }
    lstrcpy(path, chooserFile);
    return 0;
}

// The two configured applications: their path, the chooser's title and their settings key.
struct ApplicationDef {
    UINT command;
    char* path;
    LPCSTR chooserTitle;
    LPCSTR key;
};
static const ApplicationDef applicationTable[] = {
    {CMD_RUN_CBK_LISTER, listerPath, "Select CBK Lister Application", "cbklister"},
    {CMD_RUN_MIXER, mixerPath, "Select Mixer Application", "mixer"},
};

void runApplication(HWND hwnd, UINT command) {
    const ApplicationDef* application = &applicationTable[command == CMD_RUN_MIXER ? 1 : 0];
    if (WinExec(application->path, SW_RESTORE) >= 32) return;
    errorBox(hwnd, "Unable to run specified application!");
    if (chooseApplication(hwnd, application->path, application->chooserTitle) == 0) {
        WritePrivateProfileString("configuration", application->key, application->path, SETTINGS_FILE);
        WinExec(application->path, SW_RESTORE);
    } else {
        readPath(application->key, application->path);
    }
}

void showHelpContents(HWND hwnd) {
    if (!WinHelp(hwnd, "korvan.hlp", HELP_INDEX, 0))
        MessageBox(hwnd, "Unable to start Windows help!", PROGRAM_TITLE, MB_SYSTEMMODAL);
}
