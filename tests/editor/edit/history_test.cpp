// The edit history in process: its bound drops the oldest step, an unchanged patch adds none, and the
// steps' names come from the catalogue.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "patch/history.h"
#include "patch/patch.h"

namespace {

// The working patch with a counter in parameter 0's two bytes.
void writeCounter(int counter) {
    // The counter is split into seven-bit halves, low half first, as MIDI data bytes allow no
    // more: 200 is stored as 72 and 1, and counter() gives 72 | 1 << 7 = 200.
    workingPatch[7] = (unsigned char)(counter & 0x7F);
    workingPatch[8] = (unsigned char)((counter >> 7) & 0x7F);
}
int counter() { return workingPatch[7] | workingPatch[8] << 7; }

struct History : ::testing::Test {
    std::vector<unsigned char> patch = std::vector<unsigned char>(PATCH_SIZE, 0);
    // The working patch must be in place before startHistory, because the first recordStep is
    // judged against the patch as it stood then.
    void SetUp() override {
        workingPatch = patch.data();
        ASSERT_EQ(allocateHistory(), 0);
        startHistory();
    }
    void TearDown() override {
        freeHistory();
        workingPatch = 0;
    }
};

TEST_F(History, the_bound_drops_the_oldest_step_and_keeps_the_rest_in_order) {
    // One step more than the history holds, so step 1 is pushed out and undoing stops at counter
    // 1, not at the initial 0.
    for (int step = 1; step <= HISTORY_STEPS + 1; ++step) {
        writeCounter(step);
        recordStep(PARAM_OFFSET(0));
    }
    int undone = 0;
    while (undoStep() == 0) ++undone;
    EXPECT_EQ(undone, HISTORY_STEPS);
    EXPECT_EQ(counter(), 1);  // the patch as loaded went with the oldest step
    int redone = 0;
    while (redoStep() == 0) {
        ++redone;
        // Redoing starts from counter 1, so the first redo must show 2, the second 3.
        ASSERT_EQ(counter(), redone + 1);
    }
    EXPECT_EQ(redone, HISTORY_STEPS);
}

TEST_F(History, an_unchanged_patch_adds_no_step_and_a_new_step_drops_the_redo_steps) {
    // Nothing has been written since SetUp, so no step may appear; -1 stands for none.
    recordStep(PARAM_OFFSET(0));
    EXPECT_EQ(undoableStep(), -1);
    writeCounter(5);
    recordStep(PARAM_OFFSET(0));
    writeCounter(6);
    recordStep(STEP_RENAME);
    ASSERT_EQ(undoStep(), 0);
    EXPECT_EQ(counter(), 5);
    EXPECT_EQ(redoableStep(), STEP_RENAME);
    // Writing 7 after going back to 5 starts a new branch, and recording it must discard the
    // rename that led to 6.
    writeCounter(7);
    recordStep(STEP_COPY_SOURCE_1);
    EXPECT_EQ(redoableStep(), -1);
    EXPECT_EQ(undoableStep(), STEP_COPY_SOURCE_1);
    EXPECT_EQ(redoStep(), -1);
}

TEST_F(History, a_step_is_named_by_its_parameter_and_source) {
    // A step is either a byte offset or a STEP_ constant. Source 2's offsets are Source 1's plus
    // 36, as in 61 and 97.
    const struct {
        int what;
        const char* name;
    } cases[] = {
        {61, "Source 1 Volume"},       {97, "Source 2 Volume"},
        {53, "Source 1 Sample"},       {89, "Source 2 Sample"},
        {87, "Source 1 Reverse"},      {123, "Source 2 Reverse"},
        {PARAM_OFFSET(0), "Patch name"}, {STEP_RENAME, "Patch Name"},
        {STEP_COPY_SOURCE_1, "Copy Source 1 to Source 2"}, {STEP_COPY_SOURCE_2, "Copy Source 2 to Source 1"},
    };
    for (const auto& c : cases) {
        char name[64];
        stepName(c.what, name);
        EXPECT_STREQ(name, c.name) << c.what;
    }
}

}  // namespace
