// Note names: middle C, the octave boundaries and the ends of the range.
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "patch/catalogue.h"

// Turns the text that formatNoteName writes into a caller's buffer of NOTE_NAME_SIZE into a
// string, so the tests can compare it by value and collect it in a set.
static std::string noteName(int note) {
    char text[NOTE_NAME_SIZE];
    formatNoteName(text, note);
    return text;
}

// The octave is note / 12 and the pitch class note % 12: 61 gives 5 and 1, C# 5.
TEST(NoteName, reads_pitch_class_and_octave_with_middle_c_named) {
    static const struct {
        int note;
        const char* text;
    } cases[] = {
        {0, "C 0"}, {1, "C# 0"}, {11, "B 0"}, {12, "C 1"}, {59, "B 4"}, {60, "C (mid)"}, {61, "C# 5"},
        {72, "C 6"}, {120, "C 10"}, {127, "G 10"},
    };
    for (const auto& c : cases) EXPECT_EQ(noteName(c.note), c.text) << "note " << c.note;
}

TEST(NoteName, every_note_of_the_list_has_its_own_text) {
    std::set<std::string> texts;
    for (int note = 0; note < NOTE_LIST_COUNT; ++note) texts.insert(noteName(note));
    // A set drops duplicates, so equal sizes mean no two notes share a text.
    EXPECT_EQ((int)texts.size(), NOTE_LIST_COUNT);
    EXPECT_EQ(texts.count("C 5"), 0u);  // note 60 is only "C (mid)"
}

TEST(NoteName, a_value_outside_the_notes_is_shown_as_stored) {
    EXPECT_EQ(noteName(-1), "-1");
    EXPECT_EQ(noteName(128), "128");
    EXPECT_EQ(noteName(-8192), "-8192");
}
