// The bank window on a desktop with a window manager: shown and active after its key, and rows dragged
// with the mouse through xdotool, between its two lists and within one, as a person does.
#include <gtest/gtest.h>
#include <unistd.h>

#include "desktop_editor.h"

namespace {

using desktop::Desktop;
using desktop::DesktopEditor;

TEST(DesktopLibrarian, the_window_shows_after_ctrl_j_and_takes_drags_between_its_lists) {
    DesktopEditor e("openbox", "", false);
    ASSERT_TRUE(e.desk.ready());
    const Desktop& desk = e.desk;
    std::string bank = e.bank, other = e.sandbox.path("other.cbk");
    e2e::makeBank(other, {"--count", "2", "--name", "*=Other", "--preset", "0=70", "--preset", "1=71"});
    std::vector<std::string> a, b;
    for (int k = 0; k < 5; ++k) a.push_back(korvan::record(bank, k));
    b.push_back(korvan::record(other, 0));
    // The other bank of the last session comes back with the window.
    e2e::writeFile(e.sandbox.windir + "/korvan.ini",
                   "[configuration]\nmidiout=201\n[options]\nwarnings=0\n[librarian]\nother=" + other + "\n");
    e.start();
    unsigned long choice = desk.waitForWindow("^Load Patch$");
    ASSERT_TRUE(choice);
    desk.key("Return");
    ASSERT_TRUE(desk.windowGone(choice));
    // As a person does, the next key comes once the main window is active again.
    unsigned long main = desk.waitForWindow("^Zantra Korvan - ");
    for (int i = 0; i < 100 && desk.activeWindow() != main; ++i) usleep(20000);
    ASSERT_EQ(desk.activeWindow(), main);
    desk.key("ctrl+j");
    unsigned long window = desk.waitForWindow("^Librarian$");
    ASSERT_TRUE(window) << "the bank window is mapped";
    Desktop::Geometry at = desk.geometry(window);
    EXPECT_GT(at.width, 600);
    // Active to take its keys at once; the window manager takes a moment to say so.
    for (int i = 0; i < 40 && desk.activeWindow() != window; ++i) usleep(50000);
    EXPECT_EQ(desk.activeWindow(), window);

    // Its pixels: the open bank's list, white, holds the text of its rows.
    Desktop::Picture picture = desk.photograph(window);
    ASSERT_EQ(picture.width, at.width);
    int white = 0, ink = 0;
    for (int y = 47; y < 47 + 5 * 12; ++y)
        for (int x = 8; x < 300; ++x) {
            unsigned c = picture.at(x, y);
            white += c == 0xFFFFFF;
            ink += c == 0x000000;
        }
    EXPECT_GT(white, 1000);
    EXPECT_GT(ink, 100) << "the rows' text is drawn";

    // Rows are 12 pixels high from 47 pixels down; the open bank's list starts 6 pixels in, the
    // other's 375. A press, a move in steps and a release, as a hand makes them.
    auto drag = [&](int x1, int y1, int x2, int y2) {
        desk.tool({"xdotool", "mousemove", std::to_string(x1), std::to_string(y1), "sleep", "0.1", "mousedown", "1",
                   "sleep", "0.1", "mousemove", std::to_string(x1 + 8), std::to_string(y1 + 8), "sleep", "0.1",
                   "mousemove", std::to_string(x2), std::to_string(y2), "sleep", "0.1", "mouseup", "1", "sleep", "0.2"});
    };
    drag(at.x + 420, at.y + 53, at.x + 60, at.y + 53 + 24);       // the other's first onto slot 3
    drag(at.x + 60, at.y + 53, at.x + 60, at.y + 53 + 4 * 12);    // slot 1 to slot 5
    desk.key("ctrl+s");
    desk.key("alt+F4");
    ASSERT_TRUE(desk.windowGone(window));
    desk.key("alt+F4");
    EXPECT_EQ(e.editor.wait(20), 0);

    std::vector<std::string> sounds = {a[1], b[0], a[3], a[4], a[0]};
    std::vector<std::string> want;
    for (int k = 0; k < 5; ++k) want.push_back(korvan::hex(korvan::record(bank, k).substr(0, 5)) + " " +
                                               korvan::hex(sounds[k].substr(7)));
    for (int k = 0; k < 5; ++k) {
        std::string got = korvan::record(bank, k);
        EXPECT_EQ((int)(unsigned char)got[5], k) << k;
        EXPECT_EQ(korvan::hex(got.substr(7)), korvan::hex(sounds[k].substr(7))) << k;
    }
    EXPECT_EQ(e2e::readFile(other).substr(0, 265), b[0]);
}

}  // namespace
