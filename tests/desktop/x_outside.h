// A test's own look at a desktop through the X server alone: whether a window is viewable, where its
// frame is, which window is active, what the window manager allows with it, and its pixels.
#pragma once

#include <string>
#include <vector>

#include "desktop.h"

struct _XDisplay;

namespace desktop {

class XView {
public:
    explicit XView(const std::string& displayName);
    ~XView();
    XView(const XView&) = delete;
    XView& operator=(const XView&) = delete;
    bool connected() const { return display != nullptr; }

    bool viewable(unsigned long window) const;  // mapped, and every ancestor mapped
    // The window's own area on the screen, and its frame's outer rectangle (the area and _NET_FRAME_EXTENTS).
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Box area(unsigned long window) const;
    Box frame(unsigned long window) const;
    Box screen() const;
    bool keepsItsSize(unsigned long window) const;  // equal minimum and maximum sizes in WM_NORMAL_HINTS
    unsigned long active() const;  // _NET_ACTIVE_WINDOW of the root
    // The place of the window's frame (its ancestor among the root's children) in the X server's stacking
    // order, bottom first; the window manager's _NET_CLIENT_LIST_STACKING may lag behind it (icewm).
    size_t stackedAt(unsigned long window) const;
    // _NET_WM_ALLOWED_ACTIONS, without the "_NET_WM_ACTION_" of each name: "MINIMIZE", "RESIZE", ...
    std::vector<std::string> allowedActions(unsigned long window) const;
    // A rectangle of the window's pixels as the X server has them (XGetImage), as 0xRRGGBB.
    // Asks the window to close as the window manager's close button does (WM_DELETE_WINDOW).
    void askToClose(unsigned long window) const;
    Desktop::Picture pixels(unsigned long window, int x, int y, int width, int height) const;

private:
    std::vector<long> cardinals(unsigned long window, const char* property, unsigned long type) const;
    _XDisplay* display = nullptr;
};

}  // namespace desktop
