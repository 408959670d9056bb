// Temporary file names, memory blocks, wsprintf and the lstr functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform.h"
#include "sys_support.h"

namespace {

// Calls the platform layer's temporary-name, memory-block, formatting and string functions
// directly and compares return values, buffers and files on disk with fixed expectations. The
// TempFileName tests share one piece of process state: each points TMPDIR at a scratch directory
// of its own before the first call and unsets it at the end, so that a later test does not inherit
// it. The other tests work on local buffers and handles alone and can run in any order.
TEST(TempFileName, names_are_made_in_tmpdir_created_unique_and_returned_with_their_number) {
    sys::ScratchDir scratch;
    setenv("TMPDIR", scratch.path.c_str(), 1);
    std::set<std::string> names;
    // The four digits are captured so that the number in the name can be compared with the
    // returned one.
    const std::regex form(scratch.path + "/cbk([0-9A-F]{4})\\.tmp");
    for (int i = 0; i < 200; ++i) {
        char buffer[256];
        int number = GetTempFileName(0, "cbk", 0, buffer);
        std::cmatch match;
        ASSERT_TRUE(std::regex_match(buffer, match, form)) << buffer;
        EXPECT_EQ(number, std::stoi(match[1].str(), nullptr, 16));
        EXPECT_NE(number, 0);
        EXPECT_TRUE(sys::exists(buffer));
        names.insert(buffer);
    }
    // The set drops duplicates, so one repeated name would leave 199.
    EXPECT_EQ(names.size(), 200u);
    unsetenv("TMPDIR");
}

TEST(TempFileName, processes_asking_at_once_never_get_the_same_name) {
    sys::ScratchDir scratch;
    setenv("TMPDIR", scratch.path.c_str(), 1);
    std::vector<pid_t> children;
    for (int child = 0; child < 4; ++child) {
        pid_t pid = fork();
        if (pid == 0) {
            char buffer[256];
            for (int i = 0; i < 150; ++i)
                if (GetTempFileName(0, "cbk", 0, buffer) == 0) _exit(1);
            // _exit skips exit handlers and destructors, so the child does not clean up the
            // scratch directory it shares with its parent.
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path)) files += entry.is_regular_file();
    // 4 children times 150 names; a name given out twice would leave fewer files.
    EXPECT_EQ(files, 600u);
    unsetenv("TMPDIR");
}

TEST(TempFileName, a_given_number_makes_the_name_without_creating_the_file) {
    sys::ScratchDir scratch;
    // The trailing slash must not be doubled in the name expected below.
    setenv("TMPDIR", (scratch.path + "/").c_str(), 1);
    char buffer[256];
    EXPECT_EQ(GetTempFileName(0, "cbkextra", 0x1A2F, buffer), 0x1A2F);
    EXPECT_EQ(std::string(buffer), scratch.path + "/cbk1A2F.tmp");  // three characters of the prefix
    EXPECT_FALSE(sys::exists(buffer));
    setenv("TMPDIR", scratch.file("missing").c_str(), 1);
    // Failure gives the number 0 and empties the buffer, which still held the name from the call
    // before.
    EXPECT_EQ(GetTempFileName(0, "cbk", 0, buffer), 0);
    EXPECT_STREQ(buffer, "");
    unsetenv("TMPDIR");
}

TEST(GlobalMemory, blocks_are_zeroed_when_asked_sized_locked_and_freed) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 50880);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 50880u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::count(bytes, bytes + 50880, 0), 50880);
    bytes[50879] = 0xF7;
    // The second lock gives the same address and raises the count to 2, so the unlocks below go
    // from 2 to 1 (true) and from 1 to 0 (false).
    EXPECT_EQ(GlobalLock(block), bytes);
    EXPECT_TRUE(GlobalUnlock(block));   // still locked once
    EXPECT_FALSE(GlobalUnlock(block));  // now unlocked
    EXPECT_EQ(GlobalFree(block), nullptr);
    // Null means success here, so a failed free hands the handle back.
    EXPECT_EQ(GlobalFree(block), block);  // not a block any more
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);

    HGLOBAL empty = GlobalAlloc(GMEM_FIXED, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalSize(empty), 0u);
    EXPECT_EQ(GlobalFree(empty), nullptr);
}

TEST(Wsprintf, formats_the_platform_subset) {
    char buffer[1100];
    auto check = [&](int length, const char* expected) {
        EXPECT_EQ(std::string(buffer), expected);
        EXPECT_EQ(length, static_cast<int>(std::strlen(expected)));
    };
    check(wsprintf(buffer, " %-3d %-15s %-5s|", 7, " PIANO", "-"), " 7    PIANO          -    |");
    check(wsprintf(buffer, "%d %i %u %x %X", -12, 34, 4000000000u, 255, 255), "-12 34 4000000000 ff FF");
    check(wsprintf(buffer, "%ld %lu %li %lx", -70000L, 70000UL, 5L, 0xABCDEFUL), "-70000 70000 5 abcdef");
    // The width counts the sign, and zeros go behind it: -42 in five places is "-0042".
    check(wsprintf(buffer, "[%5d][%-5d][%05d][%03d][%02X]", -42, -42, -42, 7, 10), "[  -42][-42  ][-0042][007][0A]");
    check(wsprintf(buffer, "%c%c %5s|%-4s|%.2s %%", 'O', 'K', "ab", "c", "xyz"), "OK    ab|c   |xy %");
    check(wsprintf(buffer, "Key velocity %d", 127), "Key velocity 127");
    // An unknown conversion and a lone percent sign at the end are copied as they stand.
    check(wsprintf(buffer, "%q %"), "%q %");
    std::string longText(2000, 'a');
    // Output stops at 1023 characters plus the closing zero, well inside the 1100 bytes of the
    // buffer.
    EXPECT_EQ(wsprintf(buffer, "%s", longText.c_str()), 1023);
    EXPECT_EQ(std::strlen(buffer), 1023u);
}

TEST(Lstr, copy_join_measure_and_compare) {
    char buffer[32];
    EXPECT_EQ(lstrcpy(buffer, "KORVAN"), buffer);
    EXPECT_EQ(lstrcat(buffer, ".TMP"), buffer);
    EXPECT_STREQ(buffer, "KORVAN.TMP");
    EXPECT_EQ(lstrlen(buffer), 10);
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(lstrcmp("abc", "abc"), 0);
    // The comparison heeds case: 'A' (65) sorts before 'a' (97).
    EXPECT_LT(lstrcmp("ABC", "abc"), 0);
}

TEST(Ctl3d, the_calls_answer_true) {
    EXPECT_TRUE(Ctl3dRegister(nullptr));
    EXPECT_TRUE(Ctl3dAutoSubclass(nullptr));
    EXPECT_TRUE(Ctl3dUnregister(nullptr));
}

}  // namespace
