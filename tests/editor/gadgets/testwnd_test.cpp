// The Staff gadget: the natural under the row, Ctrl for the semitone, the range menu, the capture.
#include <gtest/gtest.h>

#include "gadget_support.h"

namespace {

TEST(Staff, a_press_plays_the_natural_of_its_row_and_ctrl_the_semitone_above) {
    struct Case {
        const char* steps;
        const char* bytes;
    } cases[] = {
        {"click korvanTest 30 48", "91 3C 7F 81 3C 00"},  // the ledger C below the staff, base 60
        {"click korvanTest 30 40", "91 40 7F 81 40 00"},  // E on the bottom line
        {"click korvanTest 30 8", "91 4D 7F 81 4D 00"},   // F on the top line
        {"click korvanTest 30 0", "91 4F 7F 81 4F 00"},   // G above it
        {"click korvanTest 30 24 ctrl", "91 48 7F 81 48 00"},  // B and a semitone: C
        {"rclick korvanTest 30 30\nmenu 409\nclick korvanTest 30 3", "91 7F 7F 81 7F 00"},
        {"rclick korvanTest 30 30\nmenu 409\nclick korvanTest 30 3 ctrl", "91 7F 7F 81 7F 00"},  // not beyond 127
        {"rclick korvanTest 30 30\nmenu 400\nclick korvanTest 30 49", "91 00 7F 81 00 00"},
    };
    for (const Case& c : cases) EXPECT_EQ(gadgets::play(c.steps).bytes, c.bytes) << c.steps;
}

TEST(Staff, the_note_stops_at_a_release_outside_the_gadget_and_a_right_press_while_held_opens_no_menu) {
    EXPECT_EQ(gadgets::play("press korvanTest 30 48\nrelease main 500 300").bytes, "91 3C 7F 81 3C 00");
    gadgets::Played held = gadgets::play("press korvanTest 30 48\nrclick korvanTest 30 40\nrelease korvanTest 30 40");
    EXPECT_EQ(held.bytes, "91 3C 7F 81 3C 00");
    EXPECT_TRUE(held.run.linesOf("script").empty());  // no pop-up menu went without its answer
}

TEST(Staff, a_note_held_when_a_dialog_opens_stops_there) {
    // Ctrl+N opens the Patch Name dialog while the button is still down.
    gadgets::Played dialog = gadgets::play("press korvanTest 30 48\nkey Ctrl+N\nrelease main 500 300");
    EXPECT_EQ(dialog.bytes, "91 3C 7F 81 3C 00");
}

}  // namespace
