// Mutation in process: every catalogue entry stays within what the catalogue allows through 10,000
// mutations at 100 %, the degree sets the chance and the spread, locked sections keep their bytes, and a
// seed gives the same mutations again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "design/design.h"
#include "design_fixture.h"

using design::Patch;

namespace {

// The bytes that no mutation touches: framing, preset number, name, links, the parameters no panel
// edits and byte 263.
std::vector<int> fixedBytes() {
    std::vector<int> bytes = {0, 1, 2, 3, 4, 5, 6, 263, 264};
    for (int offset : design::parameterOffsets())
        if (!design::designed(offset)) bytes.insert(bytes.end(), {offset, offset + 1});
    return bytes;
}

TEST(Mutate, ten_thousand_mutations_at_100_percent_keep_every_entry_within_the_catalogue) {
    seedRandom(2026);
    Patch start = design::middlePatch(), patch = start;
    std::map<int, int> outside, changes;  // by offset
    const short ranges[][2] = {{37, 45}, {39, 47}, {41, 49}, {43, 51}, {67, 69}, {103, 105}};
    int unordered = 0;
    for (int round = 0; round < 10000; ++round) {
        Patch before = patch;
        ASSERT_GT(mutatePatch(patch.data(), 100, 0), 0);
        for (int offset : design::parameterOffsets()) {
            if (!design::designed(offset)) continue;
            outside[offset] += !design::allowed(patch, offset);
            changes[offset] += memcmp(&patch[offset], &before[offset], 2) != 0;
        }
        for (auto& range : ranges) unordered += getParam(patch.data(), range[0]) > getParam(patch.data(), range[1]);
        ASSERT_TRUE(isFramedPatch(patch.data()));
    }
    // The table: every entry of the catalogue, at each of its offsets (Source 2's too).
    for (int i = 0; i < ParameterCatalogueCount; ++i) {
        const ParameterEntry& entry = ParameterCatalogue[i];
        std::vector<int> offsets;
        for (int offset = entry.firstOffset; offset <= entry.lastOffset; offset += 2) offsets.push_back(offset);
        if (entry.firstOffset >= SOURCE_SAMPLE_OFFSET && entry.firstOffset <= SOURCE_REVERSE_OFFSET)
            offsets.push_back(entry.firstOffset + SOURCE_2);
        for (int offset : offsets) {
            SCOPED_TRACE(std::string(entry.meaning) + " at " + std::to_string(offset));
            if (!design::designed(offset)) {
                EXPECT_EQ(memcmp(&patch[offset], &start[offset], 2), 0);
                continue;
            }
            EXPECT_EQ(outside[offset], 0);
            // At 100 % every parameter changes each time; a range put back in order may land a note
            // where it was.
            EXPECT_GT(changes[offset], 9000);
        }
    }
    EXPECT_EQ(unordered, 0) << "key ranges that were in order stay in order";
    for (int byte : fixedBytes()) EXPECT_EQ(patch[byte], start[byte]) << "byte " << byte;
}

// Changed parameters per mutation, on average, and the largest step of Source 1 Volume seen.
struct Spread {
    double meanChanged;
    int largestVolumeStep;
};
Spread spreadAt(int degree) {
    seedRandom(7);
    Patch start = design::middlePatch();
    double changed = 0;
    int largest = 0;
    for (int i = 0; i < 2000; ++i) {
        Patch patch = start;
        changed += mutatePatch(patch.data(), degree, 0);
        int step = std::abs(getParam(patch.data(), SOURCE_VOLUME_OFFSET) - getParam(start.data(), SOURCE_VOLUME_OFFSET));
        if (step > largest) largest = step;
    }
    return {changed / 2000, largest};
}

TEST(Mutate, the_degree_sets_both_the_chance_of_a_change_and_the_spread_of_its_step) {
    int mutable_ = 0;
    for (int offset : design::parameterOffsets()) mutable_ += design::designed(offset);
    struct Case {
        int degree;
        double fewest, most;  // changed parameters per mutation, on average
        int largestStep;      // Source 1 Volume's largest step, at most
        int largestAtLeast;
    };
    const Case cases[] = {
        {1, 1.0, 2.5, 1, 1},                                       // at least one, each by one step
        {10, 0.07 * mutable_, 0.13 * mutable_, 7, 2},
        {50, 0.42 * mutable_, 0.58 * mutable_, 32, 12},
        {100, 0.95 * mutable_, 1.0 * mutable_, 64, 40},
    };
    for (const Case& c : cases) {
        Spread spread = spreadAt(c.degree);
        EXPECT_GE(spread.meanChanged, c.fewest) << c.degree << " %";
        EXPECT_LE(spread.meanChanged, c.most) << c.degree << " %";
        EXPECT_LE(spread.largestVolumeStep, c.largestStep) << c.degree << " %";
        EXPECT_GE(spread.largestVolumeStep, c.largestAtLeast) << c.degree << " %";
    }
}

TEST(Mutate, edge_values_silent_sources_and_unordered_ranges) {
    struct Case {
        const char* what;
        int offset;
        int value;         // stored before the mutations
        int lowest, highest;  // what every mutation leaves
    };
    const Case cases[] = {
        {"a value stored above its range comes back into it", SOURCE_VOLUME_OFFSET, 500, 0, 127},
        {"a value stored below its range comes back into it", SOURCE_PAN_OFFSET, -40, -7, 7},
        {"a list entry stored beyond its list takes a row of it", LFO_1_WAVEFORM_OFFSET, 9, 0, 4},
        {"a switch stored as 5 becomes a switch", SOURCE_HOLD_OFFSET, 5, 0, 1},
        {"a source without a sample stays silent", SOURCE_SAMPLE_OFFSET + SOURCE_2, 1280, 1280, 1280},
        {"at the top of the range a step goes down", SOURCE_TRANSPOSE_OFFSET, 36, -36, 35},
    };
    for (const Case& c : cases) {
        seedRandom(11);
        for (int i = 0; i < 200; ++i) {
            Patch patch = design::middlePatch();
            putParam(patch.data(), c.offset, (short)c.value);
            mutatePatch(patch.data(), 100, 0);
            int value = getParam(patch.data(), c.offset);
            ASSERT_GE(value, c.lowest) << c.what;
            ASSERT_LE(value, c.highest) << c.what;
        }
    }
    // A range that was out of order is the user's choice: it may stay so.
    seedRandom(12);
    int unorderedKept = 0;
    for (int i = 0; i < 200; ++i) {
        Patch patch = design::middlePatch();
        putParam(patch.data(), SOURCE_FIRST_NOTE_OFFSET, 100);
        putParam(patch.data(), SOURCE_LAST_NOTE_OFFSET, 20);
        mutatePatch(patch.data(), 10, 0);
        unorderedKept += getParam(patch.data(), SOURCE_FIRST_NOTE_OFFSET) > getParam(patch.data(), SOURCE_LAST_NOTE_OFFSET);
    }
    EXPECT_EQ(unorderedKept, 200);
}

// The offsets each lock must hold, written out apart from the code's table.
std::vector<int> offsetsBetween(int first, int last) {
    std::vector<int> offsets;
    for (int offset = first; offset <= last; offset += 2) offsets.push_back(offset);
    return offsets;
}
std::vector<int> envelopeOf(int source) {
    std::vector<int> offsets = {65 + source};
    for (int offset = 71; offset <= 79; offset += 2) offsets.push_back(offset + source);
    return offsets;
}

struct LockCase {
    const char* what;
    unsigned locks;
    std::vector<int> held;   // parameter offsets that never change
    std::vector<int> free;   // parameter offsets that still change
};
std::vector<LockCase> lockCases() {
    return {
        {"Sampled Source 1", 1u << LOCK_SOURCE_1, offsetsBetween(53, 87), {89, 97, 135}},
        {"Source 1's envelope alone", 1u << LOCK_SOURCE_1_ENVELOPE, envelopeOf(0), {53, 61, 63, 67, 85, 101}},
        {"Sampled Source 2", 1u << LOCK_SOURCE_2, offsetsBetween(89, 123), {53, 61}},
        {"Source 2's envelope alone", 1u << LOCK_SOURCE_2_ENVELOPE, envelopeOf(36), {89, 97, 65}},
        {"Links and Ranges", 1u << LOCK_LINKS_RANGES, offsetsBetween(31, 51), {53, 67}},
        {"Modulation Sources", 1u << LOCK_MODULATION_SOURCES, offsetsBetween(135, 167), {169, 237}},
        {"the auxiliary envelope alone", 1u << LOCK_AUX_ENVELOPE, offsetsBetween(155, 167), {135, 153}},
        {"Primary Modulations", 1u << LOCK_PRIMARY, offsetsBetween(169, 203), {205, 135}},
        {"Secondary Modulations", 1u << LOCK_SECONDARY, offsetsBetween(205, 235), {169, 237}},
        {"General Settings", 1u << LOCK_GENERAL, offsetsBetween(237, 261), {235, 53}},
        {"both sources and the general settings",
         1u << LOCK_SOURCE_1 | 1u << LOCK_SOURCE_2 | 1u << LOCK_GENERAL, offsetsBetween(53, 123), {135, 169, 205}},
    };
}

TEST(Locks, a_locked_section_keeps_its_bytes_through_mutations_and_blends) {
    Patch other = design::middlePatch(5);
    // The other patch differs everywhere a blend can move a value.
    seedRandom(3);
    mutatePatch(other.data(), 100, 0);
    for (const LockCase& c : lockCases()) {
        seedRandom(99);
        Patch start = design::middlePatch(), patch = start;
        std::set<int> moved;
        for (int i = 0; i < 1000; ++i) {
            mutatePatch(patch.data(), 100, c.locks);
            for (int offset : c.free) if (memcmp(&patch[offset], &start[offset], 2)) moved.insert(offset);
            if (i % 100 == 0) blendPatch(patch.data(), other.data(), 100, c.locks);
            for (int offset : c.held) ASSERT_EQ(memcmp(&patch[offset], &start[offset], 2), 0) << c.what << " at " << offset;
        }
        for (int offset : c.free) EXPECT_TRUE(moved.count(offset)) << c.what << ": " << offset << " was held too";
    }
}

TEST(Locks, with_every_section_locked_a_mutation_changes_nothing) {
    Patch start = design::middlePatch(), patch = start;
    EXPECT_EQ(mutatePatch(patch.data(), 100, ALL_LOCKS), 0);
    EXPECT_EQ(patch, start);
}

TEST(Mutate, a_seed_gives_the_same_mutations_again_and_another_seed_others) {
    auto mutations = [](uint64_t seed) {
        seedRandom(seed);
        std::vector<Patch> patches;
        Patch patch = design::middlePatch();
        for (int i = 0; i < 20; ++i) {
            mutatePatch(patch.data(), 30, 0);
            patches.push_back(patch);
        }
        return patches;
    };
    EXPECT_EQ(mutations(17), mutations(17));
    EXPECT_NE(mutations(17), mutations(18));
    // The generator's own numbers, so that a seed written in a script gives these patches on any build.
    seedRandom(0);
    EXPECT_EQ(nextRandom(), 0xE220A8397B1DCDAFull);
}

}  // namespace
