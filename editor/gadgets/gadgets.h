// The test gadgets: their window procedures, their shared playing state and painting helpers.
#pragma once

#include "platform.h"

LRESULT TESTWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);  // Staff; also the MIDI callback window
LRESULT KEYBWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);  // Keyboard
LRESULT GRAFWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);  // Sampled Sources graph
LRESULT GRA2WND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);  // Auxiliary Envelope graph
LRESULT MLARWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);  // Joystick
LRESULT HVATWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);  // Velocity and Aftertouch

// Invalidate a graph when the values it draws differ from those it drew last (or it has not drawn yet):
// a refresh after an undo or a load repaints only the graphs whose envelopes changed.
void refreshSampledSourcesGraph();
void refreshAuxiliaryGraph();

// The note the playing gadgets sound; the Keyboard and the Staff choose it.
extern short currentNote;

// The Keyboard's buttons that are not panel buttons (those are panelButtonHandle); 0 until made.
extern HWND fileButtonHandle, playButtonHandle, nameButtonHandle, mixerButtonHandle;

// The answer to WM_NCHITTEST for a point in or out of a gadget's drag area: with Test Gadgets Moveable on,
// the drag area is a caption; with it off, answerWhenFixed (HTNOWHERE, or DRAG_AREA_IS_CLIENT for the
// default answer). Outside the drag area, the default answer.
#define DRAG_AREA_IS_CLIENT (-100)
LRESULT hitTestDragArea(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL inDragArea,
                        LRESULT answerWhenFixed);
// The client point of WM_NCHITTEST's screen point.
POINT hitTestPoint(HWND hwnd, LPARAM lParam);

// The gadget font: Arial, 12 pixels high, weight 500.
HFONT createGadgetFont();

// Painting in a memory bitmap, copied to the window in one step: the face is filled, the gadget font and
// the first pen are selected and the background mode is transparent between begin and end.
struct OffscreenPaint {
    PAINTSTRUCT paint;
    HDC windowDC;
    HDC dc;  // the memory device context to draw into
    HBITMAP bitmap;
    HGDIOBJ previousBitmap, previousFont, previousPen;
    HFONT font;
    int previousMode;
};
// Reads the client rectangle into client (which the gadget keeps) and prepares dc.
void beginOffscreenPaint(HWND hwnd, OffscreenPaint* paint, RECT* client, HPEN firstPen);
// Copies the picture to the window, restores and deletes what begin made; the pens stay the caller's.
void endOffscreenPaint(HWND hwnd, OffscreenPaint* paint, const RECT* client);

// One envelope along the baseline (delay, attack, peak level, hold, decay, decay level, release), with
// the caller's dotted and solid pens; the dotted pen is selected on entry and on return.
void plotEnvelope(HDC dc, short baseline, short D, short A, short L, short H, short C, short S, short R,
                  HPEN dottedPen, HPEN solidPen);
