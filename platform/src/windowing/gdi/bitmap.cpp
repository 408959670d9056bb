// GDI bitmaps and icons: created bitmaps, bitmaps and icons from the program's resources, stock icons.
//
// Colour bitmaps are Format_RGB32 images. A monochrome bitmap is kept as an image of pure black and white
// pixels with a flag, so blits can apply the platform's colour conversion. Icons are shared, as the
// platform's are: LoadIcon gives the same handle for the same icon, and icons live as long as the program.
#include <QImage>

#include <cstring>
#include <map>
#include <set>

#include "internal.h"
#include "objects.h"
#include "resource_lookup.h"

// The object behind HICON: a picture whose transparent pixels have alpha 0.
struct IconPicture {
    QImage image;  // Format_ARGB32
};

namespace gdi {
namespace {

constexpr uint32_t black = 0xFF000000u;
constexpr uint32_t white = 0xFFFFFFFFu;

GdiObject* newBitmap(int width, int height, bool monochrome) {
    auto bitmap = std::make_unique<GdiObject>(Kind::Bitmap);
    bitmap->image.reset(new QImage(width, height, QImage::Format_RGB32));
    bitmap->image->fill(black);
    bitmap->monochrome = monochrome;
    return adoptObject(std::move(bitmap));
}

// Resource pictures: one character a pixel, each looked up in the palette (unknown keys are black).
template <typename Resource>
QImage pictureOf(const Resource& resource, bool withTransparency) {
    std::array<uint32_t, 256> colors;
    colors.fill(black);
    for (int i = 0; i < resource.paletteCount; ++i) {
        COLORREF color = resource.palette[i].color;
        bool transparent = color == ICON_TRANSPARENT;
        colors[static_cast<unsigned char>(resource.palette[i].key)] =
            transparent ? (withTransparency ? 0u : black) : toPixel(color & 0xFFFFFF);
    }
    QImage image(resource.width, resource.height, withTransparency ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const uint32_t beyond = withTransparency ? 0u : black;  // past a row's end
    auto* pixels = reinterpret_cast<uint32_t*>(image.bits());
    const size_t stride = static_cast<size_t>(image.bytesPerLine()) / sizeof(uint32_t);
    for (int y = 0; y < resource.height; ++y) {
        uint32_t* row = pixels + static_cast<size_t>(y) * stride;
        const char* text = resource.rows ? resource.rows[y] : nullptr;
        int length = text ? static_cast<int>(strnlen(text, static_cast<size_t>(resource.width))) : 0;
        for (int x = 0; x < length; ++x) row[x] = colors[static_cast<unsigned char>(text[x])];
        for (int x = length; x < resource.width; ++x) row[x] = beyond;
    }
    return image;
}

struct IconStore {
    std::map<const void*, std::unique_ptr<IconPicture>> byResource;
    std::map<uintptr_t, std::unique_ptr<IconPicture>> stock;
    std::set<const IconPicture*> live;
};

IconStore& icons() {
    static IconStore store;
    return store;
}

HICON handleOf(IconPicture* picture) {
    icons().live.insert(picture);
    return reinterpret_cast<HICON>(picture);
}

const IconPicture* pictureFromHandle(HICON icon) {
    auto* picture = reinterpret_cast<const IconPicture*>(icon);
    return icons().live.count(picture) ? picture : nullptr;
}

// The stock icons, drawn with the layer's own calls on a key colour that becomes transparent.
constexpr COLORREF iconKey = RGB(255, 0, 255);

void drawStockIcon(int id, HDC dc) {
    RECT all{0, 0, 32, 32};
    HBRUSH key = CreateSolidBrush(iconKey);
    FillRect(dc, &all, key);
    DeleteObject(key);
    HBRUSH fill = nullptr;
    HPEN outline = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, outline);
    auto bar = [&](int left, int top, int right, int bottom, COLORREF color) {
        RECT box{left, top, right, bottom};
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &box, brush);
        DeleteObject(brush);
    };
    switch (id) {
    case 32513: {  // IDI_HAND: a red disc with a white cross
        fill = CreateSolidBrush(RGB(255, 0, 0));
        HGDIOBJ oldBrush = SelectObject(dc, fill);
        Ellipse(dc, 1, 1, 31, 31);
        SelectObject(dc, oldBrush);
        HPEN cross = CreatePen(PS_SOLID, 4, RGB(255, 255, 255));
        SelectObject(dc, cross);
        MoveTo(dc, 10, 10);
        LineTo(dc, 22, 22);
        MoveTo(dc, 21, 10);
        LineTo(dc, 9, 22);
        SelectObject(dc, outline);
        DeleteObject(cross);
        break;
    }
    case 32514: {  // IDI_QUESTION: a white disc with a blue question mark
        fill = CreateSolidBrush(RGB(255, 255, 255));
        HGDIOBJ oldBrush = SelectObject(dc, fill);
        Ellipse(dc, 1, 1, 31, 31);
        SelectObject(dc, oldBrush);
        HFONT font = CreateFont(-22, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, PROOF_QUALITY, 0, "Arial");
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 255));
        SetTextAlign(dc, TA_CENTER | TA_TOP);
        TextOut(dc, 16, 5, "?", 1);
        SelectObject(dc, oldFont);
        DeleteObject(font);
        break;
    }
    case 32515: {  // IDI_EXCLAMATION: a yellow triangle with a black exclamation mark
        fill = CreateSolidBrush(RGB(255, 255, 0));
        HGDIOBJ oldBrush = SelectObject(dc, fill);
        const POINT triangle[] = {{15, 1}, {16, 1}, {30, 29}, {1, 29}};
        Polygon(dc, triangle, 4);
        SelectObject(dc, oldBrush);
        bar(14, 9, 18, 21, RGB(0, 0, 0));
        bar(14, 23, 18, 27, RGB(0, 0, 0));
        break;
    }
    case 32516: {  // IDI_ASTERISK: a blue disc with a white "i"
        fill = CreateSolidBrush(RGB(0, 0, 255));
        HGDIOBJ oldBrush = SelectObject(dc, fill);
        Ellipse(dc, 1, 1, 31, 31);
        SelectObject(dc, oldBrush);
        bar(14, 7, 18, 11, RGB(255, 255, 255));
        bar(14, 13, 18, 25, RGB(255, 255, 255));
        break;
    }
    default: {  // IDI_APPLICATION: a white window with a dark blue title bar
        fill = CreateSolidBrush(RGB(255, 255, 255));
        HGDIOBJ oldBrush = SelectObject(dc, fill);
        Rectangle(dc, 2, 4, 30, 28);
        SelectObject(dc, oldBrush);
        bar(3, 5, 29, 10, RGB(0, 0, 128));
        break;
    }
    }
    SelectObject(dc, oldPen);
    DeleteObject(outline);
    if (fill) DeleteObject(fill);
}

IconPicture* stockIcon(uintptr_t id) {
    auto& stock = icons().stock;
    auto found = stock.find(id);
    if (found != stock.end()) return found->second.get();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 32, 32);
    HGDIOBJ old = SelectObject(dc, bitmap);
    drawStockIcon(static_cast<int>(id), dc);
    SelectObject(dc, old);
    DeleteDC(dc);
    auto picture = std::make_unique<IconPicture>();
    picture->image = bitmapImage(bitmap)->convertToFormat(QImage::Format_ARGB32);
    DeleteObject(bitmap);
    for (int y = 0; y < 32; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(picture->image.scanLine(y));
        for (int x = 0; x < 32; ++x)
            if (row[x] == toPixel(iconKey)) row[x] = 0;
    }
    IconPicture* result = picture.get();
    stock.emplace(id, std::move(picture));
    return result;
}

}  // namespace

const QImage* iconImage(HICON icon) {
    const IconPicture* picture = pictureFromHandle(icon);
    return picture ? &picture->image : nullptr;
}

}  // namespace gdi

using namespace gdi;

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    // As on the platform, an empty size gives a 1 x 1 monochrome bitmap.
    if (width <= 0 || height <= 0) return newBitmap(1, 1, true);
    return newBitmap(width, height, false);
}

HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR name) {
    const BitmapResource* resource = resources::findBitmap(name);
    if (!resource || resource->width <= 0 || resource->height <= 0) return nullptr;
    GdiObject* bitmap = newBitmap(resource->width, resource->height, false);
    *bitmap->image = pictureOf(*resource, false);
    return bitmap;
}

HICON LoadIcon(HINSTANCE hInstance, LPCSTR name) {
    if (const IconResource* resource = resources::findIcon(name)) {
        if (resource->width <= 0 || resource->height <= 0) return nullptr;
        auto& store = icons().byResource;
        auto found = store.find(resource);
        if (found != store.end()) return handleOf(found->second.get());
        auto picture = std::make_unique<IconPicture>();
        picture->image = pictureOf(*resource, true);
        IconPicture* result = picture.get();
        store.emplace(resource, std::move(picture));
        return handleOf(result);
    }
    if (hInstance || !IS_INTRESOURCE(name)) return nullptr;
    auto id = reinterpret_cast<uintptr_t>(name);
    if (id < 32512 || id > 32516) return nullptr;
    return handleOf(stockIcon(id));
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    DeviceContext* dc = dcFromHandle(hdc);
    const IconPicture* picture = pictureFromHandle(icon);
    if (!dc || !picture) return FALSE;
    Surface surface = surfaceOf(dc);
    if (!surface.valid()) return TRUE;
    const QImage& image = picture->image;
    int left = x, top = y;
    for (int row = 0; row < image.height(); ++row) {
        int ty = top + row;
        if (ty < 0 || ty >= surface.height) continue;
        const auto* in = reinterpret_cast<const uint32_t*>(image.constScanLine(row));
        uint32_t* out = surface.row(ty);
        for (int column = 0; column < image.width(); ++column) {
            int tx = left + column;
            if (tx < 0 || tx >= surface.width || qAlpha(in[column]) < 128) continue;
            out[tx] = devicePixel(surface, toColor(in[column]));
        }
    }
    return TRUE;
}
