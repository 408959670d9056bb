// The buttons a window manager puts on a dialog's title bar. Most follow the window's flags, which
// Qt turns into hints; openbox does not: it offers the iconify button on every window it may iconify,
// leaves it there whatever the motif functions say, and takes it off (with the maximise button) only
// from a window of the menu or toolbar type. A dialog without minimise and maximise boxes is
// therefore announced to openbox as a toolbar first and a dialog after it, so that its title bar has
// the close button alone and room for the caption. It stays owned, modal and activated as a dialog;
// other window managers are not told, since some of them take a toolbar's title bar away.
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "window_internal.h"

namespace wm {
namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The window a window manager names itself on, from a window's _NET_SUPPORTING_WM_CHECK.
xcb_window_t supportingWindow(xcb_connection_t* connection, xcb_window_t of, xcb_atom_t check) {
    ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, of, check, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// The running window manager's name, "" when none says it; asked once, at the first dialog.
std::string windowManagerName() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return {};
    const xcb_setup_t* setup = xcb_get_setup(connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem) return {};
    xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    xcb_atom_t name = atom(connection, "_NET_WM_NAME");
    xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    if (check == XCB_ATOM_NONE || name == XCB_ATOM_NONE) return {};
    xcb_window_t named = supportingWindow(connection, screens.data->root, check);
    // A window left behind by a window manager that has gone does not name itself.
    if (named == XCB_WINDOW_NONE || supportingWindow(connection, named, check) != named) return {};
    ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, named, name, utf8, 0, 64), nullptr),
        &std::free);
    if (!reply) return {};
    const char* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(text, static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

bool onOpenbox() {
    static const bool openbox = QGuiApplication::platformName() == QLatin1String("xcb") &&
                                windowManagerName() == "Openbox";
    return openbox;
}

}  // namespace

void offerOnlyClose(QWidget* frame) {
    if (!onOpenbox()) return;
    // Qt's xcb window reads the window types it is asked for (a mask; 0x8 is the toolbar) when it
    // sets its flags: the native window is made, told, and its flags set anew before it is mapped.
    frame->winId();
    QWindow* window = frame->windowHandle();
    if (!window) return;
    constexpr int toolbarType = 0x8;
    window->setProperty("_q_xcb_wm_window_type", toolbarType);
    Qt::WindowFlags flags = window->flags();
    window->setFlags(flags ^ Qt::WindowTitleHint);
    window->setFlags(flags);
}

}  // namespace wm
