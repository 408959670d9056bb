// The editor on a desktop with a window manager, driven as a person drives it: keys and clicks through
// xdotool on an Xvfb of its own with openbox. What a window manager can change is held here: activation
// with a modal dialog, the frame's place, dialogs that keep their size, a dialog's buttons drawn.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <thread>

#include "desktop_editor.h"

namespace {

using desktop::Desktop;
using desktop::DesktopEditor;
using desktop::drawnButton;

TEST(Desktop, the_patch_choice_dialog_waits_quietly_keeps_the_activation_and_takes_keys) {
    DesktopEditor e;
    ASSERT_TRUE(e.desk.ready());
    unsigned long dialog = e.desk.waitForWindow("^Load Patch$");
    unsigned long main = e.desk.waitForWindow("^Zantra Korvan$");
    ASSERT_TRUE(dialog && main);
    // A click on the owner while its dialog runs brings the dialog forward, once.
    Desktop::Geometry owner = e.desk.geometry(main);
    e.desk.click(owner.x + owner.width - 20, owner.y + owner.height - 20);
    EXPECT_TRUE(e.desk.becomesActive(dialog));
    EXPECT_EQ(e.eventsOverThreeSeconds(), "0 0 0 0") << "the editor and the window manager pass the activation to and fro";
    EXPECT_EQ(e.desk.activeWindow(), dialog);
    // The third patch, by keys.
    e.desk.key("Down Down Return");
    ASSERT_TRUE(e.desk.windowGone(dialog));
    ASSERT_TRUE(e.desk.waitForWindow("^Zantra Korvan - Patch 002"));
    EXPECT_EQ(e.desk.activeWindow(), main);
    e.desk.key("alt+F4");
    EXPECT_EQ(e.editor.wait(20), 0);
}

TEST(Desktop, the_patch_name_dialog_takes_typed_text_and_a_click_on_its_ok_button) {
    DesktopEditor e;
    ASSERT_TRUE(e.desk.ready());
    unsigned long choice = e.desk.waitForWindow("^Load Patch$");
    ASSERT_TRUE(choice);
    e.desk.key("Return");
    ASSERT_TRUE(e.desk.windowGone(choice));
    e.desk.key("ctrl+n");
    unsigned long dialog = e.desk.waitForWindow("^Patch Name$");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(e.desk.becomesActive(dialog)) << "a modal dialog is the active window while it is open";
    EXPECT_EQ(e.eventsOverThreeSeconds(), "0 0 0 0");
    e.desk.key("End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace "
               "BackSpace BackSpace BackSpace");
    e.desk.type("DESKTOP");
    // OK sits at (17, 41) in dialog units of 1.5 pixels, 50 by 14 of them.
    Desktop::Geometry at = e.desk.geometry(dialog);
    e.desk.click(at.x + 26 + 37, at.y + 62 + 10);
    ASSERT_TRUE(e.desk.windowGone(dialog));
    e.desk.key("alt+F4");
    EXPECT_EQ(e.editor.wait(20), 0);
    std::vector<std::string> titles = e.titles();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), "Zantra Korvan - DESKTOP ");
}

TEST(Desktop, the_frame_is_on_the_screen_dialogs_keep_their_size_and_their_buttons_are_drawn) {
    DesktopEditor e;
    ASSERT_TRUE(e.desk.ready());
    unsigned long dialog = e.desk.waitForWindow("^Load Patch$");
    unsigned long main = e.desk.waitForWindow("^Zantra Korvan$");
    ASSERT_TRUE(dialog && main);
    // The built-in rectangle (0, 0, 639, 479) is the frame's: its title bar starts at the screen's top.
    std::vector<int> frame = e.desk.frameExtents(main);
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_GT(frame[2], 0) << "openbox gives the window a title bar";
    Desktop::Geometry inner = e.desk.geometry(main);
    EXPECT_EQ(inner.x - frame[0], 0);
    EXPECT_EQ(inner.y - frame[2], 0);
    EXPECT_EQ(inner.width + frame[0] + frame[1], 639);
    EXPECT_EQ(inner.height + frame[2] + frame[3], 479);

    // The dialog's size hints are equal, so the window manager offers neither resizing nor maximising.
    std::string hints = e.desk.property(dialog, "WM_NORMAL_HINTS");
    Desktop::Geometry shown = e.desk.geometry(dialog);
    std::string size = std::to_string(shown.width) + " by " + std::to_string(shown.height);
    EXPECT_NE(hints.find("minimum size: " + size), std::string::npos) << hints;
    EXPECT_NE(hints.find("maximum size: " + size), std::string::npos) << hints;
    std::string actions = e.desk.property(dialog, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_EQ(actions.find("_NET_WM_ACTION_RESIZE"), std::string::npos) << actions;
    EXPECT_EQ(actions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << actions;
    // openbox allows minimising every window of the dialog type (the only other types it would draw
    // without that button are never made active), so the dialog's close button is what is held here.
    EXPECT_NE(actions.find("_NET_WM_ACTION_CLOSE"), std::string::npos) << actions;
    std::string mainActions = e.desk.property(main, "_NET_WM_ALLOWED_ACTIONS");
    for (const char* action : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE"})
        EXPECT_NE(mainActions.find(action), std::string::npos) << action << " in " << mainActions;
    // Still a dialog of the main window.
    EXPECT_NE(e.desk.property(dialog, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos);
    EXPECT_NE(e.desk.property(dialog, "WM_TRANSIENT_FOR").find("window id #"), std::string::npos);
    for (unsigned long window : {main, dialog})
        EXPECT_EQ(e.desk.property(window, "_NET_WM_WINDOW_TYPE").find("TOOLBAR"), std::string::npos);

    // OK and Cancel at (185, 21) and (185, 41), 50 by 14 dialog units: drawn, not blank boxes.
    Desktop::Picture picture = e.desk.photograph(dialog);
    ASSERT_EQ(picture.width, shown.width);
    EXPECT_TRUE(drawnButton(picture, 278, 32, 75, 21)) << "OK";
    EXPECT_TRUE(drawnButton(picture, 278, 62, 75, 21)) << "Cancel";

    e.desk.key("Return");
    ASSERT_TRUE(e.desk.windowGone(dialog));
    e.desk.key("alt+F4");
    EXPECT_EQ(e.editor.wait(20), 0);
    auto settings = korvan::readSettings(e.sandbox.windir + "/korvan.ini");
    EXPECT_EQ(settings["window/x1"], "0");
    EXPECT_EQ(settings["window/y1"], "0");
    EXPECT_EQ(settings["window/x2"], "639");
    EXPECT_EQ(settings["window/y2"], "479");
}

// The change question at Alt+F4 is a box the layer draws: a fixed-size dialog of the main window with the
// close button, active while it waits, its buttons drawn; Esc is its Cancel and keeps the editor open.
TEST(Desktop, the_change_question_is_a_drawn_box_of_the_main_window_and_esc_keeps_the_editor) {
    DesktopEditor e("openbox", "", false);
    ASSERT_TRUE(e.desk.ready());
    e2e::writeFile(e.sandbox.windir + "/korvan.ini", "[configuration]\nmidiout=201\n");  // the prompt on
    e.start();
    unsigned long main = e.loadFirstPatch();
    ASSERT_TRUE(main);
    ASSERT_TRUE(e.desk.becomesActive(main));
    e.desk.key("ctrl+n");
    unsigned long name = e.desk.waitForWindow("^Patch Name$");
    ASSERT_TRUE(name);
    e.desk.type("X");
    e.desk.key("Return");
    ASSERT_TRUE(e.desk.windowGone(name));
    e.desk.key("alt+F4");
    unsigned long box = e.desk.waitForWindow("^Zantra Korvan$");
    ASSERT_TRUE(box);
    EXPECT_TRUE(e.desk.becomesActive(box));
    EXPECT_NE(e.desk.property(box, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos);
    EXPECT_NE(e.desk.property(box, "WM_TRANSIENT_FOR").find("window id #"), std::string::npos);
    Desktop::Geometry shown = e.desk.geometry(box);
    std::string hints = e.desk.property(box, "WM_NORMAL_HINTS");
    std::string size = std::to_string(shown.width) + " by " + std::to_string(shown.height);
    EXPECT_NE(hints.find("maximum size: " + size), std::string::npos) << hints;
    std::string actions = e.desk.property(box, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_EQ(actions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << actions;
    EXPECT_NE(actions.find("_NET_WM_ACTION_CLOSE"), std::string::npos) << actions;
    // Yes, No and Cancel in a row along the bottom, drawn as the dialogs' buttons are.
    Desktop::Picture picture = e.desk.photograph(box);
    ASSERT_EQ(picture.width, shown.width);
    int buttonsTop = picture.height - 11 - 21;
    int third = picture.width / 3;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(drawnButton(picture, i * third, buttonsTop, third, 21)) << "button " << i;
    e.desk.key("Escape");
    ASSERT_TRUE(e.desk.windowGone(box));
    EXPECT_TRUE(e.editor.running()) << "Cancel keeps the editor";
    e.desk.activate(main);
    e.desk.key("alt+F4");
    unsigned long again = e.desk.waitForWindow("^Zantra Korvan$");
    ASSERT_TRUE(again);
    e.desk.key("n");
    EXPECT_EQ(e.editor.wait(20), 0);
}

}  // namespace
