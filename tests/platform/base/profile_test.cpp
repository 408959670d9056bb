// Private-profile files: matching, integer reading, writes that keep the rest of the file, bad input.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <thread>
#include <chrono>
#include <vector>

#include "platform.h"
#include "sys_support.h"
#include "wallclock.h"

namespace {

class Profile : public ::testing::Test {
protected:
    void SetUp() override {
        windir = scratch.file("windows");
        setenv("ZANTRA_WINDIR", windir.c_str(), 1);
    }
    // Returns the raw bytes, so comparisons cover line ends, comments and blank lines too.
    std::string text(const std::string& name = "korvan.ini") { return sys::readFile(windir + "/" + name); }
    void give(const std::string& contents) {
        std::filesystem::create_directories(windir);
        sys::writeFile(windir + "/korvan.ini", contents);
    }
    // The fallback "none" tells a missing key from an empty value. Values longer than 255
    // characters come back cut, as the buffer holds 256 with the closing zero.
    std::string get(const char* section, const char* key, const char* fallback = "none") {
        char buffer[256];
        GetPrivateProfileString(section, key, fallback, buffer, sizeof buffer, "korvan.ini");
        return buffer;
    }
    sys::ScratchDir scratch;
    std::string windir;
};

TEST_F(Profile, sections_and_keys_match_without_regard_to_case) {
    give("[Configuration]\r\nMidiOut=7\r\ncbklister = lumet.exe \r\n");
    EXPECT_EQ(GetPrivateProfileInt("configuration", "midiout", -1, "korvan.ini"), 7u);
    EXPECT_EQ(GetPrivateProfileInt("CONFIGURATION", "MIDIOUT", -1, "korvan.ini"), 7u);
    // The blanks around the equals sign and behind the value are not part of it.
    EXPECT_EQ(get("configuration", "CbkLister"), "lumet.exe");
}

TEST_F(Profile, integers_read_blanks_a_minus_and_digits_up_to_the_first_other_character) {
    struct Case {
        const char* value;
        int expected;
    } cases[] = {{"12abc", 12}, {"-5", -5}, {"x", 0}, {"  42", 42}, {"\t-0", 0}, {"", 0},
                 {"+3", 0},     {"- 3", 0}, {"7 8", 7}, {"-2147483648", -2147483647 - 1}};
    for (const Case& c : cases) {
        give(std::string("[options]\nvalue=") + c.value + "\n");
        // The function returns an unsigned number, so the cast brings negative values back. The
        // default 99 is no expected result: a 0 for "x" or "" shows that the key was found and its
        // text read as 0.
        EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("options", "value", 99, "korvan.ini")), c.expected)
            << "value \"" << c.value << "\"";
    }
}

TEST_F(Profile, a_missing_file_section_or_key_gives_the_default) {
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("window", "x2", 639, "korvan.ini")), 639);
    EXPECT_EQ(get("configuration", "mixer", "c:\\sb16\\winappl\\sb16wmix.exe"), "c:\\sb16\\winappl\\sb16wmix.exe");
    // Neither the commented x2 nor the one in [other] may answer for [window].
    give("[window]\nx1=3\n; x2=5\n[other]\nx2=8\n");
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("window", "x2", 639, "korvan.ini")), 639);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("nosuch", "x1", -1, "korvan.ini")), -1);
    // A null default counts as an empty string.
    EXPECT_EQ(get("window", "y1", nullptr), "");
}

TEST_F(Profile, a_string_is_cut_to_the_buffer_and_always_ends_with_zero) {
    give("[s]\nk=abcdefgh\n");
    char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
    // Five bytes hold four characters and the closing zero, which the returned length leaves out.
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", buffer, sizeof buffer, "korvan.ini"), 4);
    EXPECT_STREQ(buffer, "abcd");
    char one[1] = {'x'};
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", one, 1, "korvan.ini"), 0);
    EXPECT_EQ(one[0], '\0');
}

TEST_F(Profile, a_null_key_lists_the_keys_of_the_section) {
    give("[s]\nA=1\nb=2\n[t]\nc=3\n");
    char buffer[32];
    int length = GetPrivateProfileString("s", nullptr, "", buffer, sizeof buffer, "korvan.ini");
    // Each key counts with its own zero, "A", 0, "b", 0, but the zero that closes the list does
    // not count.
    EXPECT_EQ(length, 4);
    EXPECT_EQ(std::string(buffer, length + 1), std::string("A\0b\0", 5));
}

TEST_F(Profile, a_list_cut_to_the_buffer_ends_in_two_zeros_inside_it) {
    give("[s]\nab=1\ncd=2\n");
    struct Case {
        int size;
        int length;
        std::string list;  // the buffer's bytes
    } cases[] = {{7, 6, std::string("ab\0cd\0\0", 7)},  // whole
                 {6, 4, std::string("ab\0c\0\0", 6)},   // the second key cut
                 {4, 2, std::string("ab\0\0", 4)},       // the first key fills it: nothing of the second
                 {3, 1, std::string("a\0\0", 3)},
                 {2, 0, std::string("\0\0", 2)}};
    for (const Case& c : cases) {
        // The buffer has exactly the size passed and is filled with 'x', so the zeros compared
        // below must come from the call.
        std::vector<char> buffer(c.size, 'x');
        EXPECT_EQ(GetPrivateProfileString("s", nullptr, "", buffer.data(), c.size, "korvan.ini"), c.length)
            << "size " << c.size;
        EXPECT_EQ(std::string(buffer.data(), buffer.size()), c.list) << "size " << c.size;
    }
}

TEST_F(Profile, a_write_after_a_line_ended_by_a_lone_carriage_return_is_read_back) {
    give("[fuzz]\rkey=1\r");
    EXPECT_TRUE(WritePrivateProfileString("fuzz", "key", "2", "korvan.ini"));
    // The new header must start a line of its own even behind a lone carriage return, or the
    // section could not be found again.
    EXPECT_TRUE(WritePrivateProfileString("other", "kept", "3", "korvan.ini"));
    EXPECT_EQ(get("fuzz", "key"), "2");
    EXPECT_EQ(get("other", "kept"), "3");

    // A value that ends in a carriage return of its own, before the lone one, reads back the same after
    // a section is added behind it.
    give("[other]\nkept=a\r\r");
    std::string kept = get("other", "kept");
    EXPECT_EQ(kept, "a\r");
    EXPECT_TRUE(WritePrivateProfileString("fuzz", "key", "2", "korvan.ini"));
    EXPECT_EQ(get("other", "kept"), kept);
    EXPECT_EQ(get("fuzz", "key"), "2");
}

TEST_F(Profile, a_write_into_a_missing_file_creates_it_and_the_windows_directory) {
    ASSERT_FALSE(sys::exists(windir));
    EXPECT_TRUE(WritePrivateProfileString("options", "savesettings", "0", "korvan.ini"));
    // A new file gets plain line feeds and no blank line before its first section.
    EXPECT_EQ(text(), "[options]\nsavesettings=0\n");
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("options", "savesettings", 1, "korvan.ini")), 0);
}

TEST_F(Profile, a_write_changes_or_adds_one_line_and_keeps_comments_order_and_line_ends) {
    give("; Korvan settings\r\n[window]\r\nX1=10\r\ny1=20\r\n\r\n; panels\r\n[links]\r\nopen=0\r\n");
    // The name matches without regard to case, but the line keeps its own spelling X1; only the
    // value changes.
    EXPECT_TRUE(WritePrivateProfileString("WINDOW", "x1", "-4", "korvan.ini"));
    // A new key goes right behind y1, the last key of its section, and so stays ahead of the blank
    // line and the comment that lead to [links].
    EXPECT_TRUE(WritePrivateProfileString("window", "max", "1", "korvan.ini"));
    EXPECT_TRUE(WritePrivateProfileString("links", "x", "110", "korvan.ini"));
    // A missing section is added at the end after a blank line, with the carriage return and line
    // feed the file already uses.
    EXPECT_TRUE(WritePrivateProfileString("general", "open", "1", "korvan.ini"));
    EXPECT_EQ(text(),
              "; Korvan settings\r\n[window]\r\nX1=-4\r\ny1=20\r\nmax=1\r\n\r\n; panels\r\n[links]\r\nopen=0\r\n"
              "x=110\r\n\r\n[general]\r\nopen=1\r\n");
}

TEST_F(Profile, a_write_of_the_value_a_line_holds_already_leaves_the_file_alone) {
    give("[window]\nx1 = 10\ny1=20\n");
    // A new file put in place of the old one would normally have another inode number, so equal
    // numbers show that the write was skipped.
    struct stat before {}, after {};
    ASSERT_EQ(stat((windir + "/korvan.ini").c_str(), &before), 0);
    EXPECT_TRUE(WritePrivateProfileString("window", "y1", "20", "korvan.ini"));
    ASSERT_EQ(stat((windir + "/korvan.ini").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced";
    // The same value in another spelling of the line is still written in the usual form.
    EXPECT_TRUE(WritePrivateProfileString("window", "x1", "10", "korvan.ini"));
    // The value was the same, but "x1 = 10" with blanks is not the form a write produces, so the
    // line is rewritten.
    EXPECT_EQ(text(), "[window]\nx1=10\ny1=20\n");
}

// The profile cache's clock, three seconds ahead: every file written now counts as settled.
time_t threeSecondsAhead() { return time(nullptr) + 3; }

// A file that has not changed for a while is kept after its first read; a change in place, of the same
// size, or a replacement by another program, is still seen at the next read.
TEST_F(Profile, a_file_kept_from_an_earlier_read_shows_every_later_change) {
    give("[s]\nk=1\n");
    // Set after the file is written and before the first read, so that this read already finds the
    // file settled and may keep it.
    wallclock::set(threeSecondsAhead);
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 0, "korvan.ini"), 1u);
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 0, "korvan.ini"), 1u);
    // Both contents are 8 bytes long, so the size alone cannot give the change away.
    give("[s]\nk=2\n");
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 0, "korvan.ini"), 2u) << "changed in place";
    sys::writeFile(windir + "/other.ini", "[s]\nk=3\n");
    // The rename puts a different file of the same size under the old name.
    ASSERT_EQ(rename((windir + "/other.ini").c_str(), (windir + "/korvan.ini").c_str()), 0);
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 0, "korvan.ini"), 3u) << "replaced";
    wallclock::set(nullptr);
}

// The kept lines against another program's change, for a file just written (read again while its
// times may not have settled: a change in place of the same size is seen by its bytes) and for a settled
// one, whether this program's last look at the file was a read or its own write.
TEST_F(Profile, the_next_read_sees_a_write_of_this_program_and_any_later_change_of_another) {
    // Each source has its own value, so a wrong result tells which contents were read: 1 is the
    // first file, 4 the program's own write, 2 the change in place, 3 the replacement and 9 the
    // default once the file is gone.
    enum Change { inPlace, replaced, removed };
    struct Case {
        const char* what;
        bool settledClock;
        bool ownWrite;  // the file was last written by this program, k=4, before the change
        Change change;
        unsigned expected;
    } cases[] = {
        {"fresh, changed in place", false, false, inPlace, 2},
        {"fresh, replaced", false, false, replaced, 3},
        {"fresh, removed", false, false, removed, 9},
        {"fresh, own write, then changed in place", false, true, inPlace, 2},
        {"fresh, own write, then replaced", false, true, replaced, 3},
        {"fresh, own write, then removed", false, true, removed, 9},
        {"settled, replaced", true, false, replaced, 3},
        {"settled, removed", true, false, removed, 9},
        {"settled, own write, then replaced", true, true, replaced, 3},
        {"settled, own write, then removed", true, true, removed, 9},
    };
    const std::string path = windir + "/korvan.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the file for each case, since the one before may have changed, replaced or
        // removed it.
        give("[s]\nk=1\n");
        if (c.settledClock) wallclock::set(threeSecondsAhead);
        unsigned before = 1;
        if (c.ownWrite) {
            EXPECT_TRUE(WritePrivateProfileString("s", "k", "4", "korvan.ini"));
            before = 4;
        }
        EXPECT_EQ(GetPrivateProfileInt("s", "k", 9, "korvan.ini"), before);
        // The second read is the one that kept lines can answer, so the change below meets a file
        // that has been read twice.
        EXPECT_EQ(GetPrivateProfileInt("s", "k", 9, "korvan.ini"), before);
        switch (c.change) {
        case inPlace:
            give("[s]\nk=2\n");
            break;
        case replaced:
            sys::writeFile(windir + "/other.ini", "[s]\nk=3\n");
            ASSERT_EQ(rename((windir + "/other.ini").c_str(), path.c_str()), 0);
            break;
        case removed:
            ASSERT_EQ(unlink(path.c_str()), 0);
            break;
        }
        EXPECT_EQ(GetPrivateProfileInt("s", "k", 9, "korvan.ini"), c.expected);
        // Asked again because the read before may have kept new lines, and these must be right as
        // well.
        EXPECT_EQ(GetPrivateProfileInt("s", "k", 9, "korvan.ini"), c.expected);
        // Puts the clock back before the next case, which may need its file to count as just
        // written.
        wallclock::set(nullptr);
    }
}

TEST_F(Profile, a_null_value_deletes_the_key_and_a_null_key_the_section) {
    give("[a]\nk=1\nl=2\n[b]\nm=3\n");
    EXPECT_TRUE(WritePrivateProfileString("a", "k", nullptr, "korvan.ini"));
    EXPECT_EQ(text(), "[a]\nl=2\n[b]\nm=3\n");
    // With a null key the header goes along with the keys left under it; [b] keeps its lines
    // unchanged.
    EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, "korvan.ini"));
    EXPECT_EQ(text(), "[b]\nm=3\n");
}

TEST_F(Profile, a_value_with_a_line_break_is_refused_and_cannot_add_lines) {
    give("[configuration]\nmixer=x\n");
    // Written as it stands, the text behind the line break would become an [options] section of
    // its own. The call returns false and the old value stays.
    EXPECT_FALSE(WritePrivateProfileString("configuration", "mixer", "/tmp/a\n[options]\nsavesettings=0", "korvan.ini"));
    EXPECT_EQ(text(), "[configuration]\nmixer=x\n");
}

TEST_F(Profile, a_path_with_a_directory_is_used_as_it_stands) {
    std::string path = scratch.file("elsewhere.ini");
    EXPECT_TRUE(WritePrivateProfileString("s", "k", "v", path.c_str()));
    EXPECT_EQ(sys::readFile(path), "[s]\nk=v\n");
    // The directory in the path bypasses ZANTRA_WINDIR, so the windows directory is not even
    // created.
    EXPECT_FALSE(sys::exists(windir));
}

TEST_F(Profile, a_settings_file_that_is_a_link_stays_a_link) {
    std::string real = scratch.file("dotfiles.ini");
    sys::writeFile(real, "[s]\nk=1\n");
    std::filesystem::create_directories(windir);
    // These narrow permissions differ from what a new file usually gets, so the check at the end
    // notices if the write does not carry them over.
    chmod(real.c_str(), 0600);
    std::filesystem::create_symlink(real, windir + "/korvan.ini");
    // The write has to reach the file the link points to. Renaming a new file over korvan.ini
    // would turn the link into a plain file and leave k=1 in the real one.
    EXPECT_TRUE(WritePrivateProfileString("s", "k", "2", "korvan.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(windir + "/korvan.ini"));
    EXPECT_EQ(sys::readFile(real), "[s]\nk=2\n");
    struct stat info {};
    ASSERT_EQ(stat(real.c_str(), &info), 0);
    // The mask removes the file type from st_mode and leaves the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(Profile, a_link_that_leads_nowhere_is_left_alone_and_nothing_is_written) {
    std::filesystem::create_directories(windir);
    // The directory "gone" is never made, so the target cannot simply be created through the link.
    std::string missing = scratch.file("gone/korvan.ini");
    std::filesystem::create_symlink(missing, windir + "/korvan.ini");
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "2", "korvan.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(windir + "/korvan.ini"));
    EXPECT_EQ(std::filesystem::read_symlink(windir + "/korvan.ini").string(), missing);
    // For a read, a link without a target is the same as a missing file.
    EXPECT_EQ(get("s", "k", "default"), "default");
}

TEST_F(Profile, binary_garbage_and_a_line_of_ten_thousand_characters_give_the_defaults) {
    std::string garbage;
    for (int i = 0; i < 70000; ++i) {
        // 7919 is odd, so each run of 256 steps passes through all 256 byte values, in the same
        // order every time. The largest product, 69999 * 7919 = 554322081, still fits an int.
        char c = static_cast<char>((i * 7919) % 256);
        garbage += c == '=' ? '\0' : c;  // no key lines in it, so the expected file below is known
    }
    std::string longLine(10000, '[');
    // Three hard cases in one file: the garbage, a header that is never closed, and a key and
    // value of ten thousand characters each. None of them may be taken for the sections asked for
    // below.
    give(garbage + "\n" + longLine + "\n" + std::string(10000, 'k') + "=" + std::string(10000, '9') + "\n");
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("window", "x1", 5, "korvan.ini")), 5);
    EXPECT_EQ(get("configuration", "cbklister", "lumet.exe"), "lumet.exe");

    // A long value in a real section is cut to the buffer; the write keeps the garbage as it was.
    give("[s]\nk=" + std::string(10000, 'v') + "\n" + garbage);
    EXPECT_EQ(get("s", "k").size(), 255u);
    EXPECT_TRUE(WritePrivateProfileString("s", "k2", "1", "korvan.ini"));
    // The new key follows k, the last key line, as the garbage holds no equals sign; the garbage
    // comes after it byte for byte.
    EXPECT_EQ(text(), "[s]\nk=" + std::string(10000, 'v') + "\nk2=1\n" + garbage);
}

}  // namespace
