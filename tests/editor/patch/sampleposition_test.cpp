// The sample parameter: positions read from the two bytes, and a choice written as exactly those bytes in one edit.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "patch/catalogue.h"
#include "patch/patch.h"

// The working patch as the edit listener heard of it, once an edit was written: what the editor sends.
static std::vector<std::vector<unsigned char>> sent;
// Appends a copy of the whole patch at each call, so the size of sent counts the edits, and later
// writes to the patch do not alter what was recorded.
static void hear(int) { sent.emplace_back(workingPatch, workingPatch + PATCH_SIZE); }

// A byte pair and the list position it stands for: the low seven bits of low, plus 128 when high
// is 11. So 90 with 11 gives 218, and 0x85 with 11 gives 5 + 128 = 133.
struct SampleBytes {
    int low;
    int high;
    int position;
};

// The bank byte 11 adds 128; 10 and any other byte leave the low seven bits alone.
static const SampleBytes readCases[] = {
    {0, 10, 0},   {1, 10, 1},    {127, 10, 127}, {0, 11, 128},  {90, 11, 218}, {127, 11, 255},
    {5, 0, 5},    {0, 0, 0},     {33, 12, 33},   {0x7F, 0x7F, 127},
    {0x85, 11, 133}, {0xFF, 11, 255},  // a low byte with bit 7 set still gives a list position
};

TEST(SamplePosition, reads_low_byte_plus_128_for_bank_11_in_both_sources) {
    for (int offset : {SOURCE_SAMPLE_OFFSET, SOURCE_SAMPLE_OFFSET + SOURCE_2})
        for (const SampleBytes& c : readCases) {
            unsigned char record[PATCH_SIZE] = {};
            record[offset] = (unsigned char)c.low;
            record[offset + 1] = (unsigned char)c.high;
            EXPECT_EQ(getSamplePosition(record, offset), c.position) << c.low << "/" << c.high << " at " << offset;
        }
}

// Position 0 is the empty choice and position p shows SampleNameTable row p - 1, so 218 reads row
// 217, Hi Hats. Positions beyond either end also read as none.
TEST(SamplePosition, list_texts_are_none_then_the_sample_names) {
    static const struct {
        int position;
        const char* text;
    } cases[] = {
        {0, "[ none ]"}, {1, "Piano"}, {5, "Up Tite Piano"}, {213, "[213]"}, {218, "Hi Hats"},
        {255, "Boomer Sec"}, {-1, "[ none ]"}, {256, "[ none ]"},
    };
    for (const auto& c : cases) EXPECT_STREQ(sampleListText(c.position), c.text) << c.position;
}

// Points workingPatch at a patch owned by the fixture and registers hear, so setSamplePosition can
// be judged both by the bytes it leaves and by the edits it reports.
class SampleChoice : public ::testing::Test {
protected:
    unsigned char patch[PATCH_SIZE];
    unsigned char before[PATCH_SIZE];

    void SetUp() override {
        // Neighbouring bytes differ and stay within seven bits, so a write to a wrong place shows
        // up against before.
        for (int i = 0; i < PATCH_SIZE; ++i) patch[i] = (unsigned char)(i * 7 & 0x7F);
        memcpy(before, patch, PATCH_SIZE);
        workingPatch = patch;
        sent.clear();
        setEditListener(hear);
    }
    // Detaches hear, so edits made after the test are no longer recorded.
    void TearDown() override { setEditListener(nullptr); }
};

TEST_F(SampleChoice, writes_only_the_two_sample_bytes_as_one_edit) {
    static const SampleBytes writeCases[] = {
        {0, 10, 0}, {5, 10, 5}, {127, 10, 127}, {0, 11, 128}, {85, 11, 213}, {90, 11, 218}, {127, 11, 255},
    };
    for (int offset : {SOURCE_SAMPLE_OFFSET, SOURCE_SAMPLE_OFFSET + SOURCE_2})
        for (const SampleBytes& c : writeCases) {
            // Runs again for each case to restore the pattern and empty sent; otherwise the count
            // of one edit would fail from the second case on.
            SetUp();
            ASSERT_EQ(setSamplePosition(offset, c.position), 0);
            unsigned char expected[PATCH_SIZE];
            memcpy(expected, before, PATCH_SIZE);
            expected[offset] = (unsigned char)c.low;
            expected[offset + 1] = (unsigned char)c.high;
            // Compares the whole patch, which also catches a write outside the two bytes.
            EXPECT_EQ(memcmp(patch, expected, PATCH_SIZE), 0) << "position " << c.position << " at " << offset;
            ASSERT_EQ(sent.size(), 1u) << "position " << c.position;
            EXPECT_EQ(memcmp(sent[0].data(), expected, PATCH_SIZE), 0) << "sent before the bytes were written";
            // The parameter value is high * 128 + low: position 218 is stored as 11 * 128 + 90 =
            // 1498, or 1280 + 218.
            EXPECT_EQ(getParam(patch, offset), 1280 + c.position);
            EXPECT_EQ(getSamplePosition(patch, offset), c.position);
        }
}

// Reading accepts 5 with bank byte 0 as position 5, but writing that position back normalises the
// bank byte to 10, so the record changes although the chosen sample does not.
TEST_F(SampleChoice, a_sample_read_from_another_bank_byte_is_stored_back_with_bank_10) {
    patch[SOURCE_SAMPLE_OFFSET] = 5;
    patch[SOURCE_SAMPLE_OFFSET + 1] = 0;
    int position = getSamplePosition(patch, SOURCE_SAMPLE_OFFSET);
    EXPECT_STREQ(sampleListText(position), "Up Tite Piano");
    setSamplePosition(SOURCE_SAMPLE_OFFSET, position);
    EXPECT_EQ(patch[SOURCE_SAMPLE_OFFSET], 5);
    EXPECT_EQ(patch[SOURCE_SAMPLE_OFFSET + 1], 10);
}

// Rejection is reported as -1 before anything is touched, so the cases can share one patch without
// a new SetUp.
TEST_F(SampleChoice, a_position_outside_the_list_writes_and_sends_nothing) {
    for (int position : {-1, 256, 300}) {
        EXPECT_EQ(setSamplePosition(SOURCE_SAMPLE_OFFSET, position), -1) << position;
        EXPECT_EQ(memcmp(patch, before, PATCH_SIZE), 0) << position;
        EXPECT_TRUE(sent.empty()) << position;
    }
}
