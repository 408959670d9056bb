// GDI drawing: pixels, lines with pen styles and widths, rectangles, ellipses and polygons.
//
// Everything is rasterised here, pixel-exact. Lines are Bresenham's and leave out their end point.
// PS_DOT is one pixel on, one off, and PS_DASH six on, two off, counted along the path since the last
// MoveTo, so the pattern runs on along a polyline; in OPAQUE mode the gaps take the background colour.
// A wide pen stamps a square of its width centred on each pixel of the thin line (left/top half w / 2).
// Shapes fill their interior with the brush, then outline it with the pen, right and bottom edges
// exclusive; with the null pen the filled area is one pixel smaller on the right and at the bottom.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "raster.h"

namespace gdi {
namespace {

// Calls plot(x, y) for each pixel of the line from (x0, y0) towards (x1, y1), the end point left out.
template <typename Plot>
void bresenham(int x0, int y0, int x1, int y1, Plot&& plot) {
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    bool xMajor = dx >= dy;
    int steps = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    // The minor coordinate is the ideal one rounded half up; r tracks the remainder.
    int r = -steps;
    int x = x0, y = y0;
    for (int i = 0; i < steps; ++i) {
        plot(x, y);
        r += 2 * minor;
        if (r >= 0) {
            r -= 2 * steps;
            if (xMajor)
                y += sy;
            else
                x += sx;
        }
        if (xMajor)
            x += sx;
        else
            y += sy;
    }
}

bool styleOn(int style, int position) {
    switch (style) {
    case PS_DOT: return position % 2 == 0;
    case PS_DASH: return position % 8 < 6;
    default: return true;
    }
}

// The pixels a set of squares covers, applied once each (so XOR pens do not cancel where squares overlap).
struct Coverage {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> bits;

    // The box is cut to the surface (and a pen's width around it): stamps outside it do not show.
    Coverage(const Surface& surface, int margin, long left, long top, long right, long bottom)
        : left(static_cast<int>(std::max(left, -static_cast<long>(margin)))),
          top(static_cast<int>(std::max(top, -static_cast<long>(margin)))),
          width(std::max(0, static_cast<int>(std::min(right, static_cast<long>(surface.width + margin))) - this->left)),
          height(std::max(0, static_cast<int>(std::min(bottom, static_cast<long>(surface.height + margin))) - this->top)),
          bits(static_cast<size_t>(width) * height) {}

    void stamp(int cx, int cy, int size) {
        int x0 = std::max(cx - size / 2 - left, 0), x1 = std::min(cx - size / 2 + size - left, width);
        int y0 = std::max(cy - size / 2 - top, 0), y1 = std::min(cy - size / 2 + size - top, height);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) bits[static_cast<size_t>(y) * width + x] = 1;
    }
};

struct PenPainter {
    Raster& raster;
    const GdiObject* pen;
    uint32_t penPixel;
    uint32_t bkPixel;
    bool opaqueGaps;

    PenPainter(Raster& raster, const GdiObject* pen)
        : raster(raster), pen(pen), penPixel(devicePixel(raster.surface, pen->color)),
          bkPixel(devicePixel(raster.surface, raster.dc->state.bkColor)),
          opaqueGaps(raster.dc->state.bkMode == OPAQUE) {}

    bool visible() const { return raster.surface.valid() && !pen->hollow; }
    bool wide() const { return pen->penWidth > 1; }

    void put(int x, int y, uint32_t pixel) {
        if (!raster.inside(x, y)) return;
        raster.surface.row(y)[x] = pixel;
    }

    // One pixel of a thin path at pattern position `position`.
    void plotStyled(int x, int y, int position) {
        if (styleOn(pen->penStyle, position))
            put(x, y, penPixel);
        else if (opaqueGaps)
            put(x, y, bkPixel);
    }

    void putSpan(int y, int x0, int x1) {
        for (int x = std::max(x0, 0); x < std::min(x1, raster.surface.width); ++x) put(x, y, penPixel);
    }

    // A line in device coordinates; advances the pattern position by its pixel count.
    void line(int x0, int y0, int x1, int y1, int& position) {
        if (!wide()) {
            if (pen->penStyle == PS_SOLID && y0 == y1) {
                int from = x0 <= x1 ? x0 : x1 + 1, to = x0 <= x1 ? x1 : x0 + 1;
                if (y0 >= 0 && y0 < raster.surface.height) {
                    from = std::max(from, 0);
                    to = std::min(to, raster.surface.width);
                    fillPixels(raster.surface.row(y0) + from, to - from, penPixel);
                }
                position += std::abs(x1 - x0);
                return;
            }
            const Surface& surface = raster.surface;
            auto onSurface = [&](int x, int y) {
                return static_cast<unsigned>(x) < static_cast<unsigned>(surface.width) &&
                       static_cast<unsigned>(y) < static_cast<unsigned>(surface.height);
            };
            if (pen->penStyle == PS_SOLID) {
                bresenham(x0, y0, x1, y1, [&](int x, int y) {
                    if (onSurface(x, y)) surface.row(y)[x] = penPixel;
                });
                position += std::max(std::abs(x1 - x0), std::abs(y1 - y0));
            } else if (pen->penStyle == PS_DOT && !opaqueGaps) {
                bresenham(x0, y0, x1, y1, [&](int x, int y) {
                    if (position++ % 2 == 0 && onSurface(x, y)) surface.row(y)[x] = penPixel;
                });
            } else {
                bresenham(x0, y0, x1, y1, [&](int x, int y) { plotStyled(x, y, position++); });
            }
            return;
        }
        // A wide line covers one contiguous run per row: the union of the squares touching that row.
        int size = pen->penWidth, half = size / 2;
        int top = std::min(y0, y1) - half, rows = std::abs(y1 - y0) + size;
        std::vector<int> runFrom(rows, INT32_MAX), runTo(rows, INT32_MIN);
        bresenham(x0, y0, x1, y1, [&](int x, int y) {
            ++position;
            for (int row = y - half - top; row < y - half + size - top; ++row) {
                runFrom[row] = std::min(runFrom[row], x - half);
                runTo[row] = std::max(runTo[row], x - half + size);
            }
        });
        for (int row = 0; row < rows; ++row)
            if (runFrom[row] < runTo[row]) putSpan(top + row, runFrom[row], runTo[row]);
    }

    void apply(const Coverage& coverage) {
        for (int y = 0; y < coverage.height; ++y)
            for (int x = 0; x < coverage.width; ++x)
                if (coverage.bits[static_cast<size_t>(y) * coverage.width + x])
                    put(coverage.left + x, coverage.top + y, penPixel);
    }
};

// The outline of a closed path of device points, each pixel drawn once.
void closedOutline(PenPainter& painter, const std::vector<POINT>& points) {
    int count = static_cast<int>(points.size());
    if (count == 0 || !painter.visible()) return;
    if (!painter.wide()) {
        int position = 0;
        for (int i = 0; i < count; ++i) {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % count];
            painter.line(a.x, a.y, b.x, b.y, position);
        }
        if (count == 1) painter.plotStyled(points[0].x, points[0].y, 0);
        return;
    }
    int size = painter.pen->penWidth;
    long minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const POINT& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    Coverage coverage(painter.raster.surface, size, minX - size, minY - size, maxX + size + 1, maxY + size + 1);
    for (int i = 0; i < count; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[(i + 1) % count];
        bresenham(a.x, a.y, b.x, b.y, [&](int x, int y) { coverage.stamp(x, y, size); });
    }
    if (count == 1) coverage.stamp(points[0].x, points[0].y, size);
    painter.apply(coverage);
}

// The inside of an ellipse in the device box [left, right) x [top, bottom), row y: columns [x0, x1].
// The curve runs through the centres of the box's edge pixels, widened by half a pixel, in doubled
// integer coordinates so that it is exactly symmetric.
bool ellipseRow(int left, int top, int right, int bottom, int y, int& x0, int& x1) {
    if (y < top || y >= bottom || right <= left) return false;
    long long a = right - left - 1, b = bottom - top - 1;  // doubled radii
    long long ae = a + 1, be = b + 1;
    long long dy = 2LL * y + 1 - (top + bottom);
    __int128 rhs = static_cast<__int128>(ae) * ae * be * be - static_cast<__int128>(dy) * dy * ae * ae;
    if (rhs < 0) return false;
    long long q = static_cast<long long>(rhs / (static_cast<__int128>(be) * be));
    auto k = static_cast<long long>(std::sqrt(static_cast<double>(q)));
    while (k * k > q) --k;
    while ((k + 1) * (k + 1) <= q) ++k;
    if ((k - a) % 2 != 0) --k;
    k = std::min(k, a);
    if (k < 0) return false;
    long long centre = left + right - 1;  // doubled
    x0 = static_cast<int>((centre - k) / 2);
    x1 = static_cast<int>((centre + k) / 2);
    return true;
}

void normalise(int& left, int& top, int& right, int& bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

// Even-odd fill of a polygon, sampling pixel centres.
void fillPolygon(Raster& raster, const std::vector<POINT>& points, const GdiObject* brush) {
    int count = static_cast<int>(points.size());
    if (count < 3) return;
    long minY = points[0].y, maxY = points[0].y;
    for (const POINT& p : points) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    minY = std::max(minY, 0L);
    maxY = std::min(maxY, static_cast<long>(raster.surface.height));
    std::vector<double> crossings;
    for (long y = minY; y < maxY; ++y) {
        double sampleY = y + 0.5;
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % count];
            if ((a.y <= sampleY) == (b.y <= sampleY)) continue;
            crossings.push_back(a.x + (sampleY - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            int from = static_cast<int>(std::ceil(crossings[i] - 0.5));
            int to = static_cast<int>(std::ceil(crossings[i + 1] - 0.5));
            raster.fillSpan(static_cast<int>(y), from, to, brush);
        }
    }
}

}  // namespace
}  // namespace gdi

using namespace gdi;

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return 0xFFFFFFFF;
    Raster raster(dc);
    int dx = x, dy = y;
    if (!raster.surface.valid() || !raster.inside(dx, dy)) return 0xFFFFFFFF;
    uint32_t pixel = devicePixel(raster.surface, color);
    raster.surface.row(dy)[dx] = pixel;
    return toColor(pixel);
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->state.position;
    dc->state.position = POINT{x, y};
    dc->state.stylePosition = 0;
    return TRUE;
}

DWORD MoveTo(HDC hdc, int x, int y) {
    POINT previous{0, 0};
    if (!MoveToEx(hdc, x, y, &previous)) return 0;
    return static_cast<DWORD>(MAKELONG(previous.x, previous.y));
}

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return FALSE;
    POINT from = dc->state.position;
    dc->state.position = POINT{x, y};
    GdiObject* pen = dc->state.pen;
    Raster raster(dc);
    if (!pen) return TRUE;
    PenPainter painter(raster, pen);
    int position = dc->state.stylePosition;
    if (painter.visible())
        painter.line(from.x, from.y, x, y, position);
    else
        position += std::max(std::abs(x - static_cast<int>(from.x)), std::abs(y - static_cast<int>(from.y)));
    dc->state.stylePosition = position;
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return FALSE;
    Raster raster(dc);
    if (!raster.surface.valid()) return TRUE;
    normalise(left, top, right, bottom);
    const GdiObject* pen = dc->state.pen;
    const GdiObject* brush = dc->state.brush;
    bool outlined = pen && !pen->hollow;
    if (brush && !brush->hollow) {
        if (outlined)
            raster.fillRect(left + 1, top + 1, right - 1, bottom - 1, brush);
        else
            raster.fillRect(left, top, right - 1, bottom - 1, brush);
    }
    if (!outlined || right - left < 1 || bottom - top < 1) return TRUE;
    PenPainter painter(raster, pen);
    int r = right - 1, b = bottom - 1;
    if (r == left || b == top) {
        // One pixel wide or high: a single line, each pixel once.
        int position = 0;
        if (painter.wide()) {
            closedOutline(painter, {{left, top}, {r, b}});
        } else {
            painter.line(left, top, r, b, position);
            painter.plotStyled(r, b, position);
        }
        return TRUE;
    }
    closedOutline(painter, {{left, top}, {r, top}, {r, b}, {left, b}});
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return FALSE;
    Raster raster(dc);
    if (!raster.surface.valid()) return TRUE;
    normalise(left, top, right, bottom);
    const GdiObject* pen = dc->state.pen;
    const GdiObject* brush = dc->state.brush;
    bool filled = brush && !brush->hollow;
    int x0 = 0, x1 = 0;
    if (!pen || pen->hollow) {
        if (!filled) return TRUE;
        for (int y = std::max(top, 0); y < std::min(bottom - 1, raster.surface.height); ++y)
            if (ellipseRow(left, top, right - 1, bottom - 1, y, x0, x1)) raster.fillSpan(y, x0, x1 + 1, brush);
        return TRUE;
    }
    PenPainter painter(raster, pen);
    int size = pen->penWidth;
    Coverage coverage(raster.surface, size, painter.wide() ? left - size : 0, painter.wide() ? top - size : 0,
                      painter.wide() ? right + size : 0, painter.wide() ? bottom + size : 0);
    // A pixel of the inside is on the outline when a 4-neighbour lies outside. Rows farther off the
    // surface than the pen reaches are skipped.
    int firstRow = std::max(top, -size), lastRow = std::min(bottom, raster.surface.height + size);
    for (int y = firstRow; y < lastRow; ++y) {
        if (!ellipseRow(left, top, right, bottom, y, x0, x1)) continue;
        int innerFrom = x0 + 1, innerTo = x1 - 1, ax = 0, bx = 0;
        if (ellipseRow(left, top, right, bottom, y - 1, ax, bx)) {
            innerFrom = std::max(innerFrom, ax);
            innerTo = std::min(innerTo, bx);
        } else {
            innerTo = innerFrom - 1;
        }
        if (ellipseRow(left, top, right, bottom, y + 1, ax, bx)) {
            innerFrom = std::max(innerFrom, ax);
            innerTo = std::min(innerTo, bx);
        } else {
            innerTo = innerFrom - 1;
        }
        bool hasInner = innerFrom <= innerTo;
        if (filled && hasInner) raster.fillSpan(y, innerFrom, innerTo + 1, brush);
        auto outline = [&](int x) {
            if (painter.wide())
                coverage.stamp(x, y, size);
            else if (pen->penStyle == PS_SOLID)
                painter.put(x, y, painter.penPixel);
            else
                painter.plotStyled(x, y, (x + y) & 1);  // styled curves alternate by pixel parity
        };
        int leftEnd = hasInner ? innerFrom : x1 + 1;
        for (int x = x0; x < leftEnd; ++x) outline(x);
        if (hasInner)
            for (int x = innerTo + 1; x <= x1; ++x) outline(x);
    }
    if (painter.wide()) painter.apply(coverage);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc || !points || count < 2) return FALSE;
    Raster raster(dc);
    if (!raster.surface.valid()) return TRUE;
    std::vector<POINT> device(points, points + count);
    if (dc->state.brush && !dc->state.brush->hollow) fillPolygon(raster, device, dc->state.brush);
    if (dc->state.pen) {
        PenPainter painter(raster, dc->state.pen);
        closedOutline(painter, device);
    }
    return TRUE;
}
