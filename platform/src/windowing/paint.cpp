// Painting: backing images, update regions, BeginPaint/EndPaint, GetDC, and the synthesised WM_PAINT.
#include <QBackingStore>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <sys/mman.h>

#include <algorithm>
#include <climits>

#include "gdi/internal.h"
#include "window_internal.h"

namespace {

bool filterHas(HWND filter, HWND hwnd) {
    return !filter || hwnd == filter || IsChild(filter, hwnd);
}

bool findIn(HWND hwnd, HWND filter, HWND& found) {
    Window* w = wm::fromHandle(hwnd);
    if (!w || !(w->style & WS_VISIBLE) || w->minimized) return false;
    if (!w->updateRegion.isEmpty() && filterHas(filter, hwnd)) {
        found = hwnd;
        return true;
    }
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        if (findIn(child, filter, found)) return true;
    return false;
}

RECT toRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

QRect toQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// A large image gets its memory mapped with its pages present: the kernel provides them in one go,
// which costs about a third less than a page fault for each on the first fill.
void releaseMapped(void* info) {
    auto* mapping = static_cast<std::pair<void*, size_t>*>(info);
    munmap(mapping->first, mapping->second);
    delete mapping;
}

// A size QImage refuses (a line beyond its 32-bit byte count) gets no mapping: Qt would not take it, nor
// free it. Such a window has no image.
QImage newImage(const QSize& size) {
    constexpr size_t mappedFrom = 256 * 1024;
    constexpr int widestMapped = (INT_MAX - 31) / 32;
    size_t bytes = static_cast<size_t>(size.width()) * static_cast<size_t>(size.height()) * 4;
    if (bytes >= mappedFrom && size.width() <= widestMapped) {
        void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (memory != MAP_FAILED) {
            auto* mapping = new std::pair<void*, size_t>(memory, bytes);
            QImage image(static_cast<uchar*>(memory), size.width(), size.height(), static_cast<qsizetype>(size.width()) * 4,
                         QImage::Format_RGB32, releaseMapped, mapping);
            if (!image.isNull()) return image;
            releaseMapped(mapping);
        }
    }
    return QImage(size, QImage::Format_RGB32);
}

void fillPixels(QImage& image, QRect rect, uint32_t pixel) {
    rect &= QRect(QPoint(0, 0), image.size());
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::fill_n(reinterpret_cast<uint32_t*>(image.scanLine(y)) + rect.left(), rect.width(), pixel);
}

QRect childRect(const Window* c) {
    return QRect(c->rect.left, c->rect.top, c->rect.right - c->rect.left, c->rect.bottom - c->rect.top);
}

// Copies the pixels of from inside rect to the same place in to; a part outside either is left alone.
void copyPixels(const QImage& from, QImage& to, QRect rect) {
    rect &= QRect(QPoint(0, 0), from.size()) & QRect(QPoint(0, 0), to.size());
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::copy_n(reinterpret_cast<const uint32_t*>(from.constScanLine(y)) + rect.left(), rect.width(),
                    reinterpret_cast<uint32_t*>(to.scanLine(y)) + rect.left());
}

// The image of a top-level window's backing store, where its platform keeps the pixels between paints
// and hands the widgets that image itself; else null.
QImage* storeImage(Window* top) {
    static const bool keepsPixels = QGuiApplication::platformName() == QLatin1String("offscreen") ||
                                    QGuiApplication::platformName() == QLatin1String("xcb");
    if (!keepsPixels || !top->frame || !top->client || top->frame->devicePixelRatio() != 1.0) return nullptr;
    QWindow* window = top->frame->windowHandle();
    QBackingStore* store = top->frame->backingStore();
    if (!window || window->format().hasAlpha() || !store || !store->handle()) return nullptr;
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    // An X11 store of 24 bits is premultiplied ARGB with every alpha opaque: the same pixels.
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied) return nullptr;
    return image;
}

// The view of the store that the window's image is still what Qt paints into.
bool storeIntact(Window* top) {
    QImage* store = storeImage(top);
    return store && store->constBits() == top->storeBits && store->size() == top->storeSize &&
           top->client->pos() == top->storeOffset && top->client->size() == top->image.size();
}

// The children drawing into a top-level window's image get views of their rectangles in it again, after
// the image moved (into the store or out of it); their pixels moved with it.
void pointSharers(Window* top) {
    for (HWND sharer : top->sharers) {
        Window* c = wm::fromHandle(sharer);
        if (!c) continue;
        QRect rect = childRect(c);
        // Not bits(): a second reference to the image, while it is being assigned, would make it a copy.
        uchar* bits = const_cast<uchar*>(top->image.constBits()) +
                      static_cast<qsizetype>(rect.top()) * top->image.bytesPerLine() + rect.left() * 4;
        // Assigning keeps the address of c->image, which DCs on it hold.
        c->image = QImage(bits, rect.width(), rect.height(), top->image.bytesPerLine(), QImage::Format_RGB32);
    }
}

// A store made anew behind the layer's back: its pixels are gone, so nothing of the old view is read;
// the window and its children are painted again on an image of the window's own.
void storeLost(Window* top) {
    top->inStore = false;
    QImage image = newImage(top->image.size());
    image.fill(Qt::white);
    top->image = image;
    pointSharers(top);
    wm::invalidateTree(top, true);
}

// The window's pixels move into its store, where Qt paints it: the view replaces the window's image.
// Where controls with images of their own lie, Qt has painted them into the store; those stay.
bool enterStore(Window* top) {
    if (top->inStore) {
        if (storeIntact(top)) return true;
        storeLost(top);
        return false;
    }
    if (top->destroying || (top->openDCs > 0 && top->scratch.isNull())) return false;
    QImage* store = storeImage(top);
    QRect place(top->client->pos(), top->client->size());
    if (!store || !store->isDetached() || store->size() != top->frame->size() || place.isEmpty() ||
        !QRect(QPoint(0, 0), store->size()).contains(place) || top->image.size() != place.size())
        return false;
    uchar* bits = const_cast<uchar*>(store->constBits()) + static_cast<qsizetype>(place.top()) * store->bytesPerLine() +
                  place.left() * 4;
    QImage view(bits, place.width(), place.height(), store->bytesPerLine(), QImage::Format_RGB32);
    QRegion mine(QRect(QPoint(0, 0), place.size()));
    for (HWND child : top->children)
        if (Window* c = wm::fromHandle(child); c && (c->style & WS_VISIBLE) && c->sharedIn != top) mine -= childRect(c);
    for (HWND sharer : top->sharers)
        if (Window* c = wm::fromHandle(sharer)) mine += childRect(c);
    for (const QRect& rect : mine) copyPixels(top->image, view, rect);
    // Assigning keeps the address of top->image, which DCs on it hold.
    top->image = view;
    pointSharers(top);
    top->inStore = true;
    top->storeBits = store->constBits();
    top->storeSize = store->size();
    top->storeOffset = place.topLeft();
    return true;
}

// Whether the window's pixels lie in its top-level window's store, where Qt paints other windows over them.
bool inStore(const Window* w) {
    return w->inStore || (w->sharedIn && w->sharedIn->inStore);
}

// The parts of a window's image that its DCs leave alone: where its visible children lie, while they
// draw into its image or Qt paints them into the store over it, and, for a child drawing into its
// window's image, where visible siblings above it cover it (their pixels are there).
QRegion keptOut(Window* w) {
    QRegion out;
    if (!inStore(w) && w->sharers.empty() && !w->sharedIn) return out;
    QRect bounds(QPoint(0, 0), wm::clientSize(w));
    for (HWND child : w->children)
        if (Window* c = wm::fromHandle(child); c && (c->style & WS_VISIBLE)) out += childRect(c) & bounds;
    if (Window* top = w->sharedIn) {
        QRect mine = childRect(w);
        auto at = std::find(top->children.begin(), top->children.end(), static_cast<HWND>(w));
        if (at != top->children.end())
            for (++at; at != top->children.end(); ++at)
                if (Window* above = wm::fromHandle(*at); above && (above->style & WS_VISIBLE))
                    out += (childRect(above) & mine).translated(-mine.topLeft());
    }
    return out;
}

// A visible child of a top-level window, inside its client area, draws into the window's image: its
// image becomes a view of its rectangle there, with the pixels it had (white where it had none). The
// window's own drawing keeps out of that rectangle, and the child's out of the windows above it and of
// its own children, so that each window writes only where it shows.
bool shareImage(Window* w, const QSize& size) {
    if (wm::isTopLevel(w) || !(w->style & WS_VISIBLE) || w->destroying || wm::clientSize(w) != size) return false;
    Window* top = wm::fromHandle(w->parent);
    if (!top || !wm::isTopLevel(top) || top->destroying) return false;
    wm::ensureImage(top);
    // A DC straight on the window's image would draw over the child; a copy of the image would take
    // the pixels away from the views.
    if ((top->openDCs > 0 && top->scratch.isNull()) || !top->image.isDetached()) return false;
    QRect rect(QPoint(w->rect.left, w->rect.top), size);
    if (!QRect(QPoint(0, 0), top->image.size()).contains(rect)) return false;
    if (std::find(top->children.begin(), top->children.end(), static_cast<HWND>(w)) == top->children.end()) return false;
    uchar* bits = top->image.bits() + static_cast<qsizetype>(rect.top()) * top->image.bytesPerLine() + rect.left() * 4;
    QImage view(bits, size.width(), size.height(), top->image.bytesPerLine(), QImage::Format_RGB32);
    QImage own = w->image;
    w->sharedIn = top;
    top->sharers.push_back(w);
    // The child's pixels go where they show: not under the windows above it or its own children, whose
    // pixels lie there (in the image, or in the store where Qt painted them).
    for (const QRect& part : QRegion(QRect(QPoint(0, 0), size)) - keptOut(w)) {
        fillPixels(view, part, 0xFFFFFFFFu);
        copyPixels(own, view, part);
    }
    // Assigning keeps the address of w->image, which DCs on it hold.
    w->image = view;
    return true;
}

// Before a top-level window's image is made anew or let go, its sharers take their pixels with them.
void unshareChildren(Window* top) {
    std::vector<HWND> sharers = top->sharers;
    for (HWND sharer : sharers) wm::unshareImage(sharer);
    top->sharers.clear();
}

// What a DC on the window draws on: its image, or, where parts of that image are kept out, a copy of it
// that goes back to the image outside those parts when the DC is released.
QImage* drawingSurface(Window* w) {
    ++w->openDCs;
    if (!w->scratch.isNull()) return &w->scratch;
    if (keptOut(w).isEmpty()) return &w->image;
    w->scratch = w->image.copy();
    return &w->scratch;
}

void surfaceReleased(HWND hwnd, QImage* surface) {
    Window* w = wm::fromHandle(hwnd);
    if (!w || !surface || (surface != &w->image && surface != &w->scratch)) return;
    if (w->openDCs > 0) --w->openDCs;
    if (surface != &w->scratch) return;
    QRegion mine = QRegion(QRect(QPoint(0, 0), w->image.size())) - keptOut(w);
    for (const QRect& rect : mine) copyPixels(w->scratch, w->image, rect);
    if (w->openDCs == 0) w->scratch = QImage();
}

QImage& desktopImage() {
    static QImage image(1, 1, QImage::Format_RGB32);
    return image;
}

}  // namespace

namespace wm {

void ensureImage(Window* w) {
    QSize size = clientSize(w).expandedTo(QSize(1, 1));
    checkStore(w->sharedIn ? w->sharedIn : w);
    if (w->sharedIn) {
        if (w->image.size() == size) return;
        unshareImage(w);
    }
    if (shareImage(w, size)) return;
    if (w->image.size() == size) return;
    leaveStore(w);
    unshareChildren(w);
    QImage image = newImage(size);
    image.fill(Qt::white);
    if (!w->image.isNull()) {
        int width = std::min(size.width(), w->image.width());
        int height = std::min(size.height(), w->image.height());
        for (int y = 0; y < height; ++y)
            std::copy_n(reinterpret_cast<const uint32_t*>(w->image.constScanLine(y)), width,
                        reinterpret_cast<uint32_t*>(image.scanLine(y)));
    }
    // Assigning keeps the address of w->image, which DCs on it hold.
    w->image = image;
}

void unshareImage(Window* w) {
    if (!w->sharedIn) return;
    Window* top = w->sharedIn;
    // Where other windows covered it, the view held their pixels: the child paints its own there.
    QRegion covered = keptOut(w);
    // Assigning keeps the address of w->image, which DCs on it hold.
    w->image = w->image.copy();
    for (const QRect& part : covered) invalidate(w, part, true);
    w->sharedIn = nullptr;
    top->sharers.erase(std::remove(top->sharers.begin(), top->sharers.end(), static_cast<HWND>(w)), top->sharers.end());
    if (fromHandle(top)) invalidate(top, childRect(w), true);
}

void releaseImage(Window* w) {
    if (Window* top = w->sharedIn) {
        w->sharedIn = nullptr;
        top->sharers.erase(std::remove(top->sharers.begin(), top->sharers.end(), static_cast<HWND>(w)), top->sharers.end());
        if (fromHandle(top)) invalidate(top, childRect(w), true);
    }
    unshareChildren(w);
    w->inStore = false;
    w->image = QImage();
    w->scratch = QImage();
}

void checkStore(Window* top) {
    if (top && top->inStore && !storeIntact(top)) storeLost(top);
}

void uncover(Window* w) {
    if (isTopLevel(w) || !isShown(w)) return;
    Window* top = fromHandle(topLevelOf(w));
    if (!top || top == w) return;
    POINT at = clientOrigin(w), origin = clientOrigin(top);
    QRect where(at.x - origin.x, at.y - origin.y, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
    if (where.isEmpty()) return;
    if (w->parent == top) invalidate(top, where, true);
    for (HWND sharer : top->sharers)
        if (Window* s = fromHandle(sharer); s && s != w && childRect(s).intersects(where))
            invalidate(s, where.translated(-childRect(s).topLeft()), true);
}

bool paintsInStore(Window* w, QPainter& painter) {
    Window* top = isTopLevel(w) ? w : w->sharedIn;
    if (!top) return false;
    QImage* store = storeImage(top);
    if (!store || !painter.paintEngine() || painter.paintEngine()->paintDevice() != store) return false;
    if (top == w) return enterStore(w);
    checkStore(top);
    return top->inStore;
}

void leaveStore(Window* w) {
    if (!w->inStore) return;
    if (!storeIntact(w)) {
        storeLost(w);
        return;
    }
    w->inStore = false;
    QImage image = newImage(w->image.size());
    copyPixels(w->image, image, QRect(QPoint(0, 0), image.size()));
    // Assigning keeps the address of w->image, which DCs on it hold.
    w->image = image;
    pointSharers(w);
    // Qt paints the window from its own image until it enters its store again.
    if (w->client) w->client->update();
}

void storeGeometryChanging(Window* w, const QSize& frameSize, const QRect& clientPlace) {
    if (w->inStore && (frameSize != w->storeSize || clientPlace != QRect(w->storeOffset, w->image.size()))) leaveStore(w);
}

void invalidate(Window* w, const QRect& rect, bool erase) {
    QRect clipped = rect.intersected(QRect(QPoint(0, 0), clientSize(w)));
    if (!clipped.isEmpty()) w->updateRegion += clipped;
    if (erase) w->eraseNeeded = true;
    wake();
}

void invalidateTree(HWND hwnd, bool erase) {
    Window* w = fromHandle(hwnd);
    if (!w) return;
    invalidate(w, QRect(QPoint(0, 0), clientSize(w)), erase);
    for (HWND child : descendantsOf(hwnd))
        if (Window* c = fromHandle(child)) invalidate(c, QRect(QPoint(0, 0), clientSize(c)), erase);
}

bool findPaintWindow(HWND filter, HWND& found) {
    std::vector<HWND> tops = topLevelWindows();
    for (HWND top : tops)
        if (findIn(top, filter, found)) return true;
    return false;
}

void paintNow(HWND hwnd, bool children) {
    Window* w = fromHandle(hwnd);
    if (!w || !isShown(w)) return;
    if (!w->updateRegion.isEmpty()) SendMessage(hwnd, WM_PAINT, 0, 0);
    if (!children || !(w = fromHandle(hwnd))) return;
    std::vector<HWND> list = w->children;
    for (HWND child : list) paintNow(child, true);
}

}  // namespace wm

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    Window* w = wm::fromHandle(hwnd);
    if (!w || !paint) return nullptr;
    wm::ensureImage(w);
    QRect bounds = w->updateRegion.boundingRect();
    bool erase = w->eraseNeeded;
    w->updateRegion = QRegion();
    w->eraseNeeded = false;
    HDC hdc = gdi::createSurfaceDC(drawingSurface(w), hwnd);
    paint->hdc = hdc;
    paint->rcPaint = toRect(bounds);
    paint->fErase = FALSE;
    if (erase && hdc) paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (paint && paint->hdc) {
        QImage* surface = gdi::surfaceImageOf(paint->hdc);
        gdi::deleteSurfaceDC(paint->hdc);
        surfaceReleased(hwnd, surface);
    }
    if (Window* w = wm::fromHandle(hwnd); w && w->client) w->client->update();
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
    if (!hwnd) {
        for (HWND top : wm::topLevelWindows()) wm::invalidateTree(top, erase);
        return TRUE;
    }
    Window* w = wm::fromHandle(hwnd);
    if (!w) return FALSE;
    wm::invalidate(w, rect ? toQRect(*rect) : QRect(QPoint(0, 0), wm::clientSize(w)), erase);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    if (!wm::fromHandle(hwnd)) return FALSE;
    wm::paintNow(hwnd, true);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) return gdi::createSurfaceDC(&desktopImage(), nullptr);
    Window* w = wm::fromHandle(hwnd);
    if (!w) return nullptr;
    wm::ensureImage(w);
    return gdi::createSurfaceDC(drawingSurface(w), hwnd);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    if (!hdc) return 0;
    QImage* surface = gdi::surfaceImageOf(hdc);
    gdi::deleteSurfaceDC(hdc);
    surfaceReleased(hwnd, surface);
    if (Window* w = wm::fromHandle(hwnd); w && w->client) w->client->update();
    return 1;
}

int GetSystemMetrics(int index) {
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect geometry = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    switch (index) {
    case SM_CXSCREEN:
        return geometry.width();
    case SM_CYSCREEN:
        return geometry.height();
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    default:
        return 0;
    }
}
