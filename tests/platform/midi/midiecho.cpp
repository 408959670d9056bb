// A small program of the layer for the MIDI end-to-end tests. Its window is the callback window of MIDI
// input 0 and output 0; what arrives goes back out (a thru), and every notification is appended to the
// file named by $MIDIECHO_LOG.
//   command 1: one 265-byte long message;  command 2: play the MIDI file named on the command line;
//   command 3: the long message again and again, each after the last is done, and no end at a close.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "../demo_log.h"
#include "platform.h"

const ResourceTable programResources = {};

namespace {

HWND mainWindow;
HMIDIIN input;
HMIDIOUT output;
HMIDIOUT lentOutput;  // the output closed for the sequencer, for its close notification
MIDIHDR header;
char patch[265];
char songPath[256];
bool repeating;  // command 3

void logLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    appendLogLine("MIDIECHO_LOG", format, args);
    va_end(args);
}

const char* whose(WPARAM handle) {
    if (handle == reinterpret_cast<WPARAM>(input)) return "in";
    if (handle == reinterpret_cast<WPARAM>(output) || handle == reinterpret_cast<WPARAM>(lentOutput)) return "out";
    return "?";
}

void playSong(HWND hwnd) {
    midiOutClose(output);  // lent to the sequencer
    lentOutput = output;
    output = nullptr;
    MCI_OPEN_PARMS open{};
    open.lpstrElementName = songPath;
    MCIERROR result = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<uintptr_t>(&open));
    logLine("mci open %lu", static_cast<unsigned long>(result));
    if (result) return;
    MCI_PLAY_PARMS play{};
    play.dwCallback = reinterpret_cast<uintptr_t>(hwnd);
    logLine("mci play %lu", static_cast<unsigned long>(
                                 mciSendCommand(open.wDeviceID, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<uintptr_t>(&play))));
}

LRESULT ECHOWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MM_MIM_DATA:
        logLine("data %s %06lx", whose(wParam), static_cast<unsigned long>(lParam));
        midiOutShortMsg(output, static_cast<DWORD>(lParam));
        return 0;
    case MM_MIM_OPEN:
    case MM_MIM_CLOSE:
    case MM_MOM_OPEN:
    case MM_MOM_CLOSE:
        logLine("%s %s", message == MM_MIM_OPEN || message == MM_MOM_OPEN ? "opened" : "closed", whose(wParam));
        return 0;
    case MM_MOM_DONE:
        logLine("done %s %s", whose(wParam), lParam == reinterpret_cast<LPARAM>(&header) ? "header" : "?");
        if (repeating) midiOutLongMsg(output, &header, sizeof header);
        return 0;
    case WM_CLOSE:
        if (repeating) return 0;
        DestroyWindow(hwnd);
        return 0;
    case MM_MCINOTIFY:
        logLine("mci notify %u %ld", static_cast<unsigned>(wParam), static_cast<long>(lParam));
        mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0);
        midiOutOpen(&output, 0, reinterpret_cast<uintptr_t>(hwnd), 0, CALLBACK_WINDOW);
        return 0;
    case WM_COMMAND:
        if (wParam == 1) logLine("long %u", midiOutLongMsg(output, &header, sizeof header));
        if (wParam == 2) playSong(hwnd);
        if (wParam == 3) {
            repeating = true;
            midiOutLongMsg(output, &header, sizeof header);
        }
        return 0;
    case WM_DESTROY:
        mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0);
        if (input) midiInClose(input);
        if (output) {
            midiOutUnprepareHeader(output, &header, sizeof header);
            midiOutClose(output);
        }
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
    std::snprintf(songPath, sizeof songPath, "%s", commandLine);
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = ECHOWND;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "midiEcho";
    RegisterClass(&windowClass);
    mainWindow = CreateWindow("midiEcho", "MIDI Echo", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, instance,
                              nullptr);
    ShowWindow(mainWindow, show);
    MMRESULT in = midiInOpen(&input, 0, reinterpret_cast<uintptr_t>(mainWindow), 0, CALLBACK_WINDOW);
    if (in == MMSYSERR_NOERROR) midiInStart(input);
    MMRESULT out = midiOutOpen(&output, 0, reinterpret_cast<uintptr_t>(mainWindow), 0, CALLBACK_WINDOW);
    logLine("open in %u out %u", in, out);
    patch[0] = static_cast<char>(0xF0);
    for (int i = 1; i < 264; ++i) patch[i] = static_cast<char>(i & 0x7F);
    patch[264] = static_cast<char>(0xF7);
    header.lpData = patch;
    header.dwBufferLength = sizeof patch;
    midiOutPrepareHeader(output, &header, sizeof header);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}
