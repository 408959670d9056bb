// The Sound menu's windows on a desktop with a window manager, driven by keys and clicks as a person
// drives them: the Hill-Climb window maps, shows drawn buttons and auditions a
// variant at a click; the Sound dialogs map and go with Esc.
#include <gtest/gtest.h>

#include <thread>

#include "desktop_editor.h"

namespace {

using desktop::Desktop;
using desktop::DesktopEditor;
using desktop::drawnButton;

// The editor on the desktop with no script: a bank of three patches, the capturing output chosen, the
// change prompt off and the random source's seed fixed.
struct SoundDesktop : DesktopEditor {
    SoundDesktop() : DesktopEditor("openbox", "[design]\nseed=4\n", false) {
        if (!desk.ready()) return;
        e2e::makeBank(bank, {"--demo", "--count", "3"});
        start();
    }
};

// Waits up to 5 s for the window to take the keys again, and a second more, as a person waits for a
// closed dialog's owner: a menu opened by keys at once after a modal dialog sometimes leaves the window
// its command opens unmapped (a window of the panels' kind as well as the Sound menu's).
void waitUntilActive(const Desktop& desk, unsigned long window) {
    for (int tries = 0; tries < 50 && desk.activeWindow() != window; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
}

// Chooses an item of the Sound menu by the menu's letter and the item's, as a person does, letting the
// menu open before the item's letter; the window it opens, waited for, or 0.
unsigned long chooseSoundItem(const Desktop& desk, const std::string& letter, const std::string& caption) {
    desk.key("alt+s");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    desk.key(letter);
    return desk.waitForWindow(caption);
}

TEST(SoundDesktop, the_hill_climb_window_maps_with_drawn_buttons_and_a_click_on_a_variant_auditions_it) {
    SoundDesktop e;
    ASSERT_TRUE(e.desk.ready());
    unsigned long main = e.loadFirstPatch();
    ASSERT_TRUE(main);
    waitUntilActive(e.desk, main);
    unsigned long climb = chooseSoundItem(e.desk, "h", "^Hill-Climb$");
    ASSERT_TRUE(climb);
    // The eight variants in two rows of 58 by 16 dialog units (1.5 pixels each), Keep below them.
    Desktop::Picture picture = e.desk.photograph(climb);
    for (int k = 0; k < 8; ++k)
        EXPECT_TRUE(drawnButton(picture, 9 + 93 * (k % 4), 9 + 30 * (k / 4), 87, 24)) << "variant " << k + 1;
    EXPECT_TRUE(drawnButton(picture, 9, 93, 84, 21)) << "Keep";

    size_t before = e.captured(3).size();  // the program change, the volume and the loaded patch
    Desktop::Geometry at = e.desk.geometry(climb);
    e.desk.click(at.x + 9 + 93 * 2 + 40, at.y + 9 + 12);
    std::vector<std::string> heard = e.captured(before + 2);
    ASSERT_GE(heard.size(), before + 2);
    EXPECT_EQ((unsigned char)heard[before][0], 0xF0) << "the variant is sent";
    EXPECT_NE(heard[before], heard[before - 1]);
    EXPECT_EQ(korvan::hex(heard[before + 1]), "91 3C 7F") << "then the current note plays";

    // Its Close button, at (194, 62) dialog units, sends the working patch again.
    e.desk.click(at.x + 291 + 40, at.y + 93 + 10);
    ASSERT_TRUE(e.desk.windowGone(climb));
    std::vector<std::string> after = e.captured(before + 4);
    ASSERT_GE(after.size(), before + 4);
    EXPECT_EQ(after.back(), heard[before - 1]);
    e.desk.key("alt+F4");
    EXPECT_EQ(e.editor.wait(20), 0);
}

// A Sound dialog chosen by its letter maps, and Esc reaches it rather than the main window behind it.
void dialogMapsAndGoesWithEscape(const char* letter, const char* caption) {
    SoundDesktop e;
    ASSERT_TRUE(e.desk.ready());
    unsigned long main = e.loadFirstPatch();
    ASSERT_TRUE(main);
    waitUntilActive(e.desk, main);
    unsigned long dialog = chooseSoundItem(e.desk, letter, caption);
    ASSERT_TRUE(dialog) << caption;
    e.desk.key("Escape");
    EXPECT_TRUE(e.desk.windowGone(dialog)) << caption;
    waitUntilActive(e.desk, main);
    e.desk.key("alt+F4");
    EXPECT_EQ(e.editor.wait(20), 0) << caption;
}

TEST(SoundDesktop, the_mutation_degree_dialog_maps_and_goes_with_escape) {
    dialogMapsAndGoesWithEscape("d", "^Mutation Degree$");
}
TEST(SoundDesktop, the_locked_sections_dialog_maps_and_goes_with_escape) {
    dialogMapsAndGoesWithEscape("l", "^Locked Sections$");
}
TEST(SoundDesktop, the_blend_patch_choice_maps_and_goes_with_escape) {
    dialogMapsAndGoesWithEscape("b", "^Blend with Patch$");
}

}  // namespace
