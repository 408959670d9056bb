// GRA2WND, the Auxiliary Envelope graph: the working patch's modulation envelope, which may lie below
// its baseline since its attack level is signed.
#include "gadgets/gadgets.h"
#include "patch/paramoffsets.h"
#include "patch/patch.h"
#include "shell/state.h"

#include <cstring>

// The envelope's baseline, and the caption's row below the plot.
#define AUX_BASELINE 35
#define AUX_CAPTION_ROW 67

// What the graph draws of the working patch: the envelope's seven values.
static const int drawnOffsets[] = {AUX_DELAY_OFFSET,       AUX_ATTACK_TIME_OFFSET, AUX_ATTACK_LEVEL_OFFSET,
                                   AUX_SUSTAIN_TIME_OFFSET, AUX_DECAY_TIME_OFFSET,  AUX_DECAY_LEVEL_OFFSET,
                                   AUX_RELEASE_TIME_OFFSET};
#define DRAWN_VALUE_COUNT (int)(sizeof drawnOffsets / sizeof drawnOffsets[0])
static short drawnValues[DRAWN_VALUE_COUNT];
static BOOL drawnOnce;

static void readDrawnValues(short* values) {
    for (int i = 0; i < DRAWN_VALUE_COUNT; ++i) values[i] = getParam(workingPatch, drawnOffsets[i]);
}

void refreshAuxiliaryGraph() {
    HWND graph = gadgetHandle[AEGRAPH_GADGET];
    if (!graph) return;
    short values[DRAWN_VALUE_COUNT];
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
    plotEnvelope(paint.dc, AUX_BASELINE, getParam(workingPatch, AUX_DELAY_OFFSET),
                 getParam(workingPatch, AUX_ATTACK_TIME_OFFSET), getParam(workingPatch, AUX_ATTACK_LEVEL_OFFSET),
                 getParam(workingPatch, AUX_SUSTAIN_TIME_OFFSET), getParam(workingPatch, AUX_DECAY_TIME_OFFSET),
                 getParam(workingPatch, AUX_DECAY_LEVEL_OFFSET), getParam(workingPatch, AUX_RELEASE_TIME_OFFSET),
                 dotted, blue);
    ExtTextOut(paint.dc, 5, AUX_CAPTION_ROW, 0, NULL, "Auxiliary envelope", 18, NULL);
    }
    endOffscreenPaint(hwnd, &paint, &clientRect);
    DeleteObject(dotted);
    DeleteObject(blue);
}

LRESULT GRA2WND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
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
