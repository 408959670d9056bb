// The choice of Qt's platform from the environment: X11 where a Wayland desktop offers it, so that
// windows stay where the programs put them.
#include <gtest/gtest.h>

#include "display_choice.h"

namespace {

TEST(DisplayChoice, the_platform_follows_the_environment_and_the_users_own_choice_stands) {
    struct Case {
        const char* script;
        const char* qpa;
        const char* wayland;
        const char* display;
        const char* platform;  // "" leaves QT_QPA_PLATFORM as it is
        bool positionsLost;
    } cases[] = {
        {nullptr, nullptr, nullptr, ":0", "", false},               // X11
        {nullptr, nullptr, "wayland-0", ":0", "xcb", false},        // Wayland with XWayland
        {nullptr, nullptr, "wayland-0", nullptr, "", true},         // Wayland alone
        {nullptr, nullptr, "wayland-0", "", "", true},              // an empty DISPLAY is none
        {nullptr, nullptr, "", ":0", "", false},                    // nor is an empty WAYLAND_DISPLAY
        {nullptr, nullptr, nullptr, nullptr, "", false},            // no display: Qt says so
        {nullptr, "wayland", "wayland-0", ":0", "", true},          // the user's Wayland
        {nullptr, "wayland-egl", "wayland-0", ":0", "", true},
        {nullptr, "xcb", "wayland-0", nullptr, "", false},          // the user's X11
        {nullptr, "offscreen", "wayland-0", ":0", "", false},
        {"script.txt", nullptr, "wayland-0", ":0", "offscreen", false},  // a script runs headless
        {"script.txt", nullptr, nullptr, nullptr, "offscreen", false},
        {"script.txt", "xcb", nullptr, ":0", "", false},            // unless the user says otherwise
    };
    for (const Case& c : cases) {
        display::DisplayChoice choice = display::chooseDisplay(c.script, c.qpa, c.wayland, c.display);
        std::string row = std::string(c.script ? c.script : "-") + " " + (c.qpa ? c.qpa : "-") + " " +
                          (c.wayland ? c.wayland : "-") + " " + (c.display ? c.display : "-");
        EXPECT_EQ(choice.platform, c.platform) << row;
        EXPECT_EQ(choice.positionsLost, c.positionsLost) << row;
    }
}

}  // namespace
