// A test's own look at a desktop through Xlib.
#include "x_outside.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

namespace desktop {

namespace {

// X errors (a window that went meanwhile) are answers here, not the end of the test.
int ignoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

// XOpenDisplay gives null when the display cannot be reached. Among these methods only the
// destructor tests for that, so a caller checks connected() before asking anything else.
XView::XView(const std::string& displayName) : display(XOpenDisplay(displayName.c_str())) {
    // The handler belongs to the whole process, not to this connection, and it stays set after the
    // view is gone. Xlib's default handler would end the test at the first BadWindow.
    XSetErrorHandler(ignoreError);
}

XView::~XView() {
    if (display) XCloseDisplay(display);
}

void XView::askToClose(unsigned long window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 means the five data.l items are used, each a C long whatever its size.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server sends the event to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    // No reply is awaited, so without the flush the request could sit in Xlib's buffer. On return
    // the window may well still be open.
    XFlush(display);
}

// A window already destroyed makes the query fail, which counts as not viewable.
bool XView::viewable(unsigned long window) const {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Reads at most 1024 items of a 32-bit property. A missing property, another type or a window that
// is gone all give an empty list.
std::vector<long> XView::cardinals(unsigned long window, const char* property, unsigned long type) const {
    std::vector<long> values;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 1024, False, type, &actualType,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands format 32 data over as an array of long, 8 bytes an item on 64-bit Linux, so
        // a cast to a 32-bit type would misread it.
        const long* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    if (data) XFree(data);
    return values;
}

XView::Box XView::area(unsigned long window) const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return {};
    int x = 0, y = 0;
    ::Window child = 0;
    // The attributes' own x and y count from the parent, which is often the window manager's
    // frame, so the window's corner (0, 0) is translated to the root instead.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return Box{x, y, attributes.width, attributes.height};
}

XView::Box XView::frame(unsigned long window) const {
    Box inner = area(window);
    std::vector<long> extents = cardinals(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    // Without the four extents the frame is taken to be the window's own area.
    if (extents.size() != 4) return inner;
    int left = static_cast<int>(extents[0]), right = static_cast<int>(extents[1]);
    int top = static_cast<int>(extents[2]), bottom = static_cast<int>(extents[3]);
    // The extents come as left, right, top, bottom: an area of 200 by 50 at (100, 100) with 2, 2,
    // 20, 2 gives 204 by 72 at (98, 80).
    return Box{inner.x - left, inner.y - top, inner.width + left + right, inner.height + top + bottom};
}

XView::Box XView::screen() const {
    return Box{0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
}

bool XView::keepsItsSize(unsigned long window) const {
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(display, window, &hints, &supplied)) return false;
    // Both flags must be set: absent sizes are 0 and would compare equal.
    return (hints.flags & PMinSize) && (hints.flags & PMaxSize) && hints.min_width == hints.max_width &&
           hints.min_height == hints.max_height;
}

unsigned long XView::active() const {
    std::vector<long> window = cardinals(DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return window.empty() ? 0 : static_cast<unsigned long>(window[0]);
}

size_t XView::stackedAt(unsigned long window) const {
    Window root = DefaultRootWindow(display), frame = window, parent = 0, unused = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Up from the window to the root's child that holds it.
    while (XQueryTree(display, frame, &unused, &parent, &children, &count)) {
        if (children) XFree(children);
        children = nullptr;
        // The parent is 0 only when the window asked about is the root itself.
        if (parent == root || parent == 0) break;
        frame = parent;
    }
    // SIZE_MAX stands for a window not found in the tree, for example one that has gone.
    size_t place = SIZE_MAX;
    // XQueryTree lists children bottom first, so the index is the stacking place.
    if (XQueryTree(display, root, &unused, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            if (children[i] == frame) place = i;
        if (children) XFree(children);
    }
    return place;
}

std::vector<std::string> XView::allowedActions(unsigned long window) const {
    std::vector<std::string> names;
    for (long atom : cardinals(window, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM)) {
        char* name = XGetAtomName(display, static_cast<Atom>(atom));
        if (!name) continue;
        std::string text = name;
        XFree(name);
        const std::string prefix = "_NET_WM_ACTION_";
        // "_NET_WM_ACTION_RESIZE" becomes "RESIZE"; an atom without the prefix keeps its full
        // name.
        names.push_back(text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text);
    }
    return names;
}

Desktop::Picture XView::pixels(unsigned long window, int x, int y, int width, int height) const {
    Desktop::Picture picture;
    XImage* image = width > 0 && height > 0
                        ? XGetImage(display, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                    AllPlanes, ZPixmap)
                        : nullptr;
    // An empty size or a failed XGetImage, as for a rectangle reaching outside the window, gives
    // an empty picture.
    if (!image) return picture;
    // Moves a channel down to bit 0: with mask 0xFF0000, pixel 0x123456 shifts by 16 and gives
    // 0x12. A channel narrower than 8 bits is not scaled up.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        unsigned shift = 0;
        while (mask && !((mask >> shift) & 1)) ++shift;
        return mask ? static_cast<unsigned>(((pixel & mask) >> shift) & 0xFF) : 0u;
    };
    picture.width = width;
    picture.height = height;
    picture.pixels.reserve(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            unsigned long pixel = XGetPixel(image, column, row);
            picture.pixels.push_back(channel(pixel, image->red_mask) << 16 | channel(pixel, image->green_mask) << 8 |
                                     channel(pixel, image->blue_mask));
        }
    XDestroyImage(image);
    return picture;
}

}  // namespace desktop
