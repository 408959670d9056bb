// The windowing calls of programs that load the windowing side on first need: each forwards to the
// module, loading it when the call needs a window, a box or a dialog. Calls that only ask
// about windows answer without it while it is not loaded: this process has no window then.
#include <cstdio>

#include "registry.h"
#include "windowing_calls.h"

namespace registry {

bool watchRaiseSocket(int fd) {
    const windowing::Calls* calls = windowing::loaded();
    return calls ? calls->watchRaiseSocket(fd) : false;
}

void unwatchRaiseSocket() {
    if (const windowing::Calls* calls = windowing::loaded()) calls->unwatchRaiseSocket();
}

}  // namespace registry

// A message that cannot be shown in a box (the windowing side did not load) is not lost: it goes to
// standard error, with its code.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const windowing::Calls* calls = windowing::load();
    if (calls) return calls->MessageBox(owner, text, caption, type);
    std::fprintf(stderr, "%s: %s\n", paths::programName().c_str(), text != nullptr ? text : "");
    return 0;
}

BOOL MessageBeep(UINT type) {
    const windowing::Calls* calls = windowing::load();
    return calls ? calls->MessageBeep(type) : FALSE;
}

BOOL GetOpenFileName(LPOPENFILENAME ofn) {
    const windowing::Calls* calls = windowing::load();
    return calls ? calls->GetOpenFileName(ofn) : FALSE;
}

// No dialog has run while the side is not loaded; one that could not be loaded failed to start.
DWORD CommDlgExtendedError() {
    if (const windowing::Calls* calls = windowing::loaded()) return calls->CommDlgExtendedError();
    return windowing::loadFailed() ? CDERR_INITIALIZATION : 0;
}

// Another process's window is found in the registry without loading anything; the handle for it
// is the window manager's, so the side is loaded only when there is one.
HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    if (const windowing::Calls* calls = windowing::loaded()) return calls->FindWindow(className, windowName);
    registry::ForeignWindow found;
    if (!registry::findForeignWindow(className, windowName, found)) return nullptr;
    const windowing::Calls* calls = windowing::load();
    return calls ? calls->FindWindow(className, windowName) : nullptr;
}

// Any thread (MIDI and sequencer notifications): without the side there is no window to post to.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const windowing::Calls* calls = windowing::ready();
    return calls ? calls->PostMessage(hwnd, message, wParam, lParam) : FALSE;
}

// A program window of its own (Dorvex's progress): registering its class or making it loads the side;
// the calls on windows answer without it while it is not loaded, as there is no window then.
BOOL RegisterClass(const WNDCLASS* windowClass) {
    const windowing::Calls* calls = windowing::load();
    return calls ? calls->RegisterClass(windowClass) : FALSE;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter) {
    const windowing::Calls* calls = windowing::load();
    return calls ? calls->CreateWindow(className, windowName, style, x, y, width, height, parent, menu, instance,
                                       parameter)
                 : nullptr;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const windowing::Calls* calls = windowing::loaded();
    return calls ? calls->DefWindowProc(hwnd, message, wParam, lParam) : 0;
}

BOOL ShowWindow(HWND hwnd, int cmdShow) {
    const windowing::Calls* calls = windowing::loaded();
    return calls ? calls->ShowWindow(hwnd, cmdShow) : FALSE;
}

BOOL DestroyWindow(HWND hwnd) {
    const windowing::Calls* calls = windowing::loaded();
    return calls ? calls->DestroyWindow(hwnd) : FALSE;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    const windowing::Calls* calls = windowing::loaded();
    return calls ? calls->SetWindowText(hwnd, text) : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    const windowing::Calls* calls = windowing::loaded();
    return calls ? calls->MoveWindow(hwnd, x, y, width, height, repaint) : FALSE;
}

HWND GetDlgItem(HWND dialog, int id) {
    const windowing::Calls* calls = windowing::loaded();
    return calls ? calls->GetDlgItem(dialog, id) : nullptr;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    const windowing::Calls* calls = windowing::loaded();
    return calls ? calls->PeekMessage(msg, hwnd, first, last, remove) : FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    const windowing::Calls* calls = windowing::loaded();
    return calls ? calls->DispatchMessage(msg) : 0;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last) {
    const windowing::Calls* calls = windowing::loaded();
    return calls ? calls->GetMessage(msg, hwnd, first, last) : FALSE;
}

UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, TIMERPROC proc) {
    const windowing::Calls* calls = windowing::loaded();
    return calls ? calls->SetTimer(hwnd, id, milliseconds, proc) : 0;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    const windowing::Calls* calls = windowing::loaded();
    return calls ? calls->KillTimer(hwnd, id) : FALSE;
}

// The cursor is shown over the program's windows: without the side there are none, and it shows
// the current cursor when it starts.
namespace cursors {

void show(HCURSOR cursor) {
    if (const windowing::Calls* calls = windowing::loaded()) calls->showCursor(cursor);
}

}  // namespace cursors
