// The window procedures of the six test gadgets.
#pragma once

#include "platform.h"

LRESULT TESTWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);  // Staff; also the MIDI callback window
LRESULT KEYBWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);  // Keyboard
LRESULT GRAFWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);  // Sampled Sources graph
LRESULT GRA2WND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);  // Auxiliary Envelope graph
LRESULT MLARWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);  // Joystick
LRESULT HVATWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);  // Velocity and Aftertouch

// Paints the whole client area in the button face colour.
void paintGadgetBackground(HWND hwnd);
