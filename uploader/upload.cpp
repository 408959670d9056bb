// Dorvex's upload: the bank's records one long message each, at most two queued at the device, so
// that the wire never waits between them and a Cancel (or an ending signal) takes effect at a record
// boundary. Progress goes
// to one updating line on standard error when it is a terminal, else to a small window with Cancel.
#include "uploader/upload.h"

#include <signal.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

#include "common/patchrecord.h"

#define PROGRESS_AFTER_MS 500  // an upload shorter than this shows nothing
#define PROGRESS_EVERY_MS 100
#define WIRE_BYTES_PER_SECOND 3125  // 31,250 baud, 10 bits a byte
#define QUEUED_RECORDS 2
// While the progress window is being made (the window system loads on first need), more records are
// queued, so that the wire goes on meanwhile.
#define QUEUED_WHILE_OPENING 8

#define PROGRESS_TIMER 1
#define PROGRESS_TIMER_MS 5

#define PROGRESS_CLASS "dorvexProgress"
#define PROGRESS_TEXT 101
#define PROGRESS_FRAME 102
#define PROGRESS_BAR 103
#define BAR_X 10
#define BAR_Y 34
#define BAR_WIDTH 280
#define BAR_HEIGHT 14

static MIDIHDR recordHeader[MAX_PATCHES];
static volatile sig_atomic_t cancelRequested;
static HWND progressWindow;
static int onTerminal;

static LRESULT PROGRESSWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) cancelRequested = 1;
        return 0;
    case WM_CLOSE:
        // The close box cancels as Cancel does, at a record boundary; the window goes when the upload ends.
        cancelRequested = 1;
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

static void onInterrupt(int) { cancelRequested = 1; }

// Every ending signal that can be caught works as Cancel: the record on the wire ends with its F7 and the
// upload stops at that boundary, so the synthesiser never keeps a record cut short. A second signal
// after the upload finds the handlers as they were.
static const int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
#define ENDING_SIGNALS (int)(sizeof endingSignals / sizeof endingSignals[0])
static struct sigaction previousHandlers[ENDING_SIGNALS];

static void catchEndingSignals() {
    struct sigaction interrupt = {};
    interrupt.sa_handler = onInterrupt;
    sigemptyset(&interrupt.sa_mask);
    for (int i = 0; i < ENDING_SIGNALS; i++) sigaction(endingSignals[i], &interrupt, &previousHandlers[i]);
}

static void restoreEndingSignals() {
    for (int i = 0; i < ENDING_SIGNALS; i++) sigaction(endingSignals[i], &previousHandlers[i], NULL);
}

static HWND makeProgressWindow(HINSTANCE instance) {
    WNDCLASS windowClass = {};
    windowClass.lpfnWndProc = PROGRESSWND;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = PROGRESS_CLASS;
    RegisterClass(&windowClass);
    HWND hwnd = CreateWindow(PROGRESS_CLASS, "Zantra Dorvex", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 200, 200, 300, 110,
                             NULL, NULL, instance, NULL);
    if (!hwnd) return NULL;
    CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, BAR_X, 10, BAR_WIDTH, 16, hwnd,
                 (HMENU)(uintptr_t)PROGRESS_TEXT, instance, NULL);
    CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, BAR_X, BAR_Y, BAR_WIDTH, BAR_HEIGHT, hwnd,
                 (HMENU)(uintptr_t)PROGRESS_FRAME, instance, NULL);
    CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, BAR_X, BAR_Y, 0, BAR_HEIGHT, hwnd,
                 (HMENU)(uintptr_t)PROGRESS_BAR, instance, NULL);
    CreateWindow("BUTTON", "Cancel", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 110, 56, 80, 22, hwnd,
                 (HMENU)(uintptr_t)IDCANCEL, instance, NULL);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetTimer(hwnd, PROGRESS_TIMER, PROGRESS_TIMER_MS, NULL);
    return hwnd;
}

// "12 of 192 patches sent, 15 s left": the time left at the wire's rate, gaps included.
static void showProgress(int sent, int records, int gapMs) {
    long bytesLeft = (long)(records - sent) * PATCH_SIZE;
    long msLeft = bytesLeft * 1000 / WIRE_BYTES_PER_SECOND + (long)(records - sent > 0 ? records - sent - 1 : 0) * gapMs;
    char text[96];
    snprintf(text, sizeof text, "%d of %d patches sent, %ld s left", sent, records, (msLeft + 999) / 1000);
    if (onTerminal) {
        fprintf(stderr, "\rDorvex: %s   ", text);
        fflush(stderr);
        return;
    }
    SetWindowText(GetDlgItem(progressWindow, PROGRESS_TEXT), text);
    MoveWindow(GetDlgItem(progressWindow, PROGRESS_BAR), BAR_X, BAR_Y, BAR_WIDTH * sent / records, BAR_HEIGHT, TRUE);
}

// Esc on the progress window or its button cancels, as in a dialog.
static void dispatchProgressMessage(const MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        cancelRequested = 1;
        return;
    }
    DispatchMessage(msg);
}

// Lets the progress window and its Cancel button work while the records go out: the window's timer
// brings the loop back to the device within a few milliseconds, and waiting for it is the program's
// idle time, as in any message loop.
static void pumpMessages() {
    MSG msg;
    if (!progressWindow) return;
    GetMessage(&msg, NULL, 0, 0);
    dispatchProgressMessage(&msg);
    while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) dispatchProgressMessage(&msg);
}

// Milliseconds on the monotonic clock.
static DWORD now() {
    timespec clock;
    clock_gettime(CLOCK_MONOTONIC, &clock);
    return (DWORD)(clock.tv_sec * 1000 + clock.tv_nsec / 1000000);
}

static void pauseBriefly() {
    timespec pause = {0, 1000 * 1000};
    nanosleep(&pause, NULL);
}

// While a record is on the wire, the loop first waits for the device to be done with it, within the
// window's timer period, so that the next record is queued (and the end of the upload seen) as soon as
// the device has finished, not at the next tick. TRUE when it was done.
static int awaitRecord(HMIDIOUT device, int record) {
    return midiOutWaitHeader(device, &recordHeader[record], PROGRESS_TIMER_MS - 1) == MMSYSERR_NOERROR;
}

// The window's messages that came meanwhile, without waiting for more.
static void takePendingMessages() {
    MSG msg;
    if (!progressWindow) return;
    while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) dispatchProgressMessage(&msg);
}

static int recordIsOut(HMIDIOUT device, int record) {
    return midiOutUnprepareHeader(device, &recordHeader[record], sizeof(MIDIHDR)) != MIDIERR_STILLPLAYING;
}

static int queueRecord(HMIDIOUT device, unsigned char* bank, int record) {
    MIDIHDR* header = &recordHeader[record];
    header->lpData = (LPSTR)(bank + (LONG)record * PATCH_SIZE);
    header->dwBufferLength = PATCH_SIZE;
    header->dwFlags = 0;
    if (midiOutPrepareHeader(device, header, sizeof(MIDIHDR)) != MMSYSERR_NOERROR) return -1;
    if (midiOutLongMsg(device, header, sizeof(MIDIHDR)) != MMSYSERR_NOERROR) {
        midiOutUnprepareHeader(device, header, sizeof(MIDIHDR));
        return -1;
    }
    return 0;
}

int uploadBank(HINSTANCE instance, HMIDIOUT device, unsigned char* bank, LONG size, int gapMs, int* sent) {
    int records = (int)(size / PATCH_SIZE);
    int queued = 0;    // records handed to the device
    int finished = 0;  // records the device is done with
    int failed = 0;
    int shown = 0;
    DWORD started = now();
    DWORD lastShown = started;
    DWORD gapEnds = started;
    cancelRequested = 0;
    onTerminal = isatty(STDERR_FILENO);
    catchEndingSignals();
    *sent = 0;
    while (finished < queued || (!cancelRequested && !failed && queued < records)) {
        DWORD time = now();
        int depth = gapMs > 0 ? 1 : QUEUED_RECORDS;
        if (!shown && time - started >= PROGRESS_AFTER_MS && !onTerminal) depth = gapMs > 0 ? 1 : QUEUED_WHILE_OPENING;
        while (!cancelRequested && !failed && queued < records && queued - finished < depth &&
               (gapMs == 0 || (int)(time - gapEnds) >= 0)) {
            if (queueRecord(device, bank, queued) != 0)
                failed = 1;
            else
                ++queued;
        }
        while (finished < queued && recordIsOut(device, finished)) {
            // The device ends a message it failed to write there and marks it failed; what follows
            // it is not counted as sent.
            if (recordHeader[finished].dwFlags & MHDR_FAILED) failed = 1;
            if (!failed) *sent = finished + 1;
            ++finished;
            gapEnds = now() + (DWORD)gapMs;
        }
        if (!shown && time - started >= PROGRESS_AFTER_MS) {
            if (!onTerminal) progressWindow = makeProgressWindow(instance);
            shown = 1;
        }
        if (shown && (time - lastShown >= PROGRESS_EVERY_MS || *sent == records)) {
            showProgress(*sent, records, gapMs);
            lastShown = time;
        }
        if (finished < queued && awaitRecord(device, finished)) {
            takePendingMessages();
            continue;
        }
        pumpMessages();
        if (!progressWindow && (finished < queued || queued < records)) pauseBriefly();
    }
    if (shown) showProgress(*sent, records, gapMs);
    if (shown && onTerminal) fputc('\n', stderr);
    if (progressWindow) {
        KillTimer(progressWindow, PROGRESS_TIMER);
        DestroyWindow(progressWindow);
    }
    progressWindow = NULL;
    restoreEndingSignals();
    if (failed) return UPLOAD_FAILED;
    return *sent < records ? UPLOAD_CANCELLED : UPLOAD_DONE;
}
