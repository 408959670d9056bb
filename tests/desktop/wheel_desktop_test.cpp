// The mouse wheel as X delivers it (buttons 4 and 5, through xdotool) over a panel's scroll bar and its
// drop-down list: each notch reaches the control under the pointer and sends one patch.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "desktop_editor.h"
#include "patchname.h"

namespace {

using desktop::Desktop;
using desktop::DesktopEditor;

// The patches on the capture once there are count of them (waiting up to 10 s), or what there is then.
std::vector<std::string> patchesOnceThere(const std::string& capture, size_t count) {
    std::vector<std::string> patches;
    for (int tries = 0; tries < 200; ++tries) {
        patches = patchname::patchesSent(e2e::readFile(capture));
        if (patches.size() >= count) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return patches;
}

int volumeOf(const std::string& patch) { return (unsigned char)patch[61] | ((unsigned char)patch[62] << 7); }

TEST(DesktopWheel, a_wheel_notch_over_a_panels_scroll_bar_and_list_sends_one_patch_each) {
    DesktopEditor e;
    ASSERT_TRUE(e.desk.ready());
    unsigned long main = e.loadFirstPatch();
    ASSERT_TRUE(main);
    std::string capture = e.sandbox.path("capture.mid");
    std::vector<std::string> loaded = patchesOnceThere(capture, 1);
    ASSERT_EQ(loaded.size(), 1u);
    int volume = volumeOf(loaded[0]);
    ASSERT_GT(volume, 0) << "the bank leaves Volume room to move up";

    e.desk.key("F6");
    unsigned long panel = e.desk.waitForWindow("^Sampled Sources$");
    ASSERT_TRUE(panel);
    Desktop::Geometry at = e.desk.geometry(panel);
    // Volume's bar lies at (54, 75) in dialog units of 1.5 pixels, 70 by 10 of them; the sample list at
    // (8, 14), 100 wide, its field 18 pixels high.
    auto wheel = [&](int x, int y, const char* button) {
        e.desk.tool({"xdotool", "mousemove", std::to_string(at.x + x), std::to_string(at.y + y), "click", button});
    };
    wheel(133, 120, "4");
    std::vector<std::string> patches = patchesOnceThere(capture, 2);
    ASSERT_EQ(patches.size(), 2u) << "a notch up on Volume";
    EXPECT_EQ(volumeOf(patches[1]), volume - 1);
    wheel(133, 120, "5");
    patches = patchesOnceThere(capture, 3);
    ASSERT_EQ(patches.size(), 3u) << "a notch down on Volume";
    EXPECT_EQ(volumeOf(patches[2]), volume);
    EXPECT_EQ(korvan::hex(patches[2]), korvan::hex(patches[0]));
    wheel(84, 30, "5");
    patches = patchesOnceThere(capture, 4);
    ASSERT_EQ(patches.size(), 4u) << "a notch down on the sample list";
    EXPECT_NE(patches[3], patches[2]);
    EXPECT_EQ(volumeOf(patches[3]), volume);
    // The wheel leaves the activation where it was: the panel opened by its key.
    EXPECT_TRUE(e.desk.becomesActive(panel));

    EXPECT_EQ(e.close(main), 0);
}

}  // namespace
