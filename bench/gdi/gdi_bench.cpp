// One off-screen paint of a 176 x 100 graph: memory DC and bitmap, FillRect of the whole, the gadget
// font, 200 lines in a dotted and a solid pen, one ExtTextOut, BitBlt to the window's DC, clean-up.
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "gdi/internal.h"
#include "platform.h"

// Times a complete double-buffered repaint through the GDI layer, so creating and destroying the
// memory DC, bitmap, font and pens counts as well as the drawing. The target is a QImage whose DC
// is made once before the timed loop and reused. The Qt application object exists before the
// benchmarks run.
const ResourceTable programResources = {};

namespace {

void paintGraph(HDC paintDc) {
    RECT client{0, 0, 176, 100};
    HDC memory = CreateCompatibleDC(paintDc);
    HBITMAP bitmap = CreateCompatibleBitmap(paintDc, client.right, client.bottom);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(memory, &client, face);
    // The brush was passed to FillRect and never selected into the DC, so it can go at once.
    DeleteObject(face);
    HFONT font = CreateFont(12, 0, 0, 0, 500, 0, 0, 0, 0, 0, 0, PROOF_QUALITY, 0, "Arial");
    HGDIOBJ oldFont = SelectObject(memory, font);
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HGDIOBJ oldPen = SelectObject(memory, dotted);
    // Keeps the gaps of the dotted pen and the text's background in the face colour.
    int oldMode = SetBkMode(memory, TRANSPARENT);
    for (int i = 0; i < 200; ++i) {
        SelectObject(memory, i % 2 ? blue : dotted);
        MoveTo(memory, (i * 7) % 176, 4 + i % 60);
        // For i = 50 the line runs from (174, 54) to (132, 95); x can reach 185, past the bitmap's
        // right edge, where it is clipped.
        LineTo(memory, (i * 13) % 176 + 10, 95 - i % 50);
    }
    ExtTextOut(memory, 5, 38, 0, nullptr, "Source 1: Grand Piano", 21, nullptr);
    BitBlt(paintDc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    // The old objects go back first, because GDI objects must not be deleted while selected into a
    // DC.
    SetBkMode(memory, oldMode);
    SelectObject(memory, oldPen);
    SelectObject(memory, oldFont);
    DeleteObject(dotted);
    DeleteObject(blue);
    DeleteObject(font);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

void BM_OffscreenGraphPaint(benchmark::State& state) {
    QImage window(176, 100, QImage::Format_RGB32);
    HDC paintDc = gdi::createSurfaceDC(&window, nullptr);
    for (auto _ : state) {
        paintGraph(paintDc);
        benchmark::DoNotOptimize(window.constBits());
    }
    gdi::deleteSurfaceDC(paintDc);
}
BENCHMARK(BM_OffscreenGraphPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
