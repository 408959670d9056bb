// Paths of the layer: the Windows directory, the runtime directory and the running program.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform.h"
#include "registry.h"

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string homeDirectory() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    if (const passwd* entry = getpwuid(getuid())) return entry->pw_dir;
    return "/";
}

// The resolved path of the running binary; empty when /proc is not there.
const std::string& executablePath() {
    static const std::string path = [] {
        std::string buffer(4096, '\0');
        ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
        if (length <= 0) return std::string();
        buffer.resize(static_cast<size_t>(length));
        return buffer;
    }();
    return path;
}

// The fallback under /tmp is a name anyone can take first. Only a directory of this user's, closed
// to others, is used; otherwise this process works in a private one of its own (it then sees no
// other instance, which is the lesser harm).
std::string sharedTemporaryRuntime() {
    const std::string shared = "/tmp/zantra-" + std::to_string(getuid());
    mkdir(shared.c_str(), 0700);
    struct stat info {};
    if (lstat(shared.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
        (info.st_mode & 022) == 0)
        return shared;
    static const std::string own = [&] {
        std::string pattern = shared + "-XXXXXX";
        return mkdtemp(pattern.data()) != nullptr ? pattern : shared;
    }();
    return own;
}

}  // namespace

namespace paths {

std::string windowsDirectory() {
    std::string dir = environment("ZANTRA_WINDIR");
    if (!dir.empty()) return dir;
    std::string config = environment("XDG_CONFIG_HOME");
    if (!config.empty()) return config + "/zantra";
    return homeDirectory() + "/.config/zantra";
}

std::string runtimeDirectory() {
    std::string dir = environment("ZANTRA_RUNTIME");
    if (dir.empty()) {
        std::string runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty()) return sharedTemporaryRuntime();
        dir = runtime + "/zantra";
    }
    ensureDirectory(dir);
    return dir;
}

std::string programName() {
    const std::string& path = executablePath();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string programDirectory() {
    const std::string& path = executablePath();
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string suitePath(const std::string& relative) {
    std::string dir = programDirectory();
    return (dir == "/" ? "" : dir) + "/../" + relative;
}

// Creates the directory and its missing parents, private to the user (the runtime directory holds
// locks and sockets; the Windows directory the user's settings).
bool ensureDirectory(const std::string& path) {
    if (path.empty()) return false;
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string parent = path.substr(0, slash);
        if (mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace paths

UINT GetStateDirectory(LPSTR buffer, UINT size, BOOL create) {
    std::string state = environment("XDG_STATE_HOME");
    std::string dir = (state.empty() ? homeDirectory() + "/.local/state" : state) + "/zantra";
    if (create && !paths::ensureDirectory(dir)) return 0;
    if (buffer == nullptr || size <= dir.size()) return static_cast<UINT>(dir.size() + 1);
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    return static_cast<UINT>(dir.size());
}
