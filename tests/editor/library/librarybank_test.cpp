// The banks of the bank window in process: moves, swaps and removals that keep each preset number in
// its slot and the loaded slot with its sound, the next free number, what counts as the same sound, and
// the bound of the window's history.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/library.h"

namespace {

// Slot k of a bank of `count`: sound letter 'A' + k in the byte after the name, preset number 10 + k.
void fill(int bank, int count) {
    LibraryBank& b = libraryBank[bank];
    memset(&b, 0, sizeof b);
    lstrcpy(b.path, "/nowhere/bank.cbk");
    b.count = (short)count;
    for (int k = 0; k < count; ++k) {
        unsigned char* r = b.records[k];
        const unsigned char head[5] = {0xF0, 0x18, 0x04, 0x00, 0x01};
        memcpy(r, head, sizeof head);
        r[5] = (unsigned char)(10 + k);
        r[7] = (unsigned char)('a' + k);  // the name's first character
        r[31] = (unsigned char)('A' + bank * 8 + k);
        r[PATCH_SIZE - 1] = 0xF7;
    }
    takeFileCopy(bank);
}

// Each slot as its sound letter and preset number: "B10 A11 C12".
std::string layout(int bank) {
    std::string out;
    for (int k = 0; k < libraryBank[bank].count; ++k) {
        const unsigned char* r = libraryBank[bank].records[k];
        if (!out.empty()) out += ' ';
        out += (char)r[31];
        out += std::to_string(r[5] + (r[6] << 7));
    }
    return out;
}

TEST(LibraryBank, a_move_shifts_the_sounds_between_and_leaves_every_number_in_its_slot) {
    struct Case {
        int from, to;
        const char* layout;
        short loaded;  // where the sound of slot 1 is afterwards
    } cases[] = {
        {0, 3, "B10 C11 D12 A13 E14", 0},
        {3, 0, "D10 A11 B12 C13 E14", 2},
        {1, 2, "A10 C11 B12 D13 E14", 2},
        {4, 1, "A10 E11 B12 C13 D14", 2},
        {1, 1, "A10 B11 C12 D13 E14", 1},  // refused
        {0, 5, "A10 B11 C12 D13 E14", 1},  // refused
    };
    for (const Case& c : cases) {
        fill(OPEN_BANK, 5);
        loadedSlot = 1;
        moveSound(OPEN_BANK, c.from, c.to);
        EXPECT_EQ(layout(OPEN_BANK), c.layout) << c.from << " to " << c.to;
        EXPECT_EQ(loadedSlot, c.loaded) << c.from << " to " << c.to;
    }
}

TEST(LibraryBank, a_swap_between_banks_and_a_removal_keep_the_numbers_and_lose_track_of_a_sound_that_left) {
    fill(OPEN_BANK, 3);
    fill(OTHER_BANK, 2);
    loadedSlot = 2;
    ASSERT_EQ(swapSounds(OPEN_BANK, 2, OTHER_BANK, 0), 0);
    EXPECT_EQ(layout(OPEN_BANK), "A10 B11 I12");
    EXPECT_EQ(layout(OTHER_BANK), "C10 J11");
    EXPECT_EQ(loadedSlot, NO_SLOT);
    loadedSlot = 2;
    ASSERT_EQ(removeSound(OPEN_BANK, 0), 0);
    EXPECT_EQ(layout(OPEN_BANK), "B10 I11");
    EXPECT_EQ(loadedSlot, 1);
    ASSERT_EQ(removeSound(OPEN_BANK, 1), 0);
    EXPECT_EQ(loadedSlot, NO_SLOT);
    EXPECT_EQ(removeSound(OPEN_BANK, 0), -1) << "a bank keeps one record at least";
    EXPECT_TRUE(bankIsChanged(OPEN_BANK));
}

TEST(LibraryBank, the_next_free_number_is_the_lowest_that_no_record_has_in_the_saves_eight_bits) {
    fill(OPEN_BANK, 3);  // 10, 11, 12
    EXPECT_EQ(nextFreePreset(OPEN_BANK), 0);
    libraryBank[OPEN_BANK].records[0][5] = 0;
    libraryBank[OPEN_BANK].records[1][5] = 1;
    // 258 is 2 in the eight bits Save Patch compares: taking 2 would make two records one.
    libraryBank[OPEN_BANK].records[2][5] = 2;
    libraryBank[OPEN_BANK].records[2][6] = 2;
    EXPECT_EQ(nextFreePreset(OPEN_BANK), 3);
    unsigned char record[PATCH_SIZE];
    memcpy(record, libraryBank[OPEN_BANK].records[0], PATCH_SIZE);
    ASSERT_EQ(appendSound(OPEN_BANK, record), 0);
    EXPECT_EQ(libraryBank[OPEN_BANK].records[3][5], 3);
    fill(OPEN_BANK, MAX_PATCHES);
    EXPECT_EQ(appendSound(OPEN_BANK, record), -1);
    EXPECT_EQ(libraryBank[OPEN_BANK].count, MAX_PATCHES);
}

TEST(LibraryBank, the_same_sound_is_every_byte_but_the_name_and_the_preset_number) {
    fill(OPEN_BANK, 2);
    unsigned char a[PATCH_SIZE], b[PATCH_SIZE];
    memcpy(a, libraryBank[OPEN_BANK].records[0], PATCH_SIZE);
    memcpy(b, a, PATCH_SIZE);
    for (int offset : {5, 6, 7, 18, 30}) b[offset] ^= 0x11;
    EXPECT_TRUE(soundsEqual(a, b));
    for (int offset : {4, 31, 263}) {
        memcpy(b, a, PATCH_SIZE);
        b[offset] ^= 0x01;
        EXPECT_FALSE(soundsEqual(a, b)) << offset;
    }
}

TEST(LibraryBank, the_history_keeps_the_last_changes_up_to_its_bound) {
    fill(OPEN_BANK, 4);
    fill(OTHER_BANK, 1);
    ASSERT_EQ(allocateLibraryHistory(), 0);
    for (int i = 0; i < LIBRARY_STEPS + 5; ++i) {
        recordLibraryStep();
        moveSound(OPEN_BANK, 0, 3);
    }
    int undone = 0;
    while (undoLibraryStep() == 0) ++undone;
    EXPECT_EQ(undone, LIBRARY_STEPS);
    // 37 rotations of four, 32 taken back: five are left, one rotation from the start.
    EXPECT_EQ(layout(OPEN_BANK), "B10 C11 D12 A13");
    freeLibraryHistory();
    EXPECT_EQ(undoLibraryStep(), -1);
}

}  // namespace
