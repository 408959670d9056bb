// A program of the layer for the end-to-end tests: "help" opens the help, anything else is started
// with WinExec; then it ends.
#include <cstring>

#include "platform.h"

const ResourceTable programResources = {};

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    if (std::strcmp(lpCmdLine, "help") == 0) return WinHelp(nullptr, "korvan.hlp", HELP_INDEX, 0) ? 0 : 1;
    return WinExec(lpCmdLine, SW_RESTORE) >= 32 ? 0 : 1;
}
