// Whether the display the program is about to open answers, asked before the windowing side starts,
// so that a program without one says so in one line instead of ending in the toolkit's abort.
#pragma once

#include <string>

namespace start {

// The platform Qt will use (QT_QPA_PLATFORM as it will be, empty: Qt's own choice) and the
// environment's DISPLAY and WAYLAND_DISPLAY (null: unset). Empty when the display answers, or when
// the platform needs none (offscreen); else what to say, without the program's name.
std::string displayProblem(const std::string& platform, const char* display, const char* waylandDisplay);

}  // namespace start
