// Cursors: the stock shapes, 32 x 32 monochrome resource cursors with their hot spots, SetCursor.
//
// SetCursor changes the pointer shown over the whole program until the next change, as the platform
// does; DefWindowProc's WM_SETCURSOR puts the class cursor back when the pointer moves over a client
// area, so a window without a class cursor keeps what the program set. The handles live here; the
// shape on the screen is the windowing side's (windowing/cursor_qt.cpp).
#include <cstdint>
#include <map>
#include <memory>

#include "cursors.h"
#include "resource_lookup.h"

namespace {

// The object behind an HCURSOR (the handle type names an opaque struct; this is the layer's).
struct Cursor {
    int stockId = 0;
    const CursorResource* resource = nullptr;
};

std::map<int, std::unique_ptr<Cursor>> stockCursors;
std::map<const CursorResource*, std::unique_ptr<Cursor>> resourceCursors;
HCURSOR currentCursor = nullptr;
int shownCount = 0;

HCURSOR handleOf(Cursor* cursor) { return reinterpret_cast<HCURSOR>(cursor); }

Cursor* cursorOf(HCURSOR handle) {
    if (!handle) return nullptr;
    for (auto& [id, c] : stockCursors)
        if (handleOf(c.get()) == handle) return c.get();
    for (auto& [resource, c] : resourceCursors)
        if (handleOf(c.get()) == handle) return c.get();
    return nullptr;
}

// The arrow, the I-beam, the hourglass and the cross.
HCURSOR stock(int id) {
    if (id < 32512 || id > 32515) return nullptr;
    auto& slot = stockCursors[id];
    if (!slot) {
        slot = std::make_unique<Cursor>();
        slot->stockId = id;
    }
    return handleOf(slot.get());
}

}  // namespace

namespace cursors {

bool describe(HCURSOR handle, int& stockId, const CursorResource*& resource) {
    Cursor* c = cursorOf(handle);
    if (!c) return false;
    stockId = c->stockId;
    resource = c->resource;
    return true;
}

HCURSOR current() { return currentCursor; }

int showCount() { return shownCount; }

}  // namespace cursors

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
    if (!currentCursor) currentCursor = stock(32512);
    HCURSOR previous = currentCursor;
    if (cursor == currentCursor) return previous;
    currentCursor = cursor;
    cursors::show(cursor);
    return previous;
}
