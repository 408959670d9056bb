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

QImage& desktopImage() {
    static QImage image(1, 1, QImage::Format_RGB32);
    return image;
}

}  // namespace

namespace wm {

void ensureImage(Window* w) {
    QSize size = clientSize(w).expandedTo(QSize(1, 1));
    if (w->image.size() == size) return;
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
    HDC hdc = gdi::createSurfaceDC(&w->image, hwnd);
    paint->hdc = hdc;
    paint->rcPaint = toRect(bounds);
    paint->fErase = FALSE;
    if (erase && hdc) paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (paint && paint->hdc) gdi::deleteSurfaceDC(paint->hdc);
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
    return gdi::createSurfaceDC(&w->image, hwnd);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    if (!hdc) return 0;
    gdi::deleteSurfaceDC(hdc);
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
