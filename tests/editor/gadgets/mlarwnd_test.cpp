// The Joystick gadget: pitch bend and controllers 1 and 2 from the stick, their order and arithmetic.
#include <gtest/gtest.h>

#include "gadget_support.h"

namespace {

// What the release sends: both controllers to 0, the bend to its centre, then the note-off.
const std::string releaseBytes = " B1 01 00 B1 02 00 E1 00 40 81 3C 00";

TEST(Joystick, the_stick_sends_bend_and_controllers_clamped_to_the_gadget_and_rests_on_release) {
    struct Case {
        const char* steps;
        std::string bytes;
    } cases[] = {
        {"press korvanmlar 25 25\nrelease korvanmlar 25 25", "91 3C 7F E1 00 40 B1 01 00 B1 02 00" + releaseBytes},
        // The top left corner and beyond: bend 0, controller 1 at 127.
        {"press korvanmlar 25 25\nmove korvanmlar -30 -30\nrelease korvanmlar -30 -30",
         "91 3C 7F E1 00 40 B1 01 00 B1 02 00 E1 00 00 B1 01 7F B1 02 00" + releaseBytes},
        // The bottom right corner and beyond: bend 16383, controller 2 at 121.
        {"press korvanmlar 25 25\nmove korvanmlar 90 90\nrelease korvanmlar 90 90",
         "91 3C 7F E1 00 40 B1 01 00 B1 02 00 E1 7F 7F B1 02 79 B1 01 00" + releaseBytes},
        // Just below the centre: controller 2 at 0 first; 24 and 26 bend just below and above 8192.
        {"press korvanmlar 24 26\nrelease korvanmlar 24 26", "91 3C 7F E1 37 3D B1 02 00 B1 01 00" + releaseBytes},
        {"press korvanmlar 26 24\nrelease korvanmlar 26 24", "91 3C 7F E1 47 42 B1 01 05 B1 02 00" + releaseBytes},
        // A release outside the gadget still arrives: the mouse is captured.
        {"press korvanmlar 25 25\nrelease main 500 300", "91 3C 7F E1 00 40 B1 01 00 B1 02 00" + releaseBytes},
        // Moves without the button held send nothing.
        {"move korvanmlar 10 10", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(gadgets::play(c.steps).bytes, c.bytes) << c.steps;
}

TEST(Joystick, presets_from_128_send_on_channel_10) {
    EXPECT_EQ(gadgets::play("press korvanmlar 25 25\nrelease korvanmlar 25 25", 130).bytes,
              "99 3C 7F E9 00 40 B9 01 00 B9 02 00 B9 01 00 B9 02 00 E9 00 40 89 3C 00");
}

TEST(Joystick, the_caption_drags_the_gadget_while_moveable_and_grabs_the_stick_otherwise) {
    EXPECT_EQ(gadgets::play("press korvanmlar 25 45\nrelease korvanmlar 25 45").bytes, "");
    EXPECT_EQ(gadgets::play("command 5\npress korvanmlar 25 45\nrelease korvanmlar 25 45").bytes,
              "91 3C 7F E1 00 40 B1 02 60 B1 01 00" + releaseBytes);
}

TEST(Joystick, a_stick_held_when_a_dialog_opens_goes_back_to_rest_and_its_note_stops) {
    EXPECT_EQ(gadgets::play("press korvanmlar 25 25\nkey Ctrl+N\nmove korvanmlar 0 0\nrelease main 500 300").bytes,
              "91 3C 7F E1 00 40 B1 01 00 B1 02 00" + releaseBytes);
}

TEST(Joystick, paints_the_stick_while_held_and_a_dot_at_the_centre_otherwise) {
    const QRgb black = 0x000000, face = 0xC0C0C0;
    gadgets::Played held = gadgets::play("press korvanmlar 25 25\nmove korvanmlar 45 45", 5, {}, {"korvanmlar"});
    ASSERT_FALSE(held.snapshots.at(0).isNull());
    EXPECT_EQ(held.snapshots[0].pixel(35, 35) & 0xFFFFFF, black);  // on the stick
    EXPECT_EQ(held.snapshots[0].pixel(36, 34) & 0xFFFFFF, black);  // 3 pixels wide
    gadgets::Played released = gadgets::play("click korvanmlar 45 45", 5, {}, {"korvanmlar"});
    ASSERT_FALSE(released.snapshots.at(0).isNull());
    EXPECT_EQ(released.snapshots[0].pixel(25, 25) & 0xFFFFFF, black);
    EXPECT_EQ(released.snapshots[0].pixel(35, 35) & 0xFFFFFF, face);
}

}  // namespace
