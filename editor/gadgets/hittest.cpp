// The gadgets' hit test: a drag area that moves the gadget while Test Gadgets Moveable is on.
#include "gadgets/gadgets.h"
#include "shell/state.h"

POINT hitTestPoint(HWND hwnd, LPARAM lParam) {
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(hwnd, &point);
    return point;
}

LRESULT hitTestDragArea(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL inDragArea,
                        LRESULT answerWhenFixed) {
    if (inDragArea) {
        if (testmove) return HTCAPTION;
        if (answerWhenFixed != DRAG_AREA_IS_CLIENT) return answerWhenFixed;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
