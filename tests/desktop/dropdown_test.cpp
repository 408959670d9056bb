// A drop-down list of a panel chosen with the mouse, on each window manager: the click on the field drops
// the list, a click on a row of it chooses that row, and the panel stays the active window, so that an
// arrow key afterwards reaches the same list and takes the row after it. Each choice sends the patch.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "desktop_editor.h"

namespace {

using desktop::Desktop;
using desktop::DesktopEditor;

class DropDown : public testing::TestWithParam<const char*> {};

constexpr size_t effectOffset = 181;  // the first route's effect in the patch

// A shown window of the program whose top left corner is at a screen point (the dropped list, a window
// of its own with no caption); 0 when there is none.
unsigned long shownWithCornerAt(const Desktop& desk, int x, int y) {
    std::istringstream tree(desk.tool({"xwininfo", "-root", "-tree"}));
    std::string corner = " +" + std::to_string(x) + "+" + std::to_string(y);
    for (std::string line; std::getline(tree, line);) {
        if (line.find("(\"korvan\" \"korvan\")") == std::string::npos) continue;
        if (line.size() < corner.size() || line.compare(line.size() - corner.size(), corner.size(), corner) != 0) continue;
        unsigned long window = std::stoul(line.substr(line.find("0x")), nullptr, 16);
        if (desk.tool({"xwininfo", "-id", std::to_string(window)}).find("IsViewable") != std::string::npos) return window;
    }
    return 0;
}

TEST_P(DropDown, a_mouse_choice_keeps_the_panel_active_and_the_arrow_keys_reach_its_list) {
    DesktopEditor e(GetParam());
    ASSERT_TRUE(e.desk.ready());
    unsigned long main = e.loadFirstPatch();
    ASSERT_TRUE(main);
    std::vector<std::string> loaded = e.captured(1);
    ASSERT_FALSE(loaded.empty());
    ASSERT_GT(loaded.back().size(), effectOffset);
    ASSERT_EQ(loaded.back()[effectOffset], 0) << "the bank's first route has no effect";
    e.desk.activate(main);
    e.desk.key("F8");
    unsigned long panel = e.desk.waitForWindow("^Primary Modulations$");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(e.desk.becomesActive(panel));

    // The first route's effect list at (104, 16) dialog units, 130 wide, of 1.5 pixels each; its rows drop
    // below the field, about 13 pixels each, the second of them 20 pixels below the bottom of the field, 18 pixels high.
    Desktop::Geometry at = e.desk.geometry(panel);
    int x = at.x + 156 + 60, fieldY = at.y + 24 + 9, rowY = at.y + 24 + 18 + 20;
    e.desk.click(x, fieldY);
    unsigned long dropped = 0;
    for (int tries = 0; tries < 100 && !dropped; ++tries) {
        dropped = shownWithCornerAt(e.desk, at.x + 156, at.y + 24 + 18);
        if (!dropped) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(dropped) << "the list dropped";
    e.desk.click(x, rowY);
    ASSERT_TRUE(e.desk.windowGone(dropped));
    std::vector<std::string> chosen = e.captured(loaded.size() + 1);
    ASSERT_EQ(chosen.size(), loaded.size() + 1) << "the choice sends the patch once";
    EXPECT_EQ(chosen.back()[effectOffset], 1) << "the second row";
    EXPECT_TRUE(e.desk.becomesActive(panel)) << "the panel stays active after a mouse choice in its list";

    e.desk.key("Down");
    std::vector<std::string> next = e.captured(chosen.size() + 1);
    ASSERT_EQ(next.size(), chosen.size() + 1) << "the arrow key reaches the list and sends the patch once";
    EXPECT_EQ(next.back()[effectOffset], 2) << "the row after it";
    EXPECT_EQ(e.close(main), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, DropDown, testing::Values("openbox", "icewm"));

}  // namespace
