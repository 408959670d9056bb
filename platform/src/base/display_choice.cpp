// The choice of Qt's platform from the environment the program was started in.
#include "display_choice.h"

namespace {

bool isSet(const char* value) {
    return value && *value;
}

}  // namespace

namespace display {

DisplayChoice chooseDisplay(const char* script, const char* qpaPlatform, const char* waylandDisplay,
                            const char* display) {
    DisplayChoice choice;
    if (isSet(qpaPlatform)) {
        // The user's own choice stands.
        choice.positionsLost = std::string(qpaPlatform).rfind("wayland", 0) == 0;
        return choice;
    }
    if (isSet(script)) {
        choice.platform = "offscreen";
        return choice;
    }
    // Wayland does not let a program place its windows; its X11 server (XWayland) does.
    if (isSet(waylandDisplay) && isSet(display)) choice.platform = "xcb";
    else if (isSet(waylandDisplay)) choice.positionsLost = true;
    return choice;
}

}  // namespace display
