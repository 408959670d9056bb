// GRAFWND, the Sampled Sources graph: the amplitude envelopes of the working patch's two sources.
#include "gadgets/gadgets.h"
#include "patch/paramoffsets.h"
#include "patch/patch.h"
#include "shell/state.h"

#include <cstring>
#include <initializer_list>

// Per source: the baseline, the caption's row, the parameter offsets of the plot and the sample's bytes.
static const struct {
    short baseline, captionRow;
    int delay, attack, level, hold, decay, decayLevel, release;
    int sampleByte;
    const char* caption;
    const char* captionWithout;
} graphSource[2] = {
#define SOURCE_ENVELOPE(source)                                                                            \
    SOURCE_DELAY_OFFSET + (source), SOURCE_ATTACK_TIME_OFFSET + (source), SOURCE_VOLUME_OFFSET + (source),     \
        SOURCE_SUSTAIN_TIME_OFFSET + (source), SOURCE_DECAY_TIME_OFFSET + (source),                            \
        SOURCE_DECAY_LEVEL_OFFSET + (source), SOURCE_RELEASE_TIME_OFFSET + (source), SOURCE_SAMPLE_OFFSET + (source)
    {35, 37, SOURCE_ENVELOPE(SOURCE_1), "Sampled source 1", "Sampled source 1 (none)"},
    {82, 84, SOURCE_ENVELOPE(SOURCE_2), "Sampled source 2", "Sampled source 2 (none)"},
#undef SOURCE_ENVELOPE
};

// The sample's bank byte for list positions 128 to 255.
#define UPPER_SAMPLE_BANK 11

// No sample exactly when the sample list shows "[ none ]".
static BOOL hasSample(int sampleByte) {
    return !(workingPatch[sampleByte] == 0 && workingPatch[sampleByte + 1] != UPPER_SAMPLE_BANK);
}

// What the graph draws of the working patch: each source's seven envelope values and whether it has a sample.
#define DRAWN_VALUES_PER_SOURCE 8
static short drawnValues[2 * DRAWN_VALUES_PER_SOURCE];
static BOOL drawnOnce;

static void readDrawnValues(short* values) {
    for (const auto& source : graphSource) {
        for (int offset : {source.delay, source.attack, source.level, source.hold, source.decay, source.decayLevel,
                           source.release})
            *values++ = getParam(workingPatch, offset);
        *values++ = (short)hasSample(source.sampleByte);
    }
}

void refreshSampledSourcesGraph() {
    HWND graph = gadgetHandle[SSGRAPH_GADGET];
    if (!graph) return;
    short values[2 * DRAWN_VALUES_PER_SOURCE];
    if (workingPatch && drawnOnce) {
        readDrawnValues(values);
        if (memcmp(values, drawnValues, sizeof values) == 0) return;
    }
    InvalidateRect(graph, NULL, TRUE);
}

static void paintGraph(HWND hwnd) {
    static RECT clientRect;
    HPEN dotted = CreatePen(PS_DOT, 1, 0x000000);
    HPEN blue = CreatePen(PS_SOLID, 1, 0xFF0000);
    OffscreenPaint paint;
    beginOffscreenPaint(hwnd, &paint, &clientRect, dotted);
    // The patch is gone only in the last moments of the shutdown.
    if (workingPatch) {
    readDrawnValues(drawnValues);
    drawnOnce = TRUE;
    for (const auto& source : graphSource) {
        plotEnvelope(paint.dc, source.baseline, getParam(workingPatch, source.delay),
                     getParam(workingPatch, source.attack), getParam(workingPatch, source.level),
                     getParam(workingPatch, source.hold), getParam(workingPatch, source.decay),
                     getParam(workingPatch, source.decayLevel), getParam(workingPatch, source.release), dotted, blue);
        const char* caption = hasSample(source.sampleByte) ? source.caption : source.captionWithout;
        ExtTextOut(paint.dc, 5, source.captionRow, 0, NULL, caption, lstrlen(caption), NULL);
    }
    }
    endOffscreenPaint(hwnd, &paint, &clientRect);
    DeleteObject(dotted);
    DeleteObject(blue);
}

LRESULT GRAFWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_PAINT:
        paintGraph(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
        return hitTestDragArea(hwnd, message, wParam, lParam, TRUE, DRAG_AREA_IS_CLIENT);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
