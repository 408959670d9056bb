// The Velocity and Aftertouch gadget: the key velocity by the left button, channel pressure by the right.
#include <gtest/gtest.h>

#include "gadget_support.h"

namespace {

TEST(Velocity, the_left_button_sets_the_velocity_of_its_note_and_of_later_notes) {
    struct Case {
        const char* steps;
        const char* bytes;
    } cases[] = {
        // Dragging past the bar sets 127 and sends nothing; the release stops the note.
        {"press korvanhvat 40 3\nmove korvanhvat 200 3\nrelease korvanhvat 200 3", "91 3C 28 81 3C 00"},
        {"click korvanhvat 0 3", "91 3C 00 81 3C 00"},
        {"press korvanhvat 40 3\nmove korvanhvat -20 3\nrelease korvanhvat -20 3\nclick korvanKeyb 100 30",
         "91 3C 28 81 3C 00 91 1C 00 81 1C 00"},
        // The Keyboard plays at the velocity chosen last.
        {"click korvanhvat 40 3\nclick korvanKeyb 100 30", "91 3C 28 81 3C 00 91 1C 28 81 1C 00"},
        {"press korvanhvat 40 3\nmove korvanhvat 90 3\nrelease korvanhvat 90 3\nclick korvanKeyb 100 30",
         "91 3C 28 81 3C 00 91 1C 5A 81 1C 00"},
        // The caption under the bar takes no press unless it drags the gadget.
        {"click korvanhvat 40 15", ""},
        {"command 5\nclick korvanhvat 40 15", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(gadgets::play(c.steps).bytes, c.bytes) << c.steps;
}

TEST(Velocity, the_right_button_plays_the_note_and_sends_pressure_from_the_left_end_of_the_bar) {
    struct Case {
        const char* steps;
        int preset;
        const char* bytes;
    } cases[] = {
        {"rpress korvanhvat 90 3\nmove korvanhvat 64 3\nrrelease korvanhvat 64 3", 5, "91 3C 7F D1 40 81 3C 00"},
        {"rpress korvanhvat 90 3\nmove korvanhvat 300 3\nrrelease korvanhvat 300 3", 130, "99 3C 7F D9 7F 89 3C 00"},
        // One mode at a time: the other button does nothing while one is held.
        {"press korvanhvat 40 3\nrpress korvanhvat 90 3\nrrelease korvanhvat 90 3\nrelease korvanhvat 40 3", 5,
         "91 3C 28 81 3C 00"},
        {"rpress korvanhvat 90 3\nclick korvanhvat 40 3\nrrelease korvanhvat 40 3", 5, "91 3C 7F 81 3C 00"},
    };
    for (const Case& c : cases) EXPECT_EQ(gadgets::play(c.steps, c.preset).bytes, c.bytes) << c.steps;
}

TEST(Velocity, the_bar_shows_the_key_velocity_and_over_it_the_pressure) {
    const QRgb cyan = 0x008080, blue = 0x000080, face = 0xC0C0C0;
    struct Case {
        const char* steps;
        std::vector<std::pair<int, QRgb>> bar;  // columns of row 5 and their colours
    } cases[] = {
        {"", {{10, cyan}, {120, cyan}}},  // 127 at the start
        {"click korvanhvat 40 3", {{10, cyan}, {38, cyan}, {50, face}}},
        {"rpress korvanhvat 90 3\nmove korvanhvat 64 3", {{10, blue}, {60, blue}, {90, cyan}}},
    };
    for (const Case& c : cases) {
        gadgets::Played played = gadgets::play(c.steps, 5, {}, {"korvanhvat"});
        ASSERT_FALSE(played.snapshots.at(0).isNull()) << c.steps;
        for (auto [x, colour] : c.bar) EXPECT_EQ(played.snapshots[0].pixel(x, 5) & 0xFFFFFF, colour) << c.steps << " " << x;
    }
}

}  // namespace
