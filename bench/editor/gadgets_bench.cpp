// The gadgets' speed: a Joystick mouse move from the input event to its three messages in a virtual
// output's capture and the finished repaint; each gadget's full paint; the thru from a note arriving on
// the input to its last byte in the capture. Offscreen, in one process, against the 16.7 ms of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "automation.h"
#include "gadgets/gadgets.h"
#include "midi/midiin.h"
#include "midi/midiout.h"
#include "midi_backend.h"
#include "patch/patch.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "window_internal.h"
#include "../editor_setup.h"

namespace {

std::string capturePath;
unsigned char patch[PATCH_SIZE];

long captureSize() { return bench::fileSize(capturePath); }

void drain() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

// The stick is held; each move goes to the other corner and back, so every move sends and repaints.
void BM_JoystickMoveToCaptureAndRepaint(benchmark::State& state) {
    HWND joystick = gadgetHandle[JOYSTICK_GADGET];
    automation::injectMouse(joystick, 25, 25, 0, automation::MouseAction::press, false, false);
    drain();
    UpdateWindow(joystick);
    int i = 0;
    for (auto _ : state) {
        long expected = captureSize() + 9;
        int point = (i++ & 1) ? 10 : 40;
        automation::injectMouse(joystick, point, point, 0, automation::MouseAction::move, false, false);
        drain();
        UpdateWindow(joystick);
        while (captureSize() < expected) {
        }
    }
    automation::injectMouse(joystick, 25, 25, 0, automation::MouseAction::release, false, false);
    drain();
}
BENCHMARK(BM_JoystickMoveToCaptureAndRepaint)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// One whole paint of a gadget: invalidated, then painted by UpdateWindow.
void BM_GadgetFullPaint(benchmark::State& state) {
    HWND gadget = gadgetHandle[state.range(0)];
    state.SetLabel(gadgetTable[state.range(0)].className);
    drain();
    for (auto _ : state) {
        InvalidateRect(gadget, NULL, TRUE);
        UpdateWindow(gadget);
    }
}
BENCHMARK(BM_GadgetFullPaint)->DenseRange(0, GADGET_COUNT - 1)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// A note arriving on the input device (as its driver hands it over) until the thru's last byte is captured.
void BM_ThruNoteToCapture(benchmark::State& state) {
    static const uint8_t note[3] = {0x90, 0x3C, 0x64};
    drain();
    for (auto _ : state) {
        long expected = captureSize() + 3;
        midi::deliverToOpenInput(note, sizeof note);
        while (captureSize() < expected) drain();
    }
}
BENCHMARK(BM_ThruNoteToCapture)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    std::string dir = bench::scratchFolder("korvan-gadgets");
    capturePath = dir + "/capture.mid";
    bench::editorEnvironment(dir, bench::virtualOutput(capturePath, "") + bench::virtualInput());
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    wm::startQueue();

    bench::blankPatch(patch, 5);
    workingPatch = patch;
    bench::createGadgets("GadgetBench");
    if (!bench::openVirtualPorts()) {
        std::fprintf(stderr, "the virtual devices did not open\n");
        return 1;
    }
    drain();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    closeMidiInput();
    closeMidiOutput();
    DestroyWindow(mainWindow);
    wm::stopQueue();
    return 0;
}
