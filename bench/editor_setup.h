// The editor benchmarks' shared set-up, in process on the offscreen platform: a scratch folder with the
// virtual devices, the environment that points the layer at it, the editor's main window (or its gadgets
// under a plain window), the editor's message loop, and a capture file's size.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "automation.h"
#include "library/library.h"
#include "midi/midiin.h"
#include "midi/midiout.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "windowing.h"
#include "scratch.h"

namespace bench {

// The virtual output of the benchmarks, capturing to capture (none when empty), and a virtual input.
inline std::string virtualOutput(const std::string& capture, const char* options = "") {
    std::string line = std::string("out 2 201 \"Virtual Wave Blaster\"") + options;
    if (!capture.empty()) line += " capture=" + capture;
    return line + "\n";
}
inline const char* virtualInput() { return "in 2 202 \"Virtual Keys\"\n"; }

// devices.txt in dir with the given lines, and the environment that makes the layer use dir for its
// devices, its runtime files and the settings, on the offscreen platform.
inline void editorEnvironment(const std::string& dir, const std::string& devices) {
    std::ofstream(dir + "/devices.txt") << devices;
    setenv("ZANTRA_MIDI", (dir + "/devices.txt").c_str(), 1);
    setenv("ZANTRA_RUNTIME", (dir + "/runtime").c_str(), 1);
    setenv("ZANTRA_WINDIR", dir.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// Headless as under a test script, which waits while the benchmarks run.
inline void underWaitingScript(const std::string& dir) {
    std::ofstream(dir + "/script.txt") << "wait 3600000\n";
    setenv("ZANTRA_SCRIPT", (dir + "/script.txt").c_str(), 1);
    setenv("ZANTRA_TRANSCRIPT", (dir + "/transcript.txt").c_str(), 1);
}

inline long fileSize(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? (long)info.st_size : 0;
}

// The header and end of patch number, every value in between 0.
inline void blankPatch(unsigned char* patch, unsigned char number) {
    static const unsigned char head[7] = {0xF0, 0x18, 0x04, 0x00, 0x01, 0x00, 0x00};
    std::memset(patch, 0, PATCH_SIZE);
    std::memcpy(patch, head, sizeof head);
    patch[5] = number;
    patch[PATCH_SIZE - 1] = 0xF7;
}

inline HACCEL& mainAccelerators() {
    static HACCEL accelerators;
    return accelerators;
}

// As the editor's message loop, until no message is left: the bank window's keys first, then the main
// window's accelerators whichever window has the focus.
inline void pumpUntilIdle() {
    MSG msg;
    while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (translateLibraryKey(&msg)) continue;
        if (mainAccelerators() && TranslateAccelerator(mainWindow, mainAccelerators(), &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// The editor's main window on the virtual output, shown, with its accelerators; false when it or the
// output did not open.
inline bool startMainWindow() {
    static char instance;
    instanceHandle = reinterpret_cast<HINSTANCE>(&instance);
    if (!registerWindowClasses(instanceHandle)) return false;
    midiout = 201;
    mainWindow = CreateWindow(MAIN_CLASS, PROGRAM_TITLE, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640, 480, NULL,
                              NULL, instanceHandle, NULL);
    if (!mainWindow || !midiOutHandle) return false;
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    mainAccelerators() = LoadAccelerators(instanceHandle, MAKEINTRESOURCE(IDA_MAIN));
    return true;
}

// The six gadgets at their places in a plain visible window of class className, which stands as mainWindow.
inline void createGadgets(const char* className) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = className;
    RegisterClass(&wc);
    registerWindowClasses(nullptr);
    mainWindow = CreateWindow(className, className, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                              nullptr, nullptr, nullptr);
    for (int gadget = 0; gadget < GADGET_COUNT; ++gadget) {
        const GadgetDef& def = gadgetTable[gadget];
        gadgetHandle[gadget] = CreateWindow(def.className, NULL, WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE,
                                            gadgetPosition[gadget].x, gadgetPosition[gadget].y, def.width,
                                            def.height, mainWindow, NULL, nullptr, NULL);
    }
}

// The virtual input and output opened for the Staff gadget; false when one did not open.
inline bool openVirtualPorts() {
    midiin = 202;
    midiout = 201;
    openMidiInput(gadgetHandle[STAFF_GADGET]);
    openMidiOutput(gadgetHandle[STAFF_GADGET]);
    return midiOutHandle && midiInHandle;
}

// The benchmarks run on the editor's main window: the layer started, start() making the window and its
// patch, the benchmarks, and the window closed with nothing to put back into the synthesiser.
inline int runOnMainWindow(int argc, char** argv, bool (*start)()) {
    automation::start();
    windowing::start(argv[0]);
    if (!start()) {
        std::fprintf(stderr, "the editor's main window or its virtual output did not open\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    workingPatch[0] = 0;
    DestroyWindow(mainWindow);
    pumpUntilIdle();
    windowing::stop();
    return 0;
}

}  // namespace bench
