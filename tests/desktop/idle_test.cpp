// The editor with every window open sits still on each window manager: over three seconds no window
// procedure gets WM_PAINT, nothing is drawn on the screen and nothing is activated, by the program or by
// the desktop. A loop with the window manager (activation passed to and fro) or a window that repaints
// itself would show here as counts above zero.
#include <gtest/gtest.h>

#include "desktop_editor.h"

namespace {

using desktop::DesktopEditor;

class Idle : public testing::TestWithParam<const char*> {};

struct Opened {
    const char* key;    // the key that opens it
    const char* title;  // its caption, as a pattern
};
const Opened everyWindow[] = {
    {"F5", "^Links and Ranges$"},      {"F6", "^Sampled Sources$"},       {"F7", "^Modulation Sources$"},
    {"F8", "^Primary Modulations$"},   {"F9", "^Secondary Modulations$"}, {"F10", "^General settings$"},
    {"ctrl+k", "^MIDI Monitor$"},      {"ctrl+j", "^Librarian$"},
};

TEST_P(Idle, with_every_window_open_nothing_is_painted_or_activated_over_three_seconds) {
    DesktopEditor e(GetParam());
    ASSERT_TRUE(e.desk.ready());
    unsigned long main = e.loadFirstPatch();
    ASSERT_TRUE(main);
    unsigned long last = 0;
    for (const Opened& window : everyWindow) {
        e.desk.activate(main);
        e.desk.key(window.key);
        last = e.desk.waitForWindow(window.title);
        ASSERT_TRUE(last) << window.title;
    }
    EXPECT_TRUE(e.desk.becomesActive(last));
    EXPECT_EQ(e.eventsOverThreeSeconds(), "0 0 0 0") << "paints, areas drawn, activations, the desktop's activations";
    EXPECT_EQ(e.close(main), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, Idle, testing::Values("openbox", "icewm"));

}  // namespace
