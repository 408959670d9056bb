// Where windows open again on a desktop: a panel and the MIDI monitor closed and reopened, and the editor
// ended and started again, on each window manager; the frame's outer corner stays where it was.
#include <gtest/gtest.h>

#include "desktop_editor.h"

namespace {

using desktop::Desktop;
using desktop::DesktopEditor;

class Positions : public testing::TestWithParam<const char*> {};

struct Reopened {
    const char* title;  // the window's caption, as a pattern
    const char* key;    // the key that opens and closes it
    const char* section;
};
const Reopened reopened[] = {{"^Sampled Sources$", "F6", "ss"}, {"^MIDI Monitor$", "ctrl+k", "monitor"}};

TEST_P(Positions, a_panel_and_the_monitor_reopen_where_they_were_five_times_and_across_five_restarts) {
    DesktopEditor e(GetParam(), "[ss]\nx=300\ny=200\nopen=0\n[monitor]\nx=420\ny=330\nopen=0\n");
    ASSERT_TRUE(e.desk.ready());
    const Desktop::Point expected[] = {{300, 200}, {420, 330}};
    unsigned long main = e.loadFirstPatch();
    ASSERT_TRUE(main);
    ASSERT_TRUE(e.desk.becomesActive(main));
    for (int i = 0; i < 2; ++i) {
        for (int round = 0; round < 5; ++round) {
            e.desk.key(reopened[i].key);
            unsigned long window = e.desk.waitForWindow(reopened[i].title);
            ASSERT_TRUE(window) << reopened[i].title << " round " << round;
            // A panel or the monitor opened by its key is the active window, so that the keys reach it, also
            // when another window than its owner was active (the monitor's first round, opened from the
            // panel left open).
            EXPECT_TRUE(e.desk.becomesActive(window)) << reopened[i].title << " round " << round;
            EXPECT_EQ(e.desk.frameCorner(window), expected[i]) << reopened[i].title << " round " << round;
            e.desk.key(reopened[i].key);
            ASSERT_TRUE(e.desk.windowGone(window));
        }
        e.desk.key(reopened[i].key);  // left open at the end, so that each start opens it again
        ASSERT_TRUE(e.desk.waitForWindow(reopened[i].title));
    }
    ASSERT_EQ(e.close(main), 0);
    for (int restart = 0; restart < 5; ++restart) {
        e.start();
        main = e.loadFirstPatch();
        ASSERT_TRUE(main) << "restart " << restart;
        for (int i = 0; i < 2; ++i) {
            unsigned long window = e.desk.waitForWindow(reopened[i].title);
            ASSERT_TRUE(window) << reopened[i].title << " restart " << restart;
            EXPECT_EQ(e.desk.frameCorner(window), expected[i]) << reopened[i].title << " restart " << restart;
        }
        ASSERT_EQ(e.close(main), 0) << "restart " << restart;
    }
    auto settings = korvan::readSettings(e.sandbox.windir + "/korvan.ini");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(settings[std::string(reopened[i].section) + "/x"], std::to_string(expected[i].x));
        EXPECT_EQ(settings[std::string(reopened[i].section) + "/y"], std::to_string(expected[i].y));
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, Positions, testing::Values("openbox", "icewm"));

}  // namespace
