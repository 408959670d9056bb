// The pixel writer shared by GDI's drawing files: a DC's surface and clipped brush runs.
#pragma once

#include <algorithm>
#include <cwchar>

#include "objects.h"

namespace gdi {

// Sets `count` pixels to one value: through the C library's wide-character fill, which is vectorised
// (a wchar_t is a 32-bit unit here), where a plain loop writes one pixel at a time.
inline void fillPixels(uint32_t* pixels, int count, uint32_t value) {
    static_assert(sizeof(wchar_t) == sizeof(uint32_t));
    if (count > 0) std::wmemset(reinterpret_cast<wchar_t*>(pixels), static_cast<wchar_t>(value), static_cast<size_t>(count));
}

struct Raster {
    DeviceContext* dc;
    Surface surface;

    explicit Raster(DeviceContext* dc) : dc(dc), surface(surfaceOf(dc)) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < surface.width && y < surface.height; }

    // A horizontal run of device pixels [x0, x1) in the brush's colour, clipped.
    void fillSpan(int y, int x0, int x1, const GdiObject* brush) {
        if (y < 0 || y >= surface.height) return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, surface.width);
        if (x0 >= x1) return;
        uint32_t* row = surface.row(y);
        fillPixels(row + x0, x1 - x0, devicePixel(surface, brush->color));
    }

    void fillRect(int left, int top, int right, int bottom, const GdiObject* brush) {
        top = std::max(top, 0);
        bottom = std::min(bottom, surface.height);
        for (int y = top; y < bottom; ++y) fillSpan(y, left, right, brush);
    }
};

}  // namespace gdi
