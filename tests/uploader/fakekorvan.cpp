// A stand-in for a running editor: a window of class ZantraKorvan that holds MIDI output device 0.
// The command line names a file that is created once both are in place; the script decides how long it runs.
#include "platform.h"

static LRESULT fakeWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = fakeWndProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = "ZantraKorvan";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("ZantraKorvan", "Zantra Korvan", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL,
                             hInstance, NULL);
    ShowWindow(hwnd, nCmdShow);
    HMIDIOUT midiOut = NULL;
    midiOutOpen(&midiOut, 0, 0, 0, CALLBACK_NULL);
    _lclose(_lcreat(lpCmdLine, 0));

    MSG msg;
    while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (midiOut != NULL) midiOutClose(midiOut);
    return 0;
}

const ResourceTable programResources = {};
