// Korvan's entry point: the start-up sequence up to the message loop.
#include "bank/bank.h"
#include "control/control.h"
#include "library/library.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/messages.h"
#include "shell/monitordlg.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/state.h"

// The command line names the bank to open. One that does not fit the path buffers is not cut short:
// the paths stay empty, and opening the empty path reports the file as not valid.
static void takeCommandLine(LPCSTR commandLine) {
    if (lstrlen(commandLine) >= PATH_SIZE) return;
    lstrcpy(selectedCbkPath, commandLine);
    lstrcpy(openBankPath, commandLine);
}

// Until a patch is loaded, Select CBK File is offered again; false when the editor is to end.
static int waitForPatch() {
    while (!patchIsLoaded()) {
        SendMessage(mainWindow, WM_COMMAND, CMD_SELECT_CBK_FILE, 0);
        if (!IsWindow(mainWindow)) return 0;
        if (patchIsLoaded()) break;
        if (!questionBox(mainWindow, "You have to load a patch first! Do you want to?")) {
            DestroyWindow(mainWindow);
            return 0;
        }
    }
    return 1;
}

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    if (!hPrevInstance && !registerWindowClasses(hInstance)) return 0;
    if (isAlreadyRunning()) return 0;
    Ctl3dRegister(hInstance);
    Ctl3dAutoSubclass(hInstance);
    instanceHandle = hInstance;
    nCmdShow = loadSettings(nCmdShow);
    // A session's settings file holds what the session changed; the rest comes from the user's.
    if (startSession()) nCmdShow = loadSettings(nCmdShow);
    loadControllerMappings();

    mainWindow = CreateWindow(MAIN_CLASS, PROGRAM_TITLE, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, windowRect.left,
                              windowRect.top, windowRect.right - windowRect.left, windowRect.bottom - windowRect.top,
                              NULL, NULL, hInstance, NULL);
    if (!mainWindow || !IsWindow(mainWindow)) return 0;
    ShowWindow(mainWindow, nCmdShow);
    UpdateWindow(mainWindow);

    if (!openSessionBank(mainWindow)) {
        takeCommandLine(lpCmdLine);
        if (lpCmdLine[0]) SendMessage(mainWindow, WM_COMMAND, CMD_LOAD_PATCH, 0);
    }
    if (!waitForPatch()) return 0;

    for (int panel = 0; panel < PANEL_COUNT; ++panel)
        if (panelOpenFlag[panel]) SendMessage(mainWindow, WM_COMMAND, panelCommand[panel], 0);
    if (monitorOpenFlag) SendMessage(mainWindow, WM_COMMAND, CMD_MIDI_MONITOR, 0);
    if (bankWindowOpenFlag) SendMessage(mainWindow, WM_COMMAND, CMD_BANK_WINDOW, 0);

    return runMessageLoop();
}
