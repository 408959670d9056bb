// Painting: backing images, update regions, BeginPaint/EndPaint, GetDC, and the synthesised WM_PAINT.
#include <QGuiApplication>
#include <QScreen>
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

// A visible child of a top-level window, inside its client area, that neither another sharer nor a
// visible sibling above it overlaps, draws into the window's image: its image becomes a view of its
// rectangle there, with the pixels it had (white where it had none). The window's own drawing keeps
// out of that rectangle, and no other window writes there, so the child's pixels are exactly its own.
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
    for (HWND sharer : top->sharers)
        if (sharer != w && childRect(sharer).intersects(rect)) return false;
    auto at = std::find(top->children.begin(), top->children.end(), static_cast<HWND>(w));
    if (at == top->children.end()) return false;
    for (++at; at != top->children.end(); ++at)
        if (Window* above = wm::fromHandle(*at); above && (above->style & WS_VISIBLE) && childRect(above).intersects(rect))
            return false;
    uchar* bits = top->image.bits() + static_cast<qsizetype>(rect.top()) * top->image.bytesPerLine() + rect.left() * 4;
    QImage view(bits, size.width(), size.height(), top->image.bytesPerLine(), QImage::Format_RGB32);
    view.fill(Qt::white);
    copyPixels(w->image, view, QRect(QPoint(0, 0), size));
    // Assigning keeps the address of w->image, which DCs on it hold.
    w->image = view;
    w->sharedIn = top;
    top->sharers.push_back(w);
    return true;
}

// Before a top-level window's image is made anew or let go, its sharers take their pixels with them.
void unshareChildren(Window* top) {
    std::vector<HWND> sharers = top->sharers;
    for (HWND sharer : sharers) wm::unshareImage(sharer);
    top->sharers.clear();
}

// What a DC on the window draws on: its image, or, while children draw into that image, a copy of it
// that goes back to the image outside their rectangles when the DC is released.
QImage* drawingSurface(Window* w) {
    ++w->openDCs;
    if (w->sharers.empty() && w->scratch.isNull()) return &w->image;
    if (w->scratch.isNull()) w->scratch = w->image.copy();
    return &w->scratch;
}

void surfaceReleased(HWND hwnd, QImage* surface) {
    Window* w = wm::fromHandle(hwnd);
    if (!w || !surface || (surface != &w->image && surface != &w->scratch)) return;
    if (w->openDCs > 0) --w->openDCs;
    if (surface != &w->scratch) return;
    QRegion mine(QRect(QPoint(0, 0), w->image.size()));
    for (HWND sharer : w->sharers) mine -= childRect(sharer);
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
    if (w->sharedIn) {
        if (w->image.size() == size) return;
        unshareImage(w);
    }
    if (shareImage(w, size)) return;
    if (w->image.size() == size) return;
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
    // Assigning keeps the address of w->image, which DCs on it hold.
    w->image = w->image.copy();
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
    w->image = QImage();
    w->scratch = QImage();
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
