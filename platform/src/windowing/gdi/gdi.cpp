// GDI: device contexts, stock and created objects, selection, attributes, system colours.
//
// A DC draws on a QImage (Format_RGB32): a window's backing image, or the bitmap selected into a memory
// DC. Objects live in a registry owned here; a handle is the object's address, checked on every use, so a
// stale handle does nothing. An object deleted while selected is freed once the last DC lets go of it.
#include <QImage>

#include <array>
#include <unordered_map>

#include "internal.h"
#include "objects.h"

namespace gdi {

// Freeing the image needs the complete QImage type, which this file includes; code that only holds
// the pointer can manage with a forward declaration.
void ImageDeleter::operator()(QImage* image) const {
    std::default_delete<QImage>()(image);
}

namespace {

// Key and owned pointer are the same address, so erasing an entry frees the object. Being a
// function-local static, the map is built on first use, whichever caller comes first.
std::unordered_map<GdiObject*, std::unique_ptr<GdiObject>>& objects() {
    static std::unordered_map<GdiObject*, std::unique_ptr<GdiObject>> all;
    return all;
}
std::unordered_map<DeviceContext*, std::unique_ptr<DeviceContext>>& contexts() {
    static std::unordered_map<DeviceContext*, std::unique_ptr<DeviceContext>> all;
    return all;
}

// The raw pointer is read before the move, because the unique_ptr is empty afterwards.
GdiObject* adopt(std::unique_ptr<GdiObject> object) {
    GdiObject* handle = object.get();
    objects().emplace(handle, std::move(object));
    return handle;
}

// The classic default system colours.
constexpr int systemColorCount = 21;
// The position is the COLOR_ index: GetSysColor reads it directly and StockObjects builds one
// brush per entry, so the order must not change.
constexpr std::array<COLORREF, systemColorCount> systemColors = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
};

std::unique_ptr<GdiObject> makeStock(Kind kind) {
    auto object = std::make_unique<GdiObject>(kind);
    object->stock = true;
    return object;
}

// Stock objects by GetStockObject index; created on first use and never freed.
struct StockObjects {
    // An index the constructor does not fill stays null, and GetStockObject then returns null for
    // it.
    std::array<GdiObject*, SYSTEM_FONT + 1> byIndex{};
    std::array<GdiObject*, systemColorCount> colorBrushes{};
    GdiObject* defaultBitmap = nullptr;

    // Runs while the static in stock() is still being initialised, so it may use adopt(), which
    // touches only the registry, but not objectFromHandle(), which would enter stock() again.
    StockObjects() {
        auto brush = [](COLORREF color, bool hollow) {
            auto object = makeStock(Kind::Brush);
            object->color = color;
            object->hollow = hollow;
            return adopt(std::move(object));
        };
        auto pen = [](COLORREF color, int style) {
            auto object = makeStock(Kind::Pen);
            object->color = color;
            object->penStyle = style;
            object->hollow = style == PS_NULL;
            return adopt(std::move(object));
        };
        byIndex[WHITE_BRUSH] = brush(RGB(255, 255, 255), false);
        byIndex[LTGRAY_BRUSH] = brush(RGB(192, 192, 192), false);
        byIndex[GRAY_BRUSH] = brush(RGB(128, 128, 128), false);
        byIndex[DKGRAY_BRUSH] = brush(RGB(64, 64, 64), false);
        byIndex[BLACK_BRUSH] = brush(RGB(0, 0, 0), false);
        byIndex[NULL_BRUSH] = brush(RGB(0, 0, 0), true);
        byIndex[WHITE_PEN] = pen(RGB(255, 255, 255), PS_SOLID);
        byIndex[BLACK_PEN] = pen(RGB(0, 0, 0), PS_SOLID);
        byIndex[NULL_PEN] = pen(RGB(0, 0, 0), PS_NULL);
        for (int index : {ANSI_VAR_FONT, SYSTEM_FONT}) {
            auto font = makeStock(Kind::Font);
            stockFontLogFont(index, font->logFont);
            byIndex[index] = adopt(std::move(font));
        }
        for (int i = 0; i < systemColorCount; ++i) colorBrushes[i] = brush(systemColors[i], false);

        // A new memory DC holds a 1 x 1 monochrome bitmap until the program selects its own.
        auto bitmap = makeStock(Kind::Bitmap);
        // Monochrome is only a flag: the pixels are still 32-bit, as surfaceOf() requires of every
        // image it exposes.
        bitmap->image.reset(new QImage(1, 1, QImage::Format_RGB32));
        // A new QImage has uninitialised pixels, so the bitmap is set to opaque black.
        bitmap->image->fill(0xFF000000u);
        bitmap->monochrome = true;
        defaultBitmap = adopt(std::move(bitmap));
    }
};

StockObjects& stock() {
    static StockObjects objects;
    return objects;
}

// Frees the object at once. Callers first make sure that its selection count is zero, since a DC's
// state holds plain pointers.
void destroyObject(GdiObject* object) {
    objects().erase(object);
}

// Counts one selection per DC slot. The owning DC is noted only for bitmaps that are not stock, so
// the shared default bitmap can sit in many memory DCs at once.
void retain(GdiObject* object, DeviceContext* dc) {
    if (!object) return;
    ++object->selections;
    if (object->kind == Kind::Bitmap && !object->stock) object->selectedInto = dc;
}

// Undoes one retain() and may free the object, so the pointer must not be used afterwards without
// a new lookup. For example, a pen selected into two DCs and then deleted goes from 2 to 1 and
// survives the first release; the second brings it to 0 and destroys it.
void release(GdiObject* object) {
    if (!object || object->selections <= 0) return;
    if (--object->selections > 0) return;
    object->selectedInto = nullptr;
    if (object->deletePending) destroyObject(object);
}

void retainAll(const DcState& state, DeviceContext* dc) {
    retain(state.pen, dc);
    retain(state.brush, dc);
    retain(state.font, dc);
    retain(state.bitmap, dc);
}

// Leaves the pointers in the state as they are, so the state must be discarded afterwards;
// releasing it twice would take away selections held by other DCs.
void releaseAll(const DcState& state) {
    release(state.pen);
    release(state.brush);
    release(state.font);
    release(state.bitmap);
}

// A memory DC gets no surface and draws on its selected bitmap; a surface DC draws on the image
// passed in and is given no bitmap here.
DeviceContext* newContext(QImage* surface, HWND hwnd, bool memory) {
    auto dc = std::make_unique<DeviceContext>();
    dc->surface = surface;
    dc->hwnd = hwnd;
    dc->memory = memory;
    StockObjects& objects = stock();
    dc->state.pen = objects.byIndex[BLACK_PEN];
    dc->state.brush = objects.byIndex[WHITE_BRUSH];
    dc->state.font = objects.byIndex[SYSTEM_FONT];
    if (memory) dc->state.bitmap = objects.defaultBitmap;
    // The slots above were written directly, so their selections are counted here; otherwise the
    // releases in destroyContext() would not balance.
    retainAll(dc->state, dc.get());
    DeviceContext* handle = dc.get();
    contexts().emplace(handle, std::move(dc));
    return handle;
}

// The state lives inside the context, so its objects are released before the erase frees it.
void destroyContext(DeviceContext* dc) {
    releaseAll(dc->state);
    contexts().erase(dc);
}

// Reduces a colour to white or black by weighted brightness. The weights add up to 100, so the
// threshold is scaled by 100 instead of dividing: grey 128 gives 12800 and turns white, grey 127
// gives 12700 and turns black.
uint32_t mapMonochrome(uint32_t pixel) {
    int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return r * 30 + g * 59 + b * 11 >= 128 * 100 ? 0xFFFFFFFFu : 0xFF000000u;
}

}  // namespace

// The handle is only compared as a key and not dereferenced, so a deleted DC's handle simply isn't
// found.
DeviceContext* dcFromHandle(HDC hdc) {
    if (!hdc) return nullptr;
    auto& all = contexts();
    auto found = all.find(hdc);
    return found == all.end() ? nullptr : found->second.get();
}

GdiObject* objectFromHandle(HGDIOBJ object) {
    if (!object) return nullptr;
    stock();
    auto& all = objects();
    auto found = all.find(object);
    return found == all.end() ? nullptr : found->second.get();
}

// Also accepts a system colour index plus one in place of a handle: 6 picks colorBrushes[5], the
// COLOR_WINDOW white. SelectObject() does not take this form, as it looks handles up with
// objectFromHandle().
GdiObject* brushFromHandle(HBRUSH brush) {
    auto value = reinterpret_cast<uintptr_t>(brush);
    if (value >= 1 && value <= systemColorCount) return stock().colorBrushes[value - 1];
    GdiObject* object = objectFromHandle(brush);
    return object && object->kind == Kind::Brush ? object : nullptr;
}

// A memory DC's image is looked up through its current bitmap each time, so a new selection takes
// effect on the next call.
QImage* imageOf(DeviceContext* dc) {
    if (!dc) return nullptr;
    if (!dc->memory) return dc->surface;
    return dc->state.bitmap ? dc->state.bitmap->image.get() : nullptr;
}

// Without a usable 32-bit image the result is a default Surface. Otherwise it points straight into
// the image's pixels, so it must not outlive the image or a change of selection.
Surface surfaceOf(DeviceContext* dc) {
    Surface surface;
    QImage* image = imageOf(dc);
    if (!image || image->isNull() || image->depth() != 32) return surface;
    // The non-const bits() detaches a QImage that shares its data, so drawing does not alter other
    // copies.
    surface.bits = reinterpret_cast<uint32_t*>(image->bits());
    // The stride counts pixels, not bytes, to suit the uint32_t pointer.
    surface.stride = static_cast<int>(image->bytesPerLine() / 4);
    surface.width = image->width();
    surface.height = image->height();
    surface.monochrome = dc->memory && dc->state.bitmap && dc->state.bitmap->monochrome;
    return surface;
}

uint32_t devicePixel(const Surface& surface, COLORREF color) {
    uint32_t pixel = toPixel(color);
    return surface.monochrome ? mapMonochrome(pixel) : pixel;
}

uint32_t applyRop3(DWORD rop, uint32_t pattern, uint32_t source, uint32_t dest) {
    // The ROP's index byte is its truth table over (pattern, source, destination) bits.
    unsigned table = (rop >> 16) & 0xFF;
    // Each set table bit i adds the bit positions where pattern, source and destination form the
    // combination i. SRCCOPY has index 0xCC, with bits 2, 3, 6 and 7 set: exactly the combinations
    // with the source bit on, so the result is the source.
    uint32_t result = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(table >> i & 1)) continue;
        result |= ((i & 4) ? pattern : ~pattern) & ((i & 2) ? source : ~source) & ((i & 1) ? dest : ~dest);
    }
    // The operation also runs over the alpha byte and may clear it, so it is set back to opaque.
    return result | 0xFF000000u;
}

HDC createSurfaceDC(QImage* image, HWND hwnd) {
    return newContext(image, hwnd, false);
}

QImage* surfaceImageOf(HDC hdc) {
    DeviceContext* dc = dcFromHandle(hdc);
    return dc && !dc->memory ? dc->surface : nullptr;
}

// Ignores memory DCs, which go through DeleteDC(); that function in turn refuses surface DCs.
void deleteSurfaceDC(HDC hdc) {
    if (DeviceContext* dc = dcFromHandle(hdc); dc && !dc->memory) destroyContext(dc);
}

// The registry keeps ownership of the image, so the pointer lasts only as long as the bitmap does.
QImage* bitmapImage(HBITMAP bitmap) {
    GdiObject* object = objectFromHandle(bitmap);
    return object && object->kind == Kind::Bitmap ? object->image.get() : nullptr;
}

GdiObject* adoptObject(std::unique_ptr<GdiObject> object) {
    return adopt(std::move(object));
}

}  // namespace gdi

GdiObject::~GdiObject() = default;

using namespace gdi;

// The argument is not used, so any value gives the same DC. It starts on the shared 1 x 1 bitmap,
// so a program selects its own before drawing anything larger.
HDC CreateCompatibleDC(HDC hdc) {
    return newContext(nullptr, nullptr, true);
}

BOOL DeleteDC(HDC hdc) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc || !dc->memory) return FALSE;
    destroyContext(dc);
    return TRUE;
}

HGDIOBJ GetStockObject(int index) {
    StockObjects& objects = stock();
    if (index < 0 || index >= static_cast<int>(objects.byIndex.size())) return nullptr;
    return objects.byIndex[index];
}

// Normalises its input: a width of 0 becomes 1, so a dashed pen of width 0 stays dashed, while one
// of width 3 becomes solid.
HPEN CreatePen(int style, int width, COLORREF color) {
    auto pen = std::make_unique<GdiObject>(Kind::Pen);
    pen->penWidth = width < 1 ? 1 : width;
    // Styled lines are only drawn one pixel wide; wider styled pens draw solid.
    pen->penStyle = (style == PS_DASH || style == PS_DOT) && pen->penWidth > 1 ? PS_SOLID : style;
    // Any style other than dash, dot or null falls back to solid.
    if (pen->penStyle != PS_DASH && pen->penStyle != PS_DOT && pen->penStyle != PS_NULL) pen->penStyle = PS_SOLID;
    pen->hollow = pen->penStyle == PS_NULL;
    pen->color = color & 0xFFFFFF;
    return adopt(std::move(pen));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto brush = std::make_unique<GdiObject>(Kind::Brush);
    brush->color = color & 0xFFFFFF;
    return adopt(std::move(brush));
}

// Puts the object in the slot for its kind and returns the one it replaces, which callers keep to
// restore later. Null means that nothing changed.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
    DeviceContext* dc = dcFromHandle(hdc);
    GdiObject* object = objectFromHandle(handle);
    if (!dc || !object || object->deletePending) return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (object->kind) {
    case Kind::Pen: slot = &dc->state.pen; break;
    case Kind::Brush: slot = &dc->state.brush; break;
    case Kind::Font: slot = &dc->state.font; break;
    case Kind::Bitmap:
        // Only a memory DC holds a bitmap, and a bitmap sits in one DC at a time.
        if (!dc->memory) return nullptr;
        // Selecting a bitmap again into the DC that already holds it passes this test and ends at
        // the equality check below.
        if (!object->stock && object->selectedInto && object->selectedInto != dc) return nullptr;
        slot = &dc->state.bitmap;
        break;
    }
    HGDIOBJ previous = *slot;
    // Leaving here keeps the count at one per slot; the slot would otherwise be counted again.
    if (previous == object) return previous;
    retain(object, dc);
    *slot = object;
    // This may free the previous object if its deletion was pending. The returned handle is then a
    // mere address that later lookups reject.
    release(previous);
    return previous;
}

// Stock objects report success but stay. A selected object is only marked: it keeps drawing where
// it is selected, cannot be selected anew, and is freed by the last release().
BOOL DeleteObject(HGDIOBJ handle) {
    GdiObject* object = objectFromHandle(handle);
    if (!object) return FALSE;
    if (object->stock) return TRUE;
    if (object->selections > 0) {
        object->deletePending = true;
        return TRUE;
    }
    destroyObject(object);
    return TRUE;
}

// A null buffer asks for the size needed. Pens and brushes are not described and give 0, as do an
// unknown handle and a buffer that is too small.
int GetObject(HGDIOBJ handle, int size, LPVOID buffer) {
    GdiObject* object = objectFromHandle(handle);
    if (!object) return 0;
    switch (object->kind) {
    case Kind::Bitmap: {
        if (!buffer) return sizeof(BITMAP);
        if (size < static_cast<int>(sizeof(BITMAP)) || !object->image) return 0;
        BITMAP bitmap{};
        bitmap.bmType = 0;
        bitmap.bmWidth = object->image->width();
        bitmap.bmHeight = object->image->height();
        bitmap.bmPlanes = 1;
        bitmap.bmBitsPixel = object->monochrome ? 1 : 32;
        // Monochrome rows are reported as 1 bit per pixel padded to 16-bit words, whatever the
        // real storage: a width of 17 gives 32 / 16 * 2 = 4 bytes.
        bitmap.bmWidthBytes = object->monochrome ? (bitmap.bmWidth + 15) / 16 * 2 : bitmap.bmWidth * 4;
        bitmap.bmBits = nullptr;
        *static_cast<BITMAP*>(buffer) = bitmap;
        return sizeof(BITMAP);
    }
    case Kind::Font:
        if (!buffer) return sizeof(LOGFONT);
        if (size < static_cast<int>(sizeof(LOGFONT))) return 0;
        *static_cast<LOGFONT*>(buffer) = object->logFont;
        return sizeof(LOGFONT);
    case Kind::Pen:
    case Kind::Brush:
        break;
    }
    return 0;
}

// The 0 returned for an unknown DC is also the value of black, so it does not prove failure.
COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return 0;
    COLORREF previous = dc->state.textColor;
    dc->state.textColor = color & 0xFFFFFF;
    return previous;
}

// Other modes are refused and leave the state unchanged; 0 is neither of the two valid modes, so
// it marks failure.
int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = dc->state.bkMode;
    dc->state.bkMode = mode;
    return previous;
}

UINT SetTextAlign(HDC hdc, UINT align) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return 0;
    UINT previous = dc->state.textAlign;
    dc->state.textAlign = align;
    return previous;
}

// An index out of range gives 0, which equals the entry for black.
DWORD GetSysColor(int index) {
    if (index < 0 || index >= systemColorCount) return 0;
    return systemColors[index];
}

// Takes the plain index, without the plus one of brushFromHandle(). The brush is shared stock, so
// passing it to DeleteObject() has no effect.
HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= systemColorCount) return nullptr;
    return stock().colorBrushes[index];
}
