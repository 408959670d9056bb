// Benchmark of the window manager: what a message costs from PostMessage to its window procedure
// through GetMessage and DispatchMessage, and what a click costs through the hit test.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <thread>

#include "automation.h"
#include "platform.h"
#include "window_internal.h"

const ResourceTable programResources = {};

namespace {

HWND window;
long received = 0;

LRESULT CALLBACK BENCHWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_USER:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        ++received;
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void receive(long count) {
    MSG msg;
    for (long i = 0; i < count && GetMessage(&msg, nullptr, 0, 0); ++i) DispatchMessage(&msg);
}

void drain() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

void BM_PostedMessageToDispatch(benchmark::State& state) {
    drain();
    for (auto _ : state) {
        PostMessage(window, WM_USER, 0, 0);
        receive(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostedMessageToDispatch);

// Another thread posts a batch (as the MIDI input does); the loop takes each one.
void BM_MessagePostedFromAnotherThreadToDispatch(benchmark::State& state) {
    drain();
    const long batch = 1000;
    for (auto _ : state) {
        std::thread poster([] {
            for (long i = 0; i < batch; ++i) PostMessage(window, WM_USER, 0, 0);
        });
        receive(batch);
        poster.join();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_MessagePostedFromAnotherThreadToDispatch)->Unit(benchmark::kMicrosecond);

// A press and a release at a client point: queued input, WM_NCHITTEST, WM_SETCURSOR, routing, dispatch.
void BM_ClickThroughHitTestToDispatch(benchmark::State& state) {
    drain();
    for (auto _ : state) {
        automation::injectMouse(window, 20, 20, 0, automation::MouseAction::press, false, false);
        automation::injectMouse(window, 20, 20, 0, automation::MouseAction::release, false, false);
        receive(2);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ClickThroughHitTestToDispatch);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    wm::startQueue();
    WNDCLASS wc{};
    wc.lpfnWndProc = BENCHWND;
    wc.lpszClassName = "BenchWindow";
    RegisterClass(&wc);
    window = CreateWindow("BenchWindow", "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                          nullptr, nullptr);
    drain();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyWindow(window);
    wm::stopQueue();
    return received > 0 ? 0 : 1;
}
