// MONITORDLG: the MIDI monitor, a modeless window that lists what the editor sends and receives.
//
// The MIDI path only drops each message into the monitor's ring; the window takes the ring's events on
// its timer (and before Copy), so a message never waits for the list to be drawn. The window keeps its
// lines in their compact form and the list holds only their number: a line's text is made when the
// list draws it, or when Copy asks for it.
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

// The lines shown, oldest first, in a ring of their own. A channel message's line is held whole in 12
// bytes; a patch's or a system exclusive message's line goes to a second ring, in the order the lines
// come, so that only as much of it is touched as such lines have come since the list was last cleared.
struct ShownLine {
    DWORD time;
    BYTE direction;
    BYTE kind;
    BYTE held;
    BYTE bytes[3];
    WORD detail;  // a patch's or system exclusive message's line: its place in detailLines
};
static ShownLine shownLines[MONITOR_LINE_COUNT];
static MonitorLine detailLines[MONITOR_LINE_COUNT];
static int firstShownLine;
static int shownLineCount;
static int nextDetailLine;

static const MonitorLine* shownLine(int row) {
    static MonitorLine channelLine;
    const ShownLine* shown = &shownLines[(firstShownLine + row) % MONITOR_LINE_COUNT];
    if (shown->kind != MONITOR_CHANNEL_LINE) return &detailLines[shown->detail];
    memset(&channelLine, 0, sizeof channelLine);
    channelLine.time = shown->time;
    channelLine.direction = shown->direction;
    channelLine.kind = shown->kind;
    channelLine.held = shown->held;
    memcpy(channelLine.bytes, shown->bytes, sizeof shown->bytes);
    return &channelLine;
}

// The lines leave in the order they came, so a detail's place is free again by the time the ring
// comes round to it.
static void keepShownLine(const MonitorEvent* event, ShownLine* shown) {
    MonitorLine line;
    keepMonitorLine(event, &line);
    shown->time = line.time;
    shown->direction = line.direction;
    shown->kind = line.kind;
    shown->held = line.held;
    memcpy(shown->bytes, line.bytes, sizeof shown->bytes);
    shown->detail = 0;
    if (line.kind == MONITOR_CHANNEL_LINE) return;
    detailLines[nextDetailLine] = line;
    shown->detail = (WORD)nextDetailLine;
    nextDetailLine = (nextDetailLine + 1) % MONITOR_LINE_COUNT;
}

// Moves the ring's events into the list, newest last, dropping the oldest lines beyond the bound.
static void takeMonitorLines(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_MONITOR_LIST);
    MonitorEvent event;
    int added = 0;
    int dropped = 0;
    while (takeMonitorEvent(&event)) {
        if (shownLineCount == MONITOR_LINE_COUNT) {
            firstShownLine = (firstShownLine + 1) % MONITOR_LINE_COUNT;
            --shownLineCount;
            ++dropped;
        }
        keepShownLine(&event, &shownLines[(firstShownLine + shownLineCount) % MONITOR_LINE_COUNT]);
        ++shownLineCount;
        ++added;
    }
    if (!added) return;
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    // A selected row stays on its line while older lines go.
    int selected = (int)SendMessage(list, LB_GETCURSEL, 0, 0);
    SendMessage(list, LB_SETCOUNT, (WPARAM)shownLineCount, 0);
    if (selected != LB_ERR && dropped) SendMessage(list, LB_SETCURSEL, (WPARAM)(selected - dropped), 0);
    SendMessage(list, LB_SETTOPINDEX, (WPARAM)(shownLineCount - 1), 0);
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, NULL, TRUE);
}

static void clearMonitorLines(HWND dialog) {
    firstShownLine = 0;
    shownLineCount = 0;
    nextDetailLine = 0;
    SendDlgItemMessage(dialog, IDC_MONITOR_LIST, LB_RESETCONTENT, 0, 0);
}

// One row of the list, in the list's font and colours.
static void drawMonitorLine(const DRAWITEMSTRUCT* item) {
    if (item->CtlID != IDC_MONITOR_LIST || (int)item->itemID >= shownLineCount) return;
    char text[MONITOR_LINE_SIZE];
    formatMonitorLine(shownLine((int)item->itemID), text);
    int colour = item->itemState & ODS_DISABLED   ? COLOR_GRAYTEXT
                 : item->itemState & ODS_SELECTED ? COLOR_HIGHLIGHTTEXT
                                                  : COLOR_WINDOWTEXT;
    SetTextColor(item->hDC, GetSysColor(colour));
    ExtTextOut(item->hDC, item->rcItem.left + 2, item->rcItem.top, ETO_CLIPPED, &item->rcItem, text,
               (UINT)strlen(text), NULL);
}

// The list's lines as text, one line each ending in a line feed, to the clipboard.
static void copyMonitorLines(HWND dialog) {
    takeMonitorLines(dialog);
    char line[MONITOR_LINE_SIZE];
    DWORD size = 1;
    for (int row = 0; row < shownLineCount; ++row) {
        formatMonitorLine(shownLine(row), line);
        size += (DWORD)strlen(line) + 1;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (!block) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    char* text = (char*)GlobalLock(block);
    DWORD used = 0;
    for (int row = 0; row < shownLineCount; ++row) {
        formatMonitorLine(shownLine(row), text + used);
        used += (DWORD)strlen(text + used);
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

BOOL MONITORDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        placeMonitor(dialog);
        startMonitor();
        firstShownLine = 0;
        shownLineCount = 0;
        nextDetailLine = 0;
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
    case WM_DRAWITEM:
        drawMonitorLine((const DRAWITEMSTRUCT*)lParam);
        return TRUE;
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
            clearMonitorLines(dialog);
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
