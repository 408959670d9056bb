// The Keyboard gadget: the note under each client point, the release, the panic of the right press, and
// the pictures of its buttons (the panel lamps, the pressed mixer button).
#include <gtest/gtest.h>

#include "gadget_support.h"

namespace {

// Runs the editor on a one-patch bank through the steps; each step "shot" is a snapshot of the Keyboard.
// Gives the snapshots in order.
std::vector<QImage> keyboardShots(const std::vector<std::string>& steps) {
    korvan::Editor editor;
    std::string bank = editor.bank("one.cbk", {"--count", "1"});
    std::string script = std::string(korvan::chooseOutput) + "\n";
    std::vector<std::string> paths;
    for (const std::string& step : steps) {
        if (step != "shot") {
            script += step + "\n";
            continue;
        }
        paths.push_back(editor.sandbox.path("shot" + std::to_string(paths.size()) + ".png"));
        script += "snapshot korvanKeyb " + paths.back() + "\n";
    }
    e2e::Run run = editor.run(script, {bank});
    EXPECT_EQ(run.exitCode, 0);
    std::vector<QImage> shots;
    for (const std::string& path : paths) {
        shots.emplace_back(QString::fromStdString(path));
        EXPECT_FALSE(shots.back().isNull()) << path;
    }
    return shots;
}

// The colour at a point of a snapshot, as 0xRRGGBB; 0 where the snapshot is missing.
unsigned colourAt(const std::vector<QImage>& shots, size_t shot, int x, int y) {
    if (shot >= shots.size() || shots[shot].isNull()) return 0;
    return shots[shot].pixel(x, y) & 0xFFFFFF;
}

// The panel buttons' lamps, at the top left of their caps: Links and Ranges, Sampled Sources, Modulation Sources.
constexpr int linksLampX = 304 + 4, sampledLampX = 326 + 4, modulationLampX = 348 + 4, lampY = 6 + 3;
constexpr unsigned lit = 0xFF0000, dark = 0x800000;

TEST(Keyboard, a_press_plays_the_key_under_the_point_and_the_release_stops_it) {
    struct Case {
        const char* steps;
        const char* bytes;
    } cases[] = {
        {"click korvanKeyb 100 30", "91 1C 7F 81 1C 00"},  // E of octave 2, upper zone
        {"click korvanKeyb 100 50", "91 1C 7F 81 1C 00"},  // the same key in the lower zone
        {"click korvanKeyb 7 30", "91 01 7F 81 01 00"},    // the first black key
        {"click korvanKeyb 0 30", "91 00 7F 81 00 00"},    // left of the first key
        {"click korvanKeyb 451 50", "91 7F 7F 81 7F 00"},  // the last white key
        {"click korvanKeyb 450 30", "91 7F 7F 81 7F 00"},
        {"click korvanKeyb 452 30", "91 7F 7F 81 7F 00"},  // beyond G 10: held to 127
        // Right of the last key in the lower zone: no note, and the release stops the note before (60).
        {"click korvanKeyb 452 50", "81 3C 00"},
        {"click korvanKeyb 100 30\nclick korvanKeyb 452 50", "91 1C 7F 81 1C 00 81 1C 00"},
        // Row 25, above the keys, plays the current note again.
        {"click korvanKeyb 100 30\nclick korvanKeyb 200 25", "91 1C 7F 81 1C 00 91 1C 7F 81 1C 00"},
        // A release outside the gadget reaches another window: no note-off.
        {"press korvanKeyb 100 30\nrelease main 600 400", "91 1C 7F"},
    };
    for (const Case& c : cases) EXPECT_EQ(gadgets::play(c.steps).bytes, c.bytes) << c.steps;
}

TEST(Keyboard, a_right_press_sends_all_notes_off_and_reset_controllers_on_the_destination_channel) {
    EXPECT_EQ(gadgets::play("rclick korvanKeyb 100 30", 5).bytes, "B1 7B 00 B1 79 00");
    EXPECT_EQ(gadgets::play("rclick korvanKeyb 100 30", 130).bytes, "B9 7B 00 B9 79 00");
    EXPECT_EQ(gadgets::play("click korvanKeyb 100 30", 130).bytes, "99 1C 7F 89 1C 00");
}

TEST(Keyboard, the_button_strip_drags_the_gadget_or_takes_no_press_but_its_buttons_still_work) {
    // The strip between the buttons plays nothing in either state of Test Gadgets Moveable.
    EXPECT_EQ(gadgets::play("click korvanKeyb 100 20").bytes, "");
    EXPECT_EQ(gadgets::play("command 5\nclick korvanKeyb 100 20").bytes, "");
    // The name button at (280, 6) opens the Patch Name dialog in both states.
    for (const char* option : {"", "command 5\n"}) {
        gadgets::Played played = gadgets::play(std::string(option) + "click korvanKeyb 290 14");
        EXPECT_TRUE(played.run.has("dialog\tPatch Name")) << option;
    }
}

TEST(Keyboard, the_panel_buttons_show_dark_lamps_while_their_panels_are_closed) {
    gadgets::Played played = gadgets::play("", 5, {}, {"korvanKeyb"});
    const QImage& face = played.snapshots.at(0);
    ASSERT_FALSE(face.isNull());
    for (int x : {304, 326, 348, 370, 392, 414}) EXPECT_EQ(face.pixel(x + 4, 6 + 3) & 0xFFFFFF, 0x800000u) << x;
    EXPECT_EQ(face.pixel(284, 9) & 0xFFFFFF, 0x800000u);  // the name button released
}

TEST(Keyboard, a_panel_buttons_lamp_is_lit_while_its_panel_is_open) {
    std::vector<QImage> shots =
        keyboardShots({"click korvanKeyb 336 14", "shot", "sysclose \"Sampled Sources\"", "shot"});
    EXPECT_EQ(colourAt(shots, 0, sampledLampX, lampY), lit);
    EXPECT_EQ(colourAt(shots, 0, modulationLampX, lampY), dark);
    EXPECT_EQ(colourAt(shots, 0, linksLampX, lampY), dark);
    EXPECT_EQ(colourAt(shots, 1, sampledLampX, lampY), dark);
}

TEST(Keyboard, a_pressed_button_shows_its_pressed_picture_until_the_release) {
    // The mixer button's first fader stands high when released and lower, with the others, when pressed.
    // Each release is away from the button, so that it chooses nothing.
    std::vector<QImage> shots = keyboardShots({"press korvanKeyb 155 14", "shot", "release main 600 400", "shot",
                                               "press korvanKeyb 336 14", "shot", "release main 600 400"});
    const int faderX = 145 + 3, faderTop = 6 + 3, faderLow = 6 + 7;
    EXPECT_EQ(colourAt(shots, 0, faderX, faderTop), 0x000000u);
    EXPECT_EQ(colourAt(shots, 0, faderX, faderLow), 0xFFFFFFu);
    EXPECT_EQ(colourAt(shots, 1, faderX, faderTop), 0xFFFFFFu);
    // A panel button draws no pressed picture: its lamp stays as it is.
    EXPECT_EQ(colourAt(shots, 2, sampledLampX, lampY), dark);
}

}  // namespace
