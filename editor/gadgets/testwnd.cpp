// TESTWND, the Staff gadget.
#include "gadgets/gadgets.h"

LRESULT TESTWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paintGadgetBackground(hwnd);
        return 0;
    // The MIDI output's notifications arrive here and are ignored.
    case MM_MOM_OPEN:
    case MM_MOM_CLOSE:
    case MM_MOM_DONE:
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
