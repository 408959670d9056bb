// Blend in process: 0 % gives the working patch, 100 % the other patch's sound with the working patch's
// name, preset and links, 50 % the values of a table.
#include <gtest/gtest.h>

#include "design/design.h"
#include "design_fixture.h"

using design::Patch;

namespace {

// The working patch and the other patch, apart in every parameter a blend moves.
struct Pair {
    // Both patches start from the same middle values and differ at first only in the preset
    // number, 300 against 7; the constructor sets the rest apart.
    Patch working = design::middlePatch(300);
    Patch other = design::middlePatch(7);
    Pair() {
        const char* name = "Other";
        for (int i = 0; i < 12; ++i) putParam(other.data(), PARAM_OFFSET(i), (short)(i < 5 ? name[i] : 0));
        // The fixture gives both patches -1 for every link, so a link copied by a blend would show
        // as 12.
        putParam(other.data(), LINK_OFFSET(1), 12);
        putParam(other.data(), PARAM_OFFSET(60), 99);  // not edited by any panel
        other[263] = 0x44;
        // The mutation draws from the shared generator, so seeding it first gives the same other
        // patch on every run. Without the mutation both patches would hold equal sound values, and
        // a blend that moved nothing would pass.
        seedRandom(5);
        mutatePatch(other.data(), 100, 0);
    }
};

TEST(Blend, at_0_percent_the_working_patch_stays_as_it_is) {
    Pair pair;
    Patch patch = pair.working;
    blendPatch(patch.data(), pair.other.data(), 0, 0);
    EXPECT_EQ(patch, pair.working);
}

TEST(Blend, at_100_percent_the_other_patch_sounds_with_the_working_patchs_name_preset_and_links) {
    Pair pair;
    Patch patch = pair.working;
    blendPatch(patch.data(), pair.other.data(), 100, 0);
    for (int offset : design::parameterOffsets()) {
        // Parameters the Sound menu may change must come from the other patch; name, links and
        // unedited parameters must stay the working patch's.
        const Patch& expected = design::designed(offset) ? pair.other : pair.working;
        EXPECT_EQ(getParam(patch.data(), offset), getParam(expected.data(), offset)) << "offset " << offset;
        // At a sample's offset this second byte is the bank byte, 10 or 11, so it is compared on
        // its own besides the value.
        EXPECT_EQ(patch[offset + 1], expected[offset + 1]) << "offset " << offset;
    }
    // These bytes lie outside the parameter offsets the loop covers: framing, preset number, byte
    // 263 and the closing 0xF7.
    for (int byte : {0, 1, 2, 3, 4, 5, 6, 263, 264}) EXPECT_EQ(patch[byte], pair.working[byte]) << "byte " << byte;
}

TEST(Blend, at_50_percent_numbers_meet_halfway_and_lists_samples_and_switches_take_the_other_value) {
    struct Case {
        const char* what;
        int offset;
        int working, other;
        int at49, at50;  // the blend's value at a mix of 49 % and of 50 %
    };
    // Volume 0 to 127 moves 62.23 at 49 %, giving 62, and 63.5 at 50 %, giving 64; downwards the
    // same half gives 63. Lists, switches and samples have no values between, so they jump at 50
    // %.
    const Case cases[] = {
        {"Volume up, a half rounds towards the other", SOURCE_VOLUME_OFFSET, 0, 127, 62, 64},
        {"Volume down, a half rounds towards the other", SOURCE_VOLUME_OFFSET, 127, 0, 65, 63},
        {"Transpose across zero", SOURCE_TRANSPOSE_OFFSET, -36, 36, -1, 0},
        {"Pan, an odd way", SOURCE_PAN_OFFSET, -7, 6, -1, 0},
        {"equal values stay", SOURCE_DETUNE_OFFSET, 10, 10, 10, 10},
        {"a note of a key range", KEY_RANGE_FIRST_NOTE_OFFSET, 0, 127, 62, 64},
        {"Auxiliary attack level, signed", AUX_ATTACK_LEVEL_OFFSET, -127, -1, -65, -64},
        {"LFO waveform, a list", LFO_1_WAVEFORM_OFFSET, 1, 3, 1, 3},
        {"modulation effect, a list", PRIMARY_EFFECT_OFFSET(2), 33, 0, 33, 0},
        {"Hold, a switch", SOURCE_HOLD_OFFSET, 0, 1, 0, 1},
        {"Reverse, a switch", SOURCE_REVERSE_OFFSET + SOURCE_2, 1, 0, 1, 0},
        {"a sample, bank byte 10 to 11", SOURCE_SAMPLE_OFFSET, 1280 + 5, 1280 + 200, 1280 + 5, 1280 + 200},
    };
    for (const Case& c : cases) {
        Patch working = design::middlePatch(), other = design::middlePatch(9);
        putParam(working.data(), c.offset, (short)c.working);
        putParam(other.data(), c.offset, (short)c.other);
        // A sample is stored as 1280 plus its position, so 1480 is written as position 200, which
        // falls in bank byte 11.
        if (c.offset == SOURCE_SAMPLE_OFFSET) {
            putSamplePosition(working.data(), c.offset, c.working - 1280);
            putSamplePosition(other.data(), c.offset, c.other - 1280);
        }
        for (int mix : {49, 50}) {
            // blendPatch writes into its first argument, so each mix needs a fresh copy of the
            // working patch.
            Patch patch = working;
            blendPatch(patch.data(), other.data(), mix, 0);
            EXPECT_EQ(getParam(patch.data(), c.offset), mix == 49 ? c.at49 : c.at50) << c.what << " at " << mix << " %";
        }
    }
}

TEST(Blend, two_ordered_key_ranges_blend_into_an_ordered_one_at_every_mix) {
    // Both notes travel 110, so their distance of one must survive rounding: at 50 % they become
    // 65 and 66.
    Patch working = design::middlePatch(), other = design::middlePatch(9);
    putParam(working.data(), SOURCE_FIRST_NOTE_OFFSET, 10);
    putParam(working.data(), SOURCE_LAST_NOTE_OFFSET, 11);
    putParam(other.data(), SOURCE_FIRST_NOTE_OFFSET, 120);
    putParam(other.data(), SOURCE_LAST_NOTE_OFFSET, 121);
    for (int mix = 0; mix <= 100; ++mix) {
        Patch patch = working;
        blendPatch(patch.data(), other.data(), mix, 0);
        EXPECT_LE(getParam(patch.data(), SOURCE_FIRST_NOTE_OFFSET), getParam(patch.data(), SOURCE_LAST_NOTE_OFFSET)) << mix;
    }
}

}  // namespace
