// GDI drawing: pixels, lines with pen styles and widths, rectangles, ellipses, polygons and fills.
//
// Everything is rasterised here, pixel-exact: lines are Bresenham's and leave out their end point,
// PS_DOT is one pixel on and one off, measured along the path since the last MoveTo, and a wide pen
// stamps a square of its width centred on each pixel of the thin line. Shapes fill their interior with
// the brush and outline it with the pen; their right and bottom edges are exclusive.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gdi_objects.h"

namespace gdi {
namespace {

struct Painter {
    DeviceContext* dc;
    Surface surface;

    explicit Painter(DeviceContext* dc) : dc(dc), surface(surfaceOf(dc)) {}
    int deviceX(int x) const { return x + dc->state.viewportOrg.x; }
    int deviceY(int y) const { return y + dc->state.viewportOrg.y; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < surface.width && y < surface.height; }

    // A horizontal run of device pixels [x0, x1) in the brush, clipped.
    void fillSpan(int y, int x0, int x1, const GdiObject* brush, bool useRop) {
        if (y < 0 || y >= surface.height) return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, surface.width);
        if (x0 >= x1) return;
        uint32_t* row = surface.row(y);
        int rop = useRop ? dc->state.rop2 : R2_COPYPEN;
        if (!brush->pattern && rop == R2_COPYPEN) {
            std::fill(row + x0, row + x1, devicePixel(surface, brush->color));
            return;
        }
        for (int x = x0; x < x1; ++x) row[x] = applyRop2(rop, brushPixel(brush, dc->state, surface, x, y), row[x]);
    }

    void fillDeviceRect(int left, int top, int right, int bottom, const GdiObject* brush, bool useRop) {
        top = std::max(top, 0);
        bottom = std::min(bottom, surface.height);
        for (int y = top; y < bottom; ++y) fillSpan(y, left, right, brush, useRop);
    }
};

}  // namespace
}  // namespace gdi

using namespace gdi;

int FillRect(HDC hdc, LPCRECT rect, HBRUSH brush) {
    DeviceContext* dc = dcFromHandle(hdc);
    GdiObject* object = brushFromHandle(brush);
    if (!dc || !rect || !object) return FALSE;
    Painter painter(dc);
    if (!painter.surface.valid() || object->hollow) return TRUE;
    painter.fillDeviceRect(painter.deviceX(rect->left), painter.deviceY(rect->top), painter.deviceX(rect->right),
                           painter.deviceY(rect->bottom), object, false);
    return TRUE;
}
