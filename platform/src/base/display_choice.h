// The choice of Qt's platform from the environment the program was started in, made before the
// windowing side starts (and free of it).
#pragma once

#include <string>

namespace display {

// The Qt platform a program runs on: offscreen under a script; on a Wayland desktop that also offers
// XWayland, X11, so that windows stay where the program puts them; else what Qt chooses. A
// QT_QPA_PLATFORM of the user's stands. Arguments are the environment's values (null: unset).
struct DisplayChoice {
    std::string platform;        // for QT_QPA_PLATFORM; empty: left as it is
    bool positionsLost = false;  // on Wayland: the desktop places the windows
};
DisplayChoice chooseDisplay(const char* script, const char* qpaPlatform, const char* waylandDisplay,
                            const char* display);

}  // namespace display
