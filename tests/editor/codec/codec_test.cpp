// The 14-bit value codec, the name characters, the 8-bit preset number, setParam and the change prompt.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/patchrecord.h"
#include "patch/patch.h"
#include "shell/messages.h"
#include "shell/state.h"

// Stand-ins for what patch.cpp calls outside itself.
static int sentPatches;
static std::vector<std::string> questionsAsked;
static int questionAnswer;
static std::vector<UINT> commandsSent;
short warnings = 1;
void sendPatch() { ++sentPatches; }
void noteEdit(int) {}
int questionBox(HWND, LPCSTR text) {
    questionsAsked.push_back(text);
    return questionAnswer;
}
LRESULT SendMessage(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND) commandsSent.push_back((UINT)wParam);
    return 0;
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

TEST(Codec, setParam_writes_the_low_and_next_seven_bits_and_sends_the_patch) {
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
    for (const Case& c : cases) {
        sentPatches = 0;
        setParam(PARAM_OFFSET(127), c.value);
        EXPECT_EQ(working.bytes[261], c.low) << c.value;
        EXPECT_EQ(working.bytes[262], c.high) << c.value;
        EXPECT_EQ(getParam(working.bytes, 261), c.readBack) << c.value;
        EXPECT_EQ(sentPatches, 1);
    }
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

TEST(ChangePrompt, asks_only_with_warnings_on_a_loaded_patch_and_a_difference) {
    struct Case {
        const char* what;
        short warnings;
        bool loaded, changed;
        int answer;
        bool asks, saves;
    } cases[] = {
        {"changed, Yes", 1, true, true, 1, true, true},
        {"changed, No", 1, true, true, 0, true, false},
        {"changed, warnings off", 0, true, true, 1, false, false},
        {"changed, warnings 2 counts as on", 2, true, true, 1, true, true},
        {"unchanged", 1, true, false, 1, false, false},
        {"no patch loaded", 1, false, true, 1, false, false},
    };
    for (const Case& c : cases) {
        working = Record();
        reference = Record();
        working.bytes[0] = reference.bytes[0] = c.loaded ? 0xF0 : 0;
        if (c.changed) working.bytes[100] = 1;
        workingPatch = working.bytes;
        referencePatch = reference.bytes;
        warnings = c.warnings;
        questionAnswer = c.answer;
        questionsAsked.clear();
        commandsSent.clear();
        changePrompt(nullptr);
        EXPECT_EQ(questionsAsked.size(), c.asks ? 1u : 0u) << c.what;
        if (c.asks) {
            EXPECT_EQ(questionsAsked[0], "Patch has changed. Do you want to save the changes?");
        }
        EXPECT_EQ(commandsSent, c.saves ? std::vector<UINT>{104} : std::vector<UINT>{}) << c.what;
    }
    warnings = 1;
}

TEST(ChangePrompt, restoring_puts_the_reference_patch_back_and_sends_it) {
    working = Record();
    reference = Record();
    reference.bytes[0] = working.bytes[0] = 0xF0;
    working.bytes[50] = 9;
    workingPatch = working.bytes;
    referencePatch = reference.bytes;
    sentPatches = 0;
    restoreSynthesiser();
    EXPECT_EQ(memcmp(working.bytes, reference.bytes, PATCH_SIZE), 0);
    EXPECT_EQ(sentPatches, 1);
}

}  // namespace
