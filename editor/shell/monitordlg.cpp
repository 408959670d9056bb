// MONITORDLG: the MIDI monitor, a modeless window that lists what the editor sends and receives.
//
// The MIDI path only drops each message into the monitor's ring; the window takes the ring's events on
// its timer (and before Copy), so a message never waits for the list to be drawn.
#include "shell/monitordlg.h"

#include <cstring>

#include "midi/monitor.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/state.h"

HWND monitorHandle;
short monitorOpenFlag;
short monitorPlaced;
POINT monitorPosition;

#define MONITOR_TIMER 1
#define MONITOR_PERIOD_MS 100

// Kept while the monitor is open, so that it reopens where it was, also at the next start.
static void rememberMonitorPosition(HWND dialog) {
    if (monitorHandle != dialog) return;
    RECT frame;
    GetWindowRect(dialog, &frame);
    monitorPosition.x = frame.left;
    monitorPosition.y = frame.top;
    monitorPlaced = 1;
}

// Never placed, the monitor opens where its template puts it; a remembered position from which no part
// of the caption is on a screen gives way to that one.
static void placeMonitor(HWND dialog) {
    if (!monitorPlaced) return;
    RECT frame;
    GetWindowRect(dialog, &frame);
    OffsetRect(&frame, monitorPosition.x - frame.left, monitorPosition.y - frame.top);
    if (!IsCaptionOnScreen(&frame)) return;
    SetWindowPos(dialog, HWND_TOP, monitorPosition.x, monitorPosition.y, 0, 0, SWP_NOSIZE);
}

void toggleMonitor(HWND hwnd) {
    HMENU menu = GetMenu(hwnd);
    if (monitorHandle) {
        rememberMonitorPosition(monitorHandle);
        DestroyWindow(monitorHandle);
        monitorHandle = 0;
        CheckMenuItem(menu, CMD_MIDI_MONITOR, MF_BYCOMMAND | MF_UNCHECKED);
        return;
    }
    monitorHandle = CreateDialog(instanceHandle, MAKEINTRESOURCE(IDD_MIDI_MONITOR), hwnd, MONITORDLG);
    if (monitorHandle) CheckMenuItem(menu, CMD_MIDI_MONITOR, MF_BYCOMMAND | MF_CHECKED);
    else MessageBeep(MB_ICONHAND);
}

void closeMonitorAtShutdown() {
    monitorOpenFlag = monitorHandle != 0;
    if (!monitorHandle) return;
    rememberMonitorPosition(monitorHandle);
    DestroyWindow(monitorHandle);
    monitorHandle = 0;
}

// Moves the ring's events into the list, newest last, dropping the oldest lines beyond the bound.
static void takeMonitorLines(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_MONITOR_LIST);
    MonitorEvent event;
    char line[MONITOR_LINE_SIZE];
    int added = 0;
    while (takeMonitorEvent(&event)) {
        if (!added++) SendMessage(list, WM_SETREDRAW, FALSE, 0);
        describeMonitorEvent(&event, line);
        SendMessage(list, LB_ADDSTRING, 0, (LPARAM)line);
        if (SendMessage(list, LB_GETCOUNT, 0, 0) > MONITOR_LINE_COUNT) SendMessage(list, LB_DELETESTRING, 0, 0);
    }
    if (!added) return;
    SendMessage(list, LB_SETTOPINDEX, (WPARAM)(SendMessage(list, LB_GETCOUNT, 0, 0) - 1), 0);
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, NULL, TRUE);
}

// The list's lines as text, one line each ending in a line feed, to the clipboard.
static void copyMonitorLines(HWND dialog) {
    takeMonitorLines(dialog);
    HWND list = GetDlgItem(dialog, IDC_MONITOR_LIST);
    int count = (int)SendMessage(list, LB_GETCOUNT, 0, 0);
    DWORD size = 1;
    for (int row = 0; row < count; ++row) size += (DWORD)SendMessage(list, LB_GETTEXTLEN, row, 0) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (!block) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    char* text = (char*)GlobalLock(block);
    DWORD used = 0;
    for (int row = 0; row < count; ++row) {
        used += (DWORD)SendMessage(list, LB_GETTEXT, row, (LPARAM)(text + used));
        text[used++] = '\n';
    }
    text[used] = 0;
    GlobalUnlock(block);
    if (!OpenClipboard(dialog)) {
        GlobalFree(block);
        MessageBeep(MB_ICONHAND);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
    CloseClipboard();
}

BOOL MONITORDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        placeMonitor(dialog);
        startMonitor();
        // Every change sends the working patch, so it is the patch the synthesiser holds now.
        if (patchIsLoaded()) seedMonitoredPatch(workingPatch);
        monitorRecording = 1;
        SetTimer(dialog, MONITOR_TIMER, MONITOR_PERIOD_MS, NULL);
        return TRUE;
    case WM_TIMER:
        takeMonitorLines(dialog);
        return TRUE;
    case WM_MOVE:
        rememberMonitorPosition(dialog);
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_MONITOR_PAUSE:
            // While paused nothing is recorded: the list stays as it is.
            monitorRecording = IsDlgButtonChecked(dialog, IDC_MONITOR_PAUSE) ? 0 : 1;
            if (!monitorRecording) takeMonitorLines(dialog);
            return TRUE;
        case IDC_MONITOR_CLEAR: {
            MonitorEvent event;
            while (takeMonitorEvent(&event)) {
            }
            SendDlgItemMessage(dialog, IDC_MONITOR_LIST, LB_RESETCONTENT, 0, 0);
            return TRUE;
        }
        case IDC_MONITOR_COPY:
            copyMonitorLines(dialog);
            return TRUE;
        case IDCANCEL:
            toggleMonitor(mainWindow);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        KillTimer(dialog, MONITOR_TIMER);
        monitorRecording = 0;
        return TRUE;
    }
    return FALSE;
}
