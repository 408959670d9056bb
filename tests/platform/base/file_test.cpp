// DOS file calls: descriptors, the read-only rules, rename and replace, and the fault seam.
#include <gtest/gtest.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform.h"
#include "sys_support.h"
#include "syscalls.h"

namespace {

// Checks the DOS-style file calls on real files in a scratch directory, comparing each return
// value with what is then on disk. Most tests use this fixture, which gives each its own
// directory. The later ones plant faults through syscalls::setFaults, which makes chosen system
// calls fail by count, and check both the reported error and the state left behind. The last test
// stands outside the fixture because its faults reach a spawned process through the environment.
class Files : public ::testing::Test {
protected:
    // Planted faults stay in force for the whole process, so without this a leftover one could
    // fail a call in the next test.
    void TearDown() override { syscalls::setFaults(""); }
    sys::ScratchDir scratch;
};

TEST_F(Files, read_write_seek_and_a_zero_count_write_truncating_at_the_position) {
    std::string path = scratch.file("bank.cbk");
    HFILE file = _lcreat(path.c_str(), 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "abcdefgh", 8), 8u);
    EXPECT_EQ(_llseek(file, 3, FILE_BEGIN), 3);
    // The position is 3, so writing nothing cuts "abcdefgh" down to "abc"; the seek to the end
    // then gives 3.
    EXPECT_EQ(_lwrite(file, "", 0), 0u);
    EXPECT_EQ(_llseek(file, 0, FILE_END), 3);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(sys::readFile(path), "abc");

    file = _lopen(path.c_str(), OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    char buffer[16];
    EXPECT_EQ(_lread(file, buffer, 2), 2u);
    EXPECT_EQ(_llseek(file, 0, FILE_CURRENT), 2);
    // Two of the three bytes are already read, so a request for 16 returns the one left; the next
    // read returns 0, which means end of file and not an error.
    EXPECT_EQ(_lread(file, buffer, 16), 1u);
    EXPECT_EQ(_lread(file, buffer, 16), 0u);
    EXPECT_EQ(_lwrite(file, "x", 1), static_cast<UINT>(-1));  // opened for reading only
    EXPECT_EQ(_lclose(file), 0);

    // _lcreat truncates an existing file.
    file = _lcreat(path.c_str(), 0);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(sys::readFile(path), "");
}

TEST_F(Files, errors_give_hfile_error_and_minus_one) {
    EXPECT_EQ(_lopen(scratch.file("missing").c_str(), OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen(scratch.path.c_str(), OF_READ), HFILE_ERROR);  // a directory is not a file
    EXPECT_EQ(_lopen("", OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lcreat(scratch.file("no/such/dir").c_str(), 0), HFILE_ERROR);
    char buffer[4];
    // Reads and writes return an unsigned count, so their error value is -1 converted to UINT and
    // a test for a negative result would miss it.
    EXPECT_EQ(_lread(-1, buffer, 4), static_cast<UINT>(-1));
    EXPECT_EQ(_lwrite(-1, buffer, 4), static_cast<UINT>(-1));
    EXPECT_EQ(_llseek(-1, 0, FILE_END), -1);
    EXPECT_EQ(_lclose(-1), HFILE_ERROR);
}

// The tests run as root, which the permission bits do not stop: the DOS rule is the layer's own.
TEST_F(Files, a_file_without_owner_write_permission_cannot_be_deleted_opened_for_writing_or_truncated) {
    std::string path = scratch.file("readonly.cbk");
    sys::writeFile(path, "keep");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(DeleteFileDos(path.c_str()), -1);
    OFSTRUCT info {};
    // The refusal is told apart by nErrCode: 5 for this read-only file, 2 for a name that does not
    // exist.
    EXPECT_EQ(OpenFile(path.c_str(), &info, OF_DELETE), HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, 5);
    EXPECT_EQ(_lopen(path.c_str(), OF_WRITE), HFILE_ERROR);
    EXPECT_EQ(_lopen(path.c_str(), OF_READWRITE), HFILE_ERROR);
    EXPECT_EQ(_lcreat(path.c_str(), 0), HFILE_ERROR);
    EXPECT_EQ(sys::readFile(path), "keep");
    HFILE file = _lopen(path.c_str(), OF_READ);
    EXPECT_NE(file, HFILE_ERROR);
    _lclose(file);

    // Giving the owner write permission back is enough to lift the refusal. The second delete then
    // fails because the file is gone.
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(DeleteFileDos(path.c_str()), 0);
    EXPECT_FALSE(sys::exists(path));
    EXPECT_EQ(DeleteFileDos(path.c_str()), -1);
}

TEST_F(Files, open_file_tests_deletes_and_names_files) {
    std::string path = scratch.file("a.tmp");
    OFSTRUCT info {};
    EXPECT_EQ(OpenFile(path.c_str(), &info, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, 2);
    HFILE file = OpenFile(path.c_str(), &info, OF_CREATE | OF_READWRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_STREQ(info.szPathName, path.c_str());
    EXPECT_NE(OpenFile(path.c_str(), &info, OF_EXIST), HFILE_ERROR);
    EXPECT_NE(OpenFile(path.c_str(), &info, OF_DELETE), HFILE_ERROR);
    EXPECT_FALSE(sys::exists(path));
}

TEST_F(Files, rename_fails_when_the_target_exists_and_replace_renames_over_it) {
    std::string from = scratch.file("KORVAN.TMP"), to = scratch.file("bank.cbk");
    sys::writeFile(from, "new");
    sys::writeFile(to, "old");
    EXPECT_EQ(RenameFileDos(from.c_str(), to.c_str()), -1);
    EXPECT_EQ(sys::readFile(to), "old");
    EXPECT_EQ(ReplaceFileAtomic(from.c_str(), to.c_str()), 0);
    EXPECT_EQ(sys::readFile(to), "new");
    EXPECT_FALSE(sys::exists(from));
    EXPECT_EQ(RenameFileDos(to.c_str(), from.c_str()), 0);
    EXPECT_EQ(sys::readFile(from), "new");
    // The rename before this moved the file back to its first name, so the source of this replace
    // no longer exists.
    EXPECT_EQ(ReplaceFileAtomic(to.c_str(), from.c_str()), -1);  // nothing to move
}

TEST_F(Files, a_replace_that_makes_its_target_gives_it_the_mode_of_a_new_file_not_the_temporary_ones) {
    char name[256];
    std::string base = scratch.file("KORVAN.TMP");
    lstrcpy(name, base.c_str());
    // The name is completed in the caller's buffer, so the replace below must use name and not
    // base.
    HFILE temporary = CreateUniqueFile(name);
    ASSERT_NE(temporary, HFILE_ERROR);
    EXPECT_EQ(_lwrite(temporary, "new", 3), 3u);
    _lclose(temporary);
    std::string made = scratch.file("made.syx");
    // A fixed mask makes the expected mode independent of the environment: 0666 without 022 is
    // 0644, while the temporary file itself has 0600. The old mask is put back because it belongs
    // to the whole process.
    mode_t mask = umask(022);
    EXPECT_EQ(ReplaceFileAtomic(name, made.c_str()), 0);
    umask(mask);
    struct stat info {};
    ASSERT_EQ(stat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    EXPECT_EQ(sys::readFile(made), "new");
}

TEST_F(Files, the_replace_reaches_the_real_file_and_keeps_its_links_and_mode) {
    std::string real = scratch.file("real.cbk"), linked = scratch.file("link.cbk"), second = scratch.file("second.cbk");
    sys::writeFile(real, "old");
    chmod(real.c_str(), 0600);
    ASSERT_EQ(symlink(real.c_str(), linked.c_str()), 0);
    std::string from = scratch.file("new");
    sys::writeFile(from, "new");
    EXPECT_EQ(ReplaceFileAtomic(from.c_str(), linked.c_str()), 0);
    struct stat info {};
    // lstat looks at the link itself, which must still be a link, while the stat below follows the
    // path of the real file, whose 0600 must survive.
    ASSERT_EQ(lstat(linked.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(sys::readFile(real), "new");

    // A second hard link sees the new contents: the file is rewritten, shorter contents included.
    ASSERT_EQ(link(real.c_str(), second.c_str()), 0);
    sys::writeFile(from, "n2");
    EXPECT_EQ(ReplaceFileAtomic(from.c_str(), real.c_str()), 0);
    // Renaming over real.cbk would leave this second name with the old contents. "n2" is one byte
    // shorter than "new", so a rewrite that did not cut the file would leave "n2w".
    EXPECT_EQ(sys::readFile(second), "n2");
    EXPECT_FALSE(sys::exists(from));

    // A target that is not a regular file, or a link that leads nowhere, is left as it is.
    std::string pipe = scratch.file("pipe"), loop = scratch.file("loop");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // A link to itself can never be resolved to a file.
    ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
    for (const std::string& target : {pipe, loop}) {
        sys::writeFile(from, "new");
        EXPECT_EQ(ReplaceFileAtomic(from.c_str(), target.c_str()), -1) << target;
        // A refused replace keeps its source, so the new contents are not lost.
        EXPECT_TRUE(sys::exists(from)) << target;
    }
    ASSERT_EQ(lstat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(Files, a_unique_file_is_new_private_and_never_made_through_a_link) {
    char first[OFS_MAXPATHNAME], second[OFS_MAXPATHNAME];
    std::string base = scratch.file("KORVAN.TMP");
    std::strcpy(first, base.c_str());
    std::strcpy(second, base.c_str());
    HFILE a = CreateUniqueFile(first), b = CreateUniqueFile(second);
    ASSERT_NE(a, HFILE_ERROR);
    ASSERT_NE(b, HFILE_ERROR);
    EXPECT_STRNE(first, second);
    EXPECT_EQ(std::string(first).rfind(base + ".", 0), 0u);
    // The seven added characters are the dot and six more that make the name unique.
    EXPECT_EQ(std::strlen(first), base.size() + 7);
    struct stat info {};
    ASSERT_EQ(fstat(a, &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    _lclose(a);
    _lclose(b);

    char tooLong[OFS_MAXPATHNAME];
    // The name is OFS_MAXPATHNAME - 4 characters long, since the slash takes one of the five
    // subtracted. It fits the buffer with its NUL, but seven more characters would not, so the
    // call must fail and leave the buffer unchanged.
    std::string longName = scratch.path + "/" + std::string(OFS_MAXPATHNAME - scratch.path.size() - 5, 'k');
    std::strcpy(tooLong, longName.c_str());
    EXPECT_EQ(CreateUniqueFile(tooLong), HFILE_ERROR);
    EXPECT_STREQ(tooLong, longName.c_str());
}

TEST_F(Files, only_regular_files_open_and_nothing_else_is_truncated_or_waited_on) {
    std::string pipe = scratch.file("pipe"), directory = scratch.file("dir");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
    for (const std::string& path : {pipe, directory, std::string("/dev/null")}) {
        // A plain open of a pipe for reading waits until a writer comes. No writer exists here, so
        // a call that waited would hang the test.
        EXPECT_EQ(_lopen(path.c_str(), OF_READ), HFILE_ERROR) << path;
        EXPECT_EQ(_lopen(path.c_str(), OF_READWRITE), HFILE_ERROR) << path;
        EXPECT_EQ(_lcreat(path.c_str(), 0), HFILE_ERROR) << path;
    }
    struct stat info {};
    ASSERT_EQ(stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST_F(Files, a_planted_fault_fails_exactly_the_counted_call) {
    // A count names the one call that fails, so the second write fails while the first and third
    // go through, leaving "ac" in the file.
    ASSERT_TRUE(syscalls::setFaults("write:2,close:1"));
    std::string path = scratch.file("out");
    HFILE file = _lcreat(path.c_str(), 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "a", 1), 1u);
    EXPECT_EQ(_lwrite(file, "b", 1), static_cast<UINT>(-1));
    EXPECT_EQ(_lwrite(file, "c", 1), 1u);
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
    EXPECT_EQ(_lclose(file), HFILE_ERROR);  // the failed close still closed the descriptor
    EXPECT_EQ(sys::readFile(path), "ac");

    // The plus makes the fault last from the second write onward. Setting a new list starts the
    // counts afresh: the three writes above do not count, and "x" is the first.
    ASSERT_TRUE(syscalls::setFaults("write:2+,open:2=ENOENT"));
    file = _lopen(path.c_str(), OF_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "x", 1), 1u);
    EXPECT_EQ(_lwrite(file, "y", 1), static_cast<UINT>(-1));
    EXPECT_EQ(_lwrite(file, "z", 1), static_cast<UINT>(-1));
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(_lopen(path.c_str(), OF_READ), HFILE_ERROR);
    // The error named in the list is what the caller finds in errno; it is read before another
    // call can change it.
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(Files, faults_reach_delete_rename_and_the_sync_of_a_replace) {
    std::string a = scratch.file("a"), b = scratch.file("b");
    sys::writeFile(a, "1");
    sys::writeFile(b, "2");
    ASSERT_TRUE(syscalls::setFaults("unlink:1,rename:1,fsync:1"));
    EXPECT_EQ(DeleteFileDos(a.c_str()), -1);
    EXPECT_EQ(RenameFileDos(a.c_str(), scratch.file("c").c_str()), -1);
    // The failed sync stops the replace before the target is touched, so both files keep their
    // contents.
    EXPECT_EQ(ReplaceFileAtomic(a.c_str(), b.c_str()), -1);
    EXPECT_EQ(sys::readFile(a), "1");
    EXPECT_EQ(sys::readFile(b), "2");
    // Each of the three faults has been used up by its own call, so the same replace now succeeds.
    EXPECT_EQ(ReplaceFileAtomic(a.c_str(), b.c_str()), 0);
    EXPECT_EQ(sys::readFile(b), "1");
}

TEST_F(Files, a_fault_list_that_does_not_parse_plants_nothing) {
    // In turn: no count, a count of zero, an unknown call, an unknown error name and a count that
    // is not a number.
    for (const char* bad : {"write", "write:0", "writ:1", "write:1=EWHAT", "write:x"}) {
        EXPECT_FALSE(syscalls::setFaults(bad)) << bad;
        HFILE file = _lcreat(scratch.file("f").c_str(), 0);
        // This is the first write after the rejected list, so a fault planted from "write:1=EWHAT"
        // in spite of the error would show here.
        EXPECT_EQ(_lwrite(file, "a", 1), 1u);
        EXPECT_EQ(_lclose(file), 0);
    }
}

TEST(Faults, zantra_faults_plants_faults_in_the_program_it_is_given_to) {
    sys::ScratchDir scratch;
    std::string out = scratch.file("report");
    std::vector<std::string> variables = {"SYS_PROBE_OUT=" + out, "SYS_PROBE_MODE=faults",
                                          "ZANTRA_FAULTS=write:2,close:1"};
    std::vector<char*> envp;
    // envp only points into the strings, so variables must stay alive and unchanged until the
    // spawn. The child gets these three variables and nothing of the test's own environment.
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    char name[] = "sys_probe";
    char* argv[] = {name, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, SYS_PROBE, nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    // The child must have ended before its report is read, or the file could be missing or
    // incomplete.
    waitpid(pid, &status, 0);
    // The second result is the write failed by write:2 and the last is the close failed by
    // close:1; the two writes that succeed leave the two bytes in the data file.
    EXPECT_EQ(sys::readFile(out), "1 -1 1 -1");
    EXPECT_EQ(sys::readFile(out + ".data"), "xx");
}

}  // namespace
