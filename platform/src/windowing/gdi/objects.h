// GDI's own objects and device contexts, shared by the files of the GDI service (no Qt here).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform.h"

class QImage;

namespace gdi {

// Device pixels are 0xFFRRGGBB, as in a Format_RGB32 image.
constexpr uint32_t toPixel(COLORREF color) {
    return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}
constexpr COLORREF toColor(uint32_t pixel) {
    return ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16);
}

struct ImageDeleter {
    void operator()(QImage* image) const;
};
using ImagePtr = std::unique_ptr<QImage, ImageDeleter>;

struct FontFace;  // a realised font: Qt font, metrics and glyph cache, shared by equal LOGFONTs (text.cpp)

enum class Kind { Pen, Brush, Font, Bitmap };

}  // namespace gdi

// The object behind HPEN, HBRUSH, HFONT and HBITMAP.
struct GdiObject {
    explicit GdiObject(gdi::Kind kind) : kind(kind) {}
    ~GdiObject();
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    gdi::Kind kind;
    bool stock = false;
    int selections = 0;           // DCs that hold it selected
    bool deletePending = false;   // DeleteObject while selected: freed once the last DC lets go

    // Pen and brush.
    int penStyle = PS_SOLID;
    int penWidth = 1;
    COLORREF color = 0;
    bool hollow = false;          // NULL_BRUSH, or a PS_NULL pen

    // Font.
    LOGFONT logFont{};
    gdi::FontFace* face = nullptr;  // realised on first use; owned by the face cache
    unsigned faceGeneration = 0;    // the cache's generation when face was looked up

    // Bitmap.
    gdi::ImagePtr image;
    bool monochrome = false;
    DeviceContext* selectedInto = nullptr;
};

// A DC's attributes and selected objects.
struct DcState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;     // memory DCs only
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT position{0, 0};
    int stylePosition = 0;        // pixels drawn since the last MoveTo, for styled pens
};

struct DeviceContext {
    QImage* surface = nullptr;    // a window's backing image; null for a memory DC
    HWND hwnd = nullptr;
    bool memory = false;
    DcState state;
};

namespace gdi {

// The pixels a DC draws on, with its clip (the whole surface).
struct Surface {
    uint32_t* bits = nullptr;
    int stride = 0;               // in pixels
    int width = 0;
    int height = 0;
    bool monochrome = false;
    bool valid() const { return bits != nullptr && width > 0 && height > 0; }
    uint32_t* row(int y) const { return bits + static_cast<std::ptrdiff_t>(y) * stride; }
};

// Takes ownership of a new object and gives its handle.
GdiObject* adoptObject(std::unique_ptr<GdiObject> object);
// Checked access to the layer's objects; null for a handle that is not (or no longer) one.
DeviceContext* dcFromHandle(HDC hdc);
GdiObject* objectFromHandle(HGDIOBJ object);
// A brush handle, or a system colour given as (HBRUSH)(COLOR_x + 1).
GdiObject* brushFromHandle(HBRUSH brush);

Surface surfaceOf(DeviceContext* dc);
QImage* imageOf(DeviceContext* dc);

// A colour as it lands on the DC's surface (black or white on a monochrome one).
uint32_t devicePixel(const Surface& surface, COLORREF color);
// A ternary raster operation on 24-bit colours, for blits.
uint32_t applyRop3(DWORD rop, uint32_t pattern, uint32_t source, uint32_t dest);

// Text (text.cpp).
FontFace& faceOf(GdiObject* font);
void stockFontLogFont(int index, LOGFONT& font);

}  // namespace gdi
