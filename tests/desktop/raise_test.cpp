// Panels opened one from another, on each window manager: the second is mapped as belonging to the first
// (so that icewm gives it the focus) and a moment later to the main window again, as the desktop is told;
// the first can then be raised over the second by its activation, as any two panels can.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "desktop_editor.h"
#include "x_outside.h"

namespace {

using desktop::DesktopEditor;

class RaisedPanels : public testing::TestWithParam<const char*> {};

// The window WM_TRANSIENT_FOR names; 0: none.
unsigned long owner(const desktop::Desktop& desk, unsigned long window) {
    std::string text = desk.property(window, "WM_TRANSIENT_FOR");
    size_t at = text.find("0x");
    return at == std::string::npos ? 0 : std::stoul(text.substr(at), nullptr, 16);
}

TEST_P(RaisedPanels, a_panel_opened_from_a_panel_belongs_to_the_main_window_again_and_either_can_be_raised) {
    DesktopEditor e(GetParam());
    ASSERT_TRUE(e.desk.ready());
    unsigned long main = e.loadFirstPatch();
    ASSERT_TRUE(main);
    e.desk.activate(main);
    e.desk.key("F6");
    unsigned long first = e.desk.waitForWindow("^Sampled Sources$");
    ASSERT_TRUE(first);
    ASSERT_TRUE(e.desk.becomesActive(first));
    e.desk.key("F7");
    unsigned long second = e.desk.waitForWindow("^Modulation Sources$");
    ASSERT_TRUE(second);
    EXPECT_TRUE(e.desk.becomesActive(second)) << "the panel opened from a panel takes the focus";

    unsigned long belongsTo = 0;
    for (int tries = 0; tries < 100 && belongsTo != main; ++tries) {
        belongsTo = owner(e.desk, second);
        if (belongsTo != main) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(belongsTo, main) << "the second panel belongs to the main window again";

    // The X server's own stacking: icewm's list of the stacking lags one change behind it.
    desktop::XView x(e.desk.displayName());
    ASSERT_TRUE(x.connected());
    ASSERT_LT(x.stackedAt(first), SIZE_MAX);
    ASSERT_LT(x.stackedAt(second), SIZE_MAX);
    e.desk.activate(first);
    for (int tries = 0; tries < 100 && x.stackedAt(first) < x.stackedAt(second); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_GT(x.stackedAt(first), x.stackedAt(second)) << "the first panel, activated, lies over the second";
    EXPECT_EQ(e.close(main), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, RaisedPanels, testing::Values("openbox", "icewm"));

}  // namespace
