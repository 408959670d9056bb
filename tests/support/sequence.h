// Ordered sequences compared as tables, as Wine's message tests do: what was recorded (messages sent,
// menu lines, transcript steps, bytes on the wire) against the expected table, entry by entry. A
// difference is reported at its index with the entry expected and the one recorded, and the whole
// recording is printed after it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace e2e {

template <class T>
::testing::AssertionResult sameSequence(const char* actualText, const char*, const std::vector<T>& actual,
                                        const std::vector<T>& expected) {
    size_t common = std::min(actual.size(), expected.size());
    size_t index = 0;
    while (index < common && actual[index] == expected[index]) ++index;
    if (index == common && actual.size() == expected.size()) return ::testing::AssertionSuccess();
    std::ostringstream report;
    report << actualText << "\ndiffers from the table at index " << index << ": expected ";
    if (index < expected.size()) report << ::testing::PrintToString(expected[index]);
    else report << "the end";
    report << ", got ";
    if (index < actual.size()) report << ::testing::PrintToString(actual[index]);
    else report << "the end";
    report << "\nrecorded (" << actual.size() << " entries):";
    for (size_t i = 0; i < actual.size(); ++i) report << "\n  " << i << ": " << ::testing::PrintToString(actual[i]);
    return ::testing::AssertionFailure() << report.str();
}

// The lines that start with one of the prefixes, in their order: the messages a table speaks of, out of a
// log that also holds others (paints, timers, activations).
inline std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines,
                                                  const std::vector<std::string>& prefixes) {
    std::vector<std::string> kept;
    for (const std::string& line : lines)
        for (const std::string& prefix : prefixes)
            if (line.rfind(prefix, 0) == 0) {
                kept.push_back(line);
                break;
            }
    return kept;
}

}  // namespace e2e

// EXPECT_SEQUENCE(recorded, {"first", "second"}): the whole ordered sequence, as a table.
#define EXPECT_SEQUENCE(actual, ...) \
    EXPECT_PRED_FORMAT2(::e2e::sameSequence, actual, (std::vector<std::decay_t<decltype((actual)[0])>>(__VA_ARGS__)))
