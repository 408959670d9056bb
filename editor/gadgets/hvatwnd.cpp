// HVATWND, the Velocity and Aftertouch gadget.
#include "gadgets/gadgets.h"

LRESULT HVATWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paintGadgetBackground(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
