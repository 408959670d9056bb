// Cursors: the stock shapes, 32 x 32 monochrome resource cursors with their hot spots, SetCursor.
//
// SetCursor changes the pointer shown over the whole program until the next change, as the platform
// does; DefWindowProc's WM_SETCURSOR puts the class cursor back when the pointer moves over a client
// area, so a window without a class cursor keeps what the program set.
#include <QBitmap>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>

#include <map>
#include <memory>

#include "automation.h"
#include "resource_lookup.h"
#include "window_internal.h"

namespace {

// The object behind an HCURSOR (the handle type names an opaque struct; this is the layer's).
struct Cursor {
    Qt::CursorShape shape = Qt::ArrowCursor;
    const CursorResource* resource = nullptr;
    std::unique_ptr<QCursor> qt;
};

std::map<int, std::unique_ptr<Cursor>> stockCursors;
std::map<const CursorResource*, std::unique_ptr<Cursor>> resourceCursors;
HCURSOR current = nullptr;
bool overriding = false;
int showCount = 0;

HCURSOR handleOf(Cursor* cursor) { return reinterpret_cast<HCURSOR>(cursor); }

Cursor* cursorOf(HCURSOR handle) {
    if (!handle) return nullptr;
    for (auto& [id, c] : stockCursors)
        if (handleOf(c.get()) == handle) return c.get();
    for (auto& [resource, c] : resourceCursors)
        if (handleOf(c.get()) == handle) return c.get();
    return nullptr;
}

HCURSOR stock(int id) {
    Qt::CursorShape shape;
    switch (id) {
    case 32512: shape = Qt::ArrowCursor; break;
    case 32513: shape = Qt::IBeamCursor; break;
    case 32514: shape = Qt::WaitCursor; break;
    case 32515: shape = Qt::CrossCursor; break;
    default: return nullptr;
    }
    auto& slot = stockCursors[id];
    if (!slot) {
        slot = std::make_unique<Cursor>();
        slot->shape = shape;
    }
    return handleOf(slot.get());
}

// '#' black, '.' white, ' ' transparent, '~' the screen inverted: Qt's bitmap/mask pairs say the same.
std::unique_ptr<QCursor> fromResource(const CursorResource& resource) {
    QImage bits(32, 32, QImage::Format_Mono);
    QImage mask(32, 32, QImage::Format_Mono);
    bits.fill(0);
    mask.fill(0);
    for (int y = 0; y < 32 && resource.rows && resource.rows[y]; ++y) {
        const char* row = resource.rows[y];
        for (int x = 0; x < 32 && row[x]; ++x) {
            switch (row[x]) {
            case '#': bits.setPixel(x, y, 1); mask.setPixel(x, y, 1); break;
            case '.': mask.setPixel(x, y, 1); break;
            case '~': bits.setPixel(x, y, 1); break;
            default: break;
            }
        }
    }
    return std::make_unique<QCursor>(QBitmap::fromImage(bits), QBitmap::fromImage(mask), resource.hotX,
                                     resource.hotY);
}

void show(HCURSOR handle) {
    if (automation::active() || !QGuiApplication::instance()) return;
    QCursor* cursor = wm::qtCursor(handle);
    QCursor blank(Qt::BlankCursor);
    const QCursor& shown = cursor && showCount >= 0 ? *cursor : blank;
    if (overriding) QGuiApplication::changeOverrideCursor(shown);
    else QGuiApplication::setOverrideCursor(shown);
    overriding = true;
}

}  // namespace

namespace wm {

QCursor* qtCursor(HCURSOR handle) {
    Cursor* c = cursorOf(handle);
    if (!c) return nullptr;
    if (!c->qt) c->qt = c->resource ? fromResource(*c->resource) : std::make_unique<QCursor>(c->shape);
    return c->qt.get();
}

}  // namespace wm

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR name) {
    if (!hInstance) return IS_INTRESOURCE(name) ? stock(static_cast<int>(reinterpret_cast<uintptr_t>(name))) : nullptr;
    const CursorResource* resource = resources::findCursor(name);
    if (!resource) return nullptr;
    auto& slot = resourceCursors[resource];
    if (!slot) {
        slot = std::make_unique<Cursor>();
        slot->resource = resource;
    }
    return handleOf(slot.get());
}

BOOL DestroyCursor(HCURSOR cursor) {
    // Cursors come from resources and are shared, as LoadCursor gives them; they live for the run.
    return cursorOf(cursor) ? TRUE : FALSE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    if (!current) current = stock(32512);
    HCURSOR previous = current;
    if (cursor == current) return previous;
    current = cursor;
    show(cursor);
    return previous;
}

int ShowCursor(BOOL visible) {
    showCount += visible ? 1 : -1;
    show(current);
    return showCount;
}
