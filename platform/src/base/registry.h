// Paths, the instance lock and the window registry shared by the processes of one user.
#pragma once

#include <cstdint>
#include <string>

namespace paths {
std::string windowsDirectory();   // $ZANTRA_WINDIR, else $XDG_CONFIG_HOME/zantra, else ~/.config/zantra
std::string runtimeDirectory();   // $ZANTRA_RUNTIME, else $XDG_RUNTIME_DIR/zantra, else /tmp/zantra-<uid>; created
std::string programName();        // the running binary's name ("korvan")
std::string programDirectory();   // the directory of the running binary
// A file of the suite's own tree, found from the running binary in bin/: "lib/zantra/x.so" is
// bin/../lib/zantra/x.so, in the build tree as in an installed one wherever it was moved.
std::string suitePath(const std::string& relative);
bool ensureDirectory(const std::string& path);
}  // namespace paths

namespace registry {
// Takes the instance lock of this program; true when another process of it already holds one.
bool takeInstanceLock();

// A top-level window known to other processes while it exists.
struct ForeignWindow {
    int pid = 0;
    uint64_t id = 0;
    std::string className;
    std::string title;
};
void publishWindow(uint64_t id, const std::string& className, const std::string& title);
void withdrawWindow(uint64_t id);
// Finds a window of another live process; an empty className or title matches any.
bool findForeignWindow(const char* className, const char* title, ForeignWindow& found);
// Asks the owning process to raise and activate the window.
bool raiseForeignWindow(const ForeignWindow& window);
// In this process: called (on the program's thread) when another process asks to raise window id.
void setRaiseHandler(void (*handler)(uint64_t id));
// Hands the requests waiting on this process's raise socket to the handler.
void receiveRaiseRequests();
// The event loop that watches the raise socket is the windowing side's (windowing/registry_watch.cpp): it calls
// receiveRaiseRequests on the program's thread. Watching needs an application (false while there is
// none) and is started once per process; unwatching stops it.
bool watchRaiseSocket(int fd);
void unwatchRaiseSocket();
}  // namespace registry
