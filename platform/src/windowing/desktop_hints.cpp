// What a window's style lets the desktop do with it, said again in the Motif hints on X11. Qt writes them
// with resizing always allowed; a window manager that reads them rather than the equal size hints (icewm)
// would offer to resize a dialog. A window that keeps its size gets them again before it maps: moved and
// closed, minimised only with a minimise box.
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

#include "window_internal.h"

namespace {

enum : uint32_t {
    hintsFunctions = 1,
    hintsDecorations = 2,
    functionMove = 4,
    functionMinimise = 8,
    functionClose = 32,
    decorationBorder = 2,
    decorationTitle = 8,
    decorationMenu = 16,
    decorationMinimise = 32,
};

struct MotifHints {
    uint32_t flags = hintsFunctions | hintsDecorations;
    uint32_t functions = functionMove;
    uint32_t decorations = decorationBorder | decorationTitle;
    int32_t inputMode = 0;
    uint32_t status = 0;
};

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t motifAtom(xcb_connection_t* connection) {
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom != XCB_ATOM_NONE) return atom;
    static const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (reply) {
        atom = reply->atom;
        std::free(reply);
    }
    return atom;
}

}  // namespace

namespace wm {

void announceFixedSize(Window* w) {
    if (!w->frame || !keepsItsSize(w) || (w->style & WS_CAPTION) != WS_CAPTION) return;
    xcb_connection_t* connection = x11Connection();
    if (!connection) return;
    xcb_atom_t atom = motifAtom(connection);
    if (atom == XCB_ATOM_NONE) return;
    MotifHints hints;
    if (w->style & WS_SYSMENU) {
        hints.functions |= functionClose;
        hints.decorations |= decorationMenu;
    }
    if (w->style & WS_MINIMIZEBOX) {
        hints.functions |= functionMinimise;
        hints.decorations |= decorationMinimise;
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(w->frame->winId()), atom, atom, 32,
                        5, &hints);
    xcb_flush(connection);
}

// Qt writes WM_TRANSIENT_FOR only as it maps a window: a window mapped as belonging to another and then
// given back to its owner says so here, else the desktop would keep it above the other for good (a panel
// opened from a panel could never be raised over it).
void announceOwner(QWindow* shown, QWindow* owner) {
    xcb_connection_t* connection = x11Connection();
    if (!connection || !shown->handle() || !owner->handle()) return;
    auto ownerId = static_cast<xcb_window_t>(owner->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(shown->winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(connection);
}

}  // namespace wm
