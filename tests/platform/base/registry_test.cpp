// The instance lock and the window registry, seen from other processes (forked children).
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <string>

#include "registry.h"
#include "sys_support.h"

namespace {

// One runtime directory for the whole test program: this process's registry side is made once.
// Its path is longer than a socket address can hold, as a deep home directory's may be.
const std::string& runtime() {
    // The directory is made on the first call and removed when this process exits normally. Forked
    // children end by _exit or a signal, which run no static destructors, so they never delete it
    // under the parent.
    static sys::ScratchDir dir;
    // The last component alone has 110 characters, more than the 108 bytes of a Linux sun_path, so
    // the path is too long whatever TMPDIR holds.
    static const std::string path = dir.path + "/" + std::string(110, 'r');
    // Runs once, with the first call. A test that points the variable elsewhere has to put it back
    // itself, as a later call of runtime() does not.
    static bool set = (setenv("ZANTRA_RUNTIME", path.c_str(), 1), true);
    (void)set;
    return path;
}

// Made on first use and kept until exit. QCoreApplication refers to argc and argv for its whole
// life, hence the statics.
QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "sys_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A child that runs commands sent down a pipe: 'p' publishes its window, 'w' withdraws it; each is
// acknowledged with one byte.
struct Child {
    pid_t pid = 0;
    int commands = -1, acks = -1;

    Child(uint64_t id, const std::string& className, const std::string& title) {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0) return;
        pid = fork();
        if (pid == 0) {
            char command;
            while (read(down[0], &command, 1) == 1) {
                if (command == 'p') registry::publishWindow(id, className, title);
                if (command == 'w') registry::withdrawWindow(id);
                // The acknowledgement follows the registry call, so when send() returns the window
                // is already published or withdrawn.
                if (write(up[1], &command, 1) != 1) break;
            }
            _exit(0);
        }
        close(down[0]);
        close(up[1]);
        commands = down[1];
        acks = up[0];
    }
    // Blocks until the child has answered. A failed ASSERT here leaves only send(), not the test
    // that called it.
    void send(char command) {
        char ack = 0;
        ASSERT_EQ(write(commands, &command, 1), 1);
        ASSERT_EQ(read(acks, &ack, 1), 1);
    }
    void kill() {
        ::kill(pid, SIGKILL);
        // A killed child stays a zombie, its pid still taken, until it is waited for.
        waitpid(pid, nullptr, 0);
        // Zero tells the destructor that nothing is left to kill; the number may by then belong to
        // another process.
        pid = 0;
    }
    ~Child() {
        // The child has inherited its own copy of the command pipe's write end, so closing the
        // parent's would not end its loop: the signal does.
        if (pid != 0) kill();
        close(commands);
        close(acks);
    }
};

int filesOf(pid_t pid) {
    int count = 0;
    // The dash keeps pid 12 from also counting the files of pid 123.
    std::string prefix = std::to_string(pid) + "-";
    for (const auto& entry : std::filesystem::directory_iterator(runtime() + "/windows"))
        count += entry.path().filename().string().rfind(prefix, 0) == 0;
    return count;
}

TEST(InstanceLock, a_second_process_sees_the_lock_until_the_holder_dies) {
    sys::ScratchDir dir;
    setenv("ZANTRA_RUNTIME", dir.path.c_str(), 1);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    if (holder == 0) {
        // True means that another process holds the lock, so the first taker reports 'n'.
        char held = registry::takeInstanceLock() ? 'y' : 'n';
        bool again = registry::takeInstanceLock();  // the holder asking again still holds it alone
        held = again ? 'y' : held;
        if (write(ready[1], &held, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char held = 0;
    // Waits for the holder's answer, so the lock is taken before the next child asks for it.
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'n');
    // Asked in a child, so that this process never becomes the holder itself.
    EXPECT_EQ(sys::inChild([] { return registry::takeInstanceLock() ? 1 : 0; }), 1);

    ::kill(holder, SIGKILL);  // a crash releases it as well as an exit
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(sys::inChild([] { return registry::takeInstanceLock() ? 1 : 0; }), 0);

    sys::ScratchDir other;
    EXPECT_EQ(sys::inChild([&] {
                  setenv("ZANTRA_RUNTIME", other.path.c_str(), 1);  // another runtime directory: apart
                  return registry::takeInstanceLock() ? 1 : 0;
              }),
              0);
    close(ready[0]);
    close(ready[1]);
    // The scratch directory goes away with this test, so later tests need the shared one named
    // again.
    setenv("ZANTRA_RUNTIME", runtime().c_str(), 1);
}

TEST(WindowRegistry, a_window_of_another_process_is_found_by_class_and_title_until_withdrawn) {
    runtime();
    Child child(7, "SysChild", "Child \\ Title\nsecond line");
    child.send('p');
    registry::ForeignWindow found;
    // A null title matches any, and case is ignored in the search, while the result carries the
    // class name as it was published.
    ASSERT_TRUE(registry::findForeignWindow("syschild", nullptr, found));
    EXPECT_EQ(found.pid, child.pid);
    EXPECT_EQ(found.id, 7u);
    EXPECT_EQ(found.className, "SysChild");
    EXPECT_EQ(found.title, "Child \\ Title\nsecond line");
    EXPECT_TRUE(registry::findForeignWindow(nullptr, "CHILD \\ TITLE\nsecond line", found));
    EXPECT_TRUE(registry::findForeignWindow("", "", found));
    // Both conditions must hold: the class fits here, the title does not.
    EXPECT_FALSE(registry::findForeignWindow("SysChild", "Other", found));
    EXPECT_FALSE(registry::findForeignWindow("SysOther", nullptr, found));

    child.send('w');
    EXPECT_FALSE(registry::findForeignWindow("SysChild", nullptr, found));
    // A withdrawn id can be published again.
    child.send('p');
    EXPECT_TRUE(registry::findForeignWindow("SysChild", nullptr, found));
}

TEST(WindowRegistry, the_entries_of_a_dead_process_are_ignored_and_removed) {
    runtime();
    Child child(9, "SysDead", "Dead");
    child.send('p');
    registry::ForeignWindow found;
    ASSERT_TRUE(registry::findForeignWindow("SysDead", nullptr, found));
    // Saved because kill() sets child.pid to 0.
    pid_t pid = child.pid;
    // Shows that there were files to remove; without it the count of 0 at the end would prove
    // little.
    EXPECT_GT(filesOf(pid), 0);
    child.kill();
    EXPECT_FALSE(registry::findForeignWindow("SysDead", nullptr, found));
    EXPECT_FALSE(registry::raiseForeignWindow(found));
    EXPECT_EQ(filesOf(pid), 0);
}

// Zero stands for no request yet, so the test publishes a nonzero id.
uint64_t raisedId = 0;
void rememberRaise(uint64_t id) { raisedId = id; }

TEST(WindowRegistry, a_raise_request_from_another_process_reaches_the_handler_on_the_program_thread) {
    runtime();
    application();
    raisedId = 0;
    registry::setRaiseHandler(rememberRaise);
    registry::publishWindow(42, "SysRaise", "Raise me");
    registry::ForeignWindow found;
    EXPECT_FALSE(registry::findForeignWindow("SysRaise", nullptr, found));  // this process's own window

    // The exit code tells which step failed: 1 the search, 2 the owner or id, 3 the raise request.
    // The child's parent is this process, hence getppid().
    EXPECT_EQ(sys::inChild([] {
                  registry::ForeignWindow window;
                  if (!registry::findForeignWindow("SysRaise", "raise ME", window)) return 1;
                  if (window.pid != getppid() || window.id != 42) return 2;
                  return registry::raiseForeignWindow(window) ? 0 : 3;
              }),
              0);
    // The child has ended by now, but the handler runs only while this thread processes events.
    // The loop stops at the first raise or after 10 seconds, and the check below then reports a
    // request that never came.
    QElapsedTimer waited;
    waited.start();
    while (raisedId == 0 && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_EQ(raisedId, 42u);

    registry::withdrawWindow(42);
    EXPECT_EQ(sys::inChild([] {
                  registry::ForeignWindow window;
                  return registry::findForeignWindow("SysRaise", nullptr, window) ? 1 : 0;
              }),
              0);
}

}  // namespace
