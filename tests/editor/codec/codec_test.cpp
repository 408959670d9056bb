// The 14-bit value codec, the name characters, the 8-bit preset number, and setParam's way through the
// history to the edit listener.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/patchrecord.h"
#include "patch/history.h"
#include "patch/patch.h"

// What the edit listener heard, and the history's step to undo at the moment it heard it.
static std::vector<int> heard;
static std::vector<int> undoableWhenHeard;
static void hear(int what) {
    heard.push_back(what);
    undoableWhenHeard.push_back(undoableStep());
}

namespace {

struct Record {
    unsigned char bytes[PATCH_SIZE] = {};
};

// The editor's two patches point at these while a test runs.
Record working, reference;

TEST(Codec, getParam_reads_two_seven_bit_bytes_as_a_signed_fourteen_bit_value) {
    struct Case {
        unsigned char low, high;
        short value;
    } cases[] = {
        {0x7F, 0x7F, -1}, {0x00, 0x40, -8192}, {0x7F, 0x3F, 8191}, {0x00, 0x00, 0},
        {0x01, 0x00, 1},  {0x00, 0x01, 128},   {0x7F, 0x00, 127},  {0x00, 0x0A, 1280},
    };
    for (const Case& c : cases) {
        Record r;
        r.bytes[61] = c.low;
        r.bytes[62] = c.high;
        EXPECT_EQ(getParam(r.bytes, 61), c.value) << int(c.low) << " " << int(c.high);
    }
}

TEST(Codec, setParam_writes_the_low_and_next_seven_bits_as_one_edit) {
    struct Case {
        short value;
        unsigned char low, high;
        short readBack;
    } cases[] = {
        {-1, 0x7F, 0x7F, -1},   {8192, 0x00, 0x40, -8192}, {8191, 0x7F, 0x3F, 8191}, {-8192, 0x00, 0x40, -8192},
        {0, 0x00, 0x00, 0},     {127, 0x7F, 0x00, 127},    {128, 0x00, 0x01, 128},   {-36, 0x5C, 0x7F, -36},
    };
    working = Record();
    workingPatch = working.bytes;
    setEditListener(hear);
    for (const Case& c : cases) {
        heard.clear();
        setParam(PARAM_OFFSET(127), c.value);
        EXPECT_EQ(working.bytes[261], c.low) << c.value;
        EXPECT_EQ(working.bytes[262], c.high) << c.value;
        EXPECT_EQ(getParam(working.bytes, 261), c.readBack) << c.value;
        EXPECT_EQ(heard, std::vector<int>{PARAM_OFFSET(127)}) << c.value;
    }
    setEditListener(nullptr);
}

// The step is in the history before the listener hears of the edit, so the Edit menu it updates names
// the edit; an edit that leaves the patch as it was adds no step but is still heard (it is sent).
TEST(Codec, an_edit_is_recorded_in_the_history_before_the_listener_hears_of_it) {
    working = Record();
    working.bytes[0] = 0xF0;
    workingPatch = working.bytes;
    ASSERT_EQ(allocateHistory(), 0);
    startHistory();
    setEditListener(hear);
    heard.clear();
    undoableWhenHeard.clear();
    setParam(PARAM_OFFSET(3), 65);
    setParam(PARAM_OFFSET(40), 2);
    setParam(PARAM_OFFSET(40), 2);
    working.bytes[PARAM_OFFSET(0)] = 'Z';
    patchEdited(STEP_RENAME);
    EXPECT_EQ(heard, (std::vector<int>{PARAM_OFFSET(3), PARAM_OFFSET(40), PARAM_OFFSET(40), STEP_RENAME}));
    EXPECT_EQ(undoableWhenHeard, (std::vector<int>{PARAM_OFFSET(3), PARAM_OFFSET(40), PARAM_OFFSET(40), STEP_RENAME}));
    std::vector<int> undone;
    while (undoableStep() >= 0) {
        undone.push_back(undoableStep());
        undoStep();
    }
    EXPECT_EQ(undone, (std::vector<int>{STEP_RENAME, PARAM_OFFSET(40), PARAM_OFFSET(3)}));
    EXPECT_EQ(working.bytes[PARAM_OFFSET(3)], 0);
    setEditListener(nullptr);
    freeHistory();
}

TEST(Codec, setParam_changes_only_its_two_bytes_and_never_byte_263) {
    working = Record();
    for (int i = 0; i < PATCH_SIZE; ++i) working.bytes[i] = (unsigned char)(i * 7 & 0x7F);
    working.bytes[263] = 0x55;
    Record before = working;
    workingPatch = working.bytes;
    for (int p = 0; p < 128; ++p) {
        Record untouched = working;
        setParam(PARAM_OFFSET(p), -1);
        for (int i = 0; i < PATCH_SIZE; ++i) {
            if (i == PARAM_OFFSET(p) || i == PARAM_OFFSET(p) + 1) continue;
            EXPECT_EQ(working.bytes[i], untouched.bytes[i]) << "parameter " << p << " changed byte " << i;
        }
    }
    EXPECT_EQ(working.bytes[263], 0x55);
    EXPECT_EQ(memcmp(working.bytes, before.bytes, 7), 0);
    EXPECT_EQ(working.bytes[264], before.bytes[264]);
}

TEST(Codec, name_characters_read_back_from_both_stored_forms) {
    struct Case {
        unsigned char low, high, character;
    } cases[] = {{0x69, 0x7F, 0xE9}, {0x69, 0x01, 0xE9}, {0x41, 0x00, 'A'}, {0x00, 0x7F, 0x80}, {0x7F, 0x7F, 0xFF}};
    for (const Case& c : cases) {
        Record r;
        r.bytes[PARAM_OFFSET(3)] = c.low;
        r.bytes[PARAM_OFFSET(3) + 1] = c.high;
        EXPECT_EQ(getNameChar(r.bytes, 3), c.character) << int(c.low) << " " << int(c.high);
    }
}

TEST(Codec, the_editor_keeps_preset_numbers_modulo_256) {
    struct Case {
        unsigned char low, high, preset;
    } cases[] = {{127, 0, 127}, {0, 1, 128}, {63, 1, 191}, {0, 2, 0}, {5, 2, 5}, {127, 127, 255}};
    for (const Case& c : cases) {
        Record r;
        r.bytes[5] = c.low;
        r.bytes[6] = c.high;
        EXPECT_EQ(getPresetByte(r.bytes), c.preset);
    }
}

TEST(Codec, framing_check_looks_at_bytes_0_to_4_and_264_only) {
    Record r;
    const unsigned char head[5] = {0xF0, 0x18, 0x04, 0x00, 0x01};
    memcpy(r.bytes, head, 5);
    r.bytes[264] = 0xF7;
    r.bytes[100] = 0xFF;  // a data byte above 0x7F is not examined
    EXPECT_TRUE(isFramedPatch(r.bytes));
    for (int offset : {0, 1, 2, 3, 4, 264}) {
        Record broken = r;
        broken.bytes[offset] ^= 1;
        EXPECT_FALSE(isFramedPatch(broken.bytes)) << offset;
    }
}

}  // namespace
