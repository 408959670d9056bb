// GDI fills and blits: FillRect, DrawFocusRect, PatBlt, BitBlt.
//
// Blits take any ternary raster operation (the common ones have fast paths). Between a monochrome and a
// colour surface the platform's conversion holds: monochrome black becomes the destination's text colour
// and white its background colour; a colour pixel equal to the source's background colour becomes white,
// every other one black. Pixels whose source or destination lies outside its surface are left alone.
#include <cstring>
#include <vector>

#include "raster.h"

namespace gdi {
namespace {

constexpr uint32_t black = 0xFF000000u;
constexpr uint32_t white = 0xFFFFFFFFu;

bool usesSource(DWORD rop) {
    unsigned table = (rop >> 16) & 0xFF;
    return ((table >> 2) & 0x33) != (table & 0x33);
}

bool usesPattern(DWORD rop) {
    unsigned table = (rop >> 16) & 0xFF;
    return ((table >> 4) & 0x0F) != (table & 0x0F);
}

// Normalises a rectangle given by a corner and signed extents.
void normaliseExtent(int& x, int& width) {
    if (width < 0) {
        x += width;
        width = -width;
    }
}

struct SourceConversion {
    bool monoToColor = false;
    bool colorToMono = false;
    uint32_t foreground = black, background = white;  // monochrome to colour
    uint32_t sourceBackground = white;                 // colour to monochrome

    SourceConversion(const Raster& dest, const Raster& source) {
        monoToColor = source.surface.monochrome && !dest.surface.monochrome;
        colorToMono = !source.surface.monochrome && dest.surface.monochrome;
        foreground = toPixel(dest.dc->state.textColor);
        background = toPixel(dest.dc->state.bkColor);
        sourceBackground = toPixel(source.dc->state.bkColor);
    }
    bool active() const { return monoToColor || colorToMono; }
    uint32_t operator()(uint32_t pixel) const {
        pixel |= black;
        if (monoToColor) return pixel == black ? foreground : background;
        if (colorToMono) return pixel == sourceBackground ? white : black;
        return pixel;
    }
};

// dest = rop(pattern, source, dest) for one pixel, with fast paths for the usual operations.
inline uint32_t combine(DWORD rop, uint32_t pattern, uint32_t source, uint32_t dest) {
    switch (rop) {
    case SRCCOPY: return source;
    case SRCAND: return source & dest;
    case SRCPAINT: return source | dest;
    case SRCINVERT: return (source ^ dest) | black;
    case PATCOPY: return pattern;
    case DSTINVERT: return ~dest | black;
    case BLACKNESS: return black;
    case WHITENESS: return white;
    default: return applyRop3(rop, pattern, source, dest);
    }
}

// The pattern pixel for a blit: the DC's brush, or black where it has none.
inline uint32_t patternAt(const Raster& raster, int x, int y) {
    const GdiObject* brush = raster.dc->state.brush;
    if (!brush || brush->hollow) return black;
    return devicePixel(raster.surface, brush->color);
}

// Pattern and destination only, over a device rectangle.
void patternBlit(Raster& raster, int left, int top, int right, int bottom, DWORD rop) {
    left = std::max(left, 0), top = std::max(top, 0);
    right = std::min(right, raster.surface.width), bottom = std::min(bottom, raster.surface.height);
    if (left >= right || top >= bottom) return;
    bool pattern = usesPattern(rop);
    const GdiObject* brush = raster.dc->state.brush;
    if (pattern && (!brush || brush->hollow)) return;
    for (int y = top; y < bottom; ++y) {
        uint32_t* row = raster.surface.row(y);
        for (int x = left; x < right; ++x)
            row[x] = combine(rop, pattern ? patternAt(raster, x, y) : black, black, row[x]);
    }
}

}  // namespace
}  // namespace gdi

using namespace gdi;

int FillRect(HDC hdc, LPCRECT rect, HBRUSH brush) {
    DeviceContext* dc = dcFromHandle(hdc);
    GdiObject* object = brushFromHandle(brush);
    if (!dc || !rect || !object) return FALSE;
    Raster raster(dc);
    if (!raster.surface.valid() || object->hollow) return TRUE;
    raster.fillRect(rect->left, rect->top, rect->right, rect->bottom, object);
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, LPCRECT rect) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc || !rect) return FALSE;
    Raster raster(dc);
    if (!raster.surface.valid()) return TRUE;
    int left = rect->left, top = rect->top;
    int right = rect->right, bottom = rect->bottom;
    if (right <= left || bottom <= top) return TRUE;
    // Every other pixel of the frame, on a checkerboard fixed to the surface, inverted: drawing it twice
    // takes it away again.
    auto invert = [&](int x, int y) {
        if (((x + y) & 1) == 0 && raster.inside(x, y)) raster.surface.row(y)[x] ^= 0x00FFFFFFu;
    };
    for (int x = left; x < right; ++x) {
        invert(x, top);
        if (bottom - 1 > top) invert(x, bottom - 1);
    }
    for (int y = top + 1; y < bottom - 1; ++y) {
        invert(left, y);
        if (right - 1 > left) invert(right - 1, y);
    }
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return FALSE;
    Raster raster(dc);
    if (!raster.surface.valid()) return TRUE;
    normaliseExtent(x, width);
    normaliseExtent(y, height);
    int left = x, top = y;
    patternBlit(raster, left, top, left + width, top + height, rop);
    return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    if (!usesSource(rop)) return PatBlt(dest, x, y, width, height, rop);
    DeviceContext* destDc = dcFromHandle(dest);
    DeviceContext* srcDc = dcFromHandle(src);
    if (!destDc || !srcDc) return FALSE;
    Raster target(destDc), source(srcDc);
    if (!target.surface.valid() || !source.surface.valid()) return TRUE;
    if (width < 0) {
        x += width, srcX += width;
        width = -width;
    }
    if (height < 0) {
        y += height, srcY += height;
        height = -height;
    }
    int dx = x, dy = y;
    int sx = srcX, sy = srcY;
    // Keep the part whose source and destination both lie on their surfaces.
    int from = std::max({0, -dx, -sx}), to = std::min({width, target.surface.width - dx, source.surface.width - sx});
    int rowFrom = std::max({0, -dy, -sy});
    int rowTo = std::min({height, target.surface.height - dy, source.surface.height - sy});
    if (from >= to || rowFrom >= rowTo) return TRUE;
    int count = to - from;

    // A blit within one surface reads the source before writing.
    std::vector<uint32_t> copy;
    const uint32_t* sourceBits = source.surface.bits;
    int sourceStride = source.surface.stride;
    int sourceLeft = sx + from, sourceTop = sy + rowFrom;
    if (source.surface.bits == target.surface.bits) {
        copy.resize(static_cast<size_t>(count) * (rowTo - rowFrom));
        for (int row = rowFrom; row < rowTo; ++row)
            std::memcpy(&copy[static_cast<size_t>(row - rowFrom) * count], source.surface.row(sy + row) + sx + from,
                        count * sizeof(uint32_t));
        sourceBits = copy.data();
        sourceStride = count;
        sourceLeft = 0, sourceTop = 0;
    }
    SourceConversion convert(target, source);
    bool pattern = usesPattern(rop);
    for (int row = rowFrom; row < rowTo; ++row) {
        const uint32_t* in = sourceBits + static_cast<std::ptrdiff_t>(sourceTop + row - rowFrom) * sourceStride + sourceLeft;
        uint32_t* out = target.surface.row(dy + row) + dx + from;
        if (rop == SRCCOPY && !convert.active()) {
            std::memcpy(out, in, count * sizeof(uint32_t));
            continue;
        }
        for (int i = 0; i < count; ++i) {
            uint32_t s = convert.active() ? convert(in[i]) : in[i] | black;
            uint32_t p = pattern ? patternAt(target, dx + from + i, dy + row) : black;
            out[i] = combine(rop, p, s, out[i]);
        }
    }
    return TRUE;
}

