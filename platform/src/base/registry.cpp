// The window registry: top-level windows known to the other processes of this user and runtime directory.
//
// Layout under <runtime>/windows/, per process (the key is "<pid>-<random token>", so a reused pid
// never matches the entries of a dead process):
//   <key>.lock          held with flock while the process lives; a lock that can be taken means the
//                       process is gone, and its files are removed by whoever notices
//   <key>.sock          a Unix datagram socket; "raise <id>" asks the process to raise window id
//   <key>-<id>.win      one top-level window: four lines pid, id, class, title (backslash escapes)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "registry.h"

namespace {

std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[++i];
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool equalNoCase(const std::string& a, const char* b) {
    size_t length = std::strlen(b);
    if (a.size() != length) return false;
    for (size_t i = 0; i < length; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

std::string readWhole(const std::string& path) {
    std::string text;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return text;
    char buffer[4096];
    ssize_t count;
    while (text.size() < 65536 && (count = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, count);
    close(fd);
    return text;
}

bool writeWhole(const std::string& path, const std::string& text) {
    std::string temporary = path + ".new";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temporary.c_str());
    return ok;
}

std::string hex(uint64_t value) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%llx", static_cast<unsigned long long>(value));
    return buffer;
}

// A socket address for a file in the registry directory; a path too long for sun_path goes through
// the directory's descriptor in /proc instead.
bool socketAddress(const std::string& dir, int dirFd, const std::string& name, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::string path = dir + "/" + name;
    if (path.size() >= sizeof address.sun_path) {
        if (dirFd < 0) return false;
        path = "/proc/self/fd/" + std::to_string(dirFd) + "/" + name;
        if (path.size() >= sizeof address.sun_path) return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// This process's side of the registry, made on first use and cleaned up at exit. A forked child
// starts its own (the inherited descriptors and Qt objects belong to the parent).
class Registry {
public:
    ~Registry() { shutdown(); }

    bool ready() {
        if (owner_ == getpid()) return true;
        if (owner_ != 0) abandonInherited();
        return start();
    }
    const std::string& directory() const { return dir_; }
    int directoryFd() const { return dirFd_; }
    const std::string& key() const { return key_; }

    std::string entryName(uint64_t id) const { return key_ + "-" + hex(id) + ".win"; }

    void publish(uint64_t id, const std::string& className, const std::string& title) {
        if (!ready()) return;
        std::string text = std::to_string(getpid()) + "\n" + std::to_string(id) + "\n" + escape(className) +
                           "\n" + escape(title) + "\n";
        if (writeWhole(dir_ + "/" + entryName(id), text)) published_.insert(id);
        listen();
    }

    void withdraw(uint64_t id) {
        if (owner_ != getpid()) return;
        unlink((dir_ + "/" + entryName(id)).c_str());
        published_.erase(id);
    }

    void setHandler(void (*handler)(uint64_t)) {
        handler_ = handler;
        if (ready()) listen();
    }

    void receive() {
        if (owner_ != getpid() || socketFd_ < 0) return;
        char buffer[64];
        ssize_t count;
        while ((count = recv(socketFd_, buffer, sizeof buffer - 1, 0)) > 0) {
            buffer[count] = '\0';
            unsigned long long id = 0;
            if (std::sscanf(buffer, "raise %llu", &id) == 1 && handler_ != nullptr) handler_(id);
        }
    }

private:
    bool start() {
        dir_ = paths::runtimeDirectory() + "/windows";
        if (!paths::ensureDirectory(dir_)) return false;
        std::random_device random;
        uint64_t token = (static_cast<uint64_t>(random()) << 32) ^ random();
        key_ = std::to_string(getpid()) + "-" + hex(token);
        dirFd_ = open(dir_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);

        // The lock is taken under a temporary name and renamed into place, so nobody ever sees the
        // file of a live process unlocked.
        std::string lockPath = dir_ + "/" + key_ + ".lock";
        std::string temporary = lockPath + ".new";
        lockFd_ = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (lockFd_ < 0 || flock(lockFd_, LOCK_EX | LOCK_NB) != 0 || rename(temporary.c_str(), lockPath.c_str()) != 0) {
            if (lockFd_ >= 0) close(lockFd_);
            unlink(temporary.c_str());
            lockFd_ = -1;
            return false;
        }

        socketFd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address;
        if (socketFd_ >= 0 && socketAddress(dir_, dirFd_, key_ + ".sock", address)) {
            if (bind(socketFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                close(socketFd_);
                socketFd_ = -1;
            }
        }
        owner_ = getpid();
        return true;
    }

    // Raise requests arrive through the program's event loop (the windowing side's), once there is
    // one and a handler.
    void listen() {
        if (socketFd_ < 0 || handler_ == nullptr) return;
        registry::watchRaiseSocket(socketFd_);
    }

    void removeOwnFiles() {
        for (uint64_t id : published_) unlink((dir_ + "/" + entryName(id)).c_str());
        published_.clear();
        unlink((dir_ + "/" + key_ + ".sock").c_str());
        unlink((dir_ + "/" + key_ + ".lock").c_str());
    }

    void shutdown() {
        if (owner_ != getpid()) return;
        registry::unwatchRaiseSocket();
        removeOwnFiles();
        if (socketFd_ >= 0) close(socketFd_);
        if (lockFd_ >= 0) close(lockFd_);
        if (dirFd_ >= 0) close(dirFd_);
        socketFd_ = lockFd_ = dirFd_ = -1;
        owner_ = 0;
    }

    // In a forked child: the parent's files stay, its descriptors are closed here (the parent keeps
    // its own), its socket watcher is left alone and its raise handler is not this process's.
    void abandonInherited() {
        if (socketFd_ >= 0) close(socketFd_);
        if (lockFd_ >= 0) close(lockFd_);
        if (dirFd_ >= 0) close(dirFd_);
        socketFd_ = lockFd_ = dirFd_ = -1;
        published_.clear();
        handler_ = nullptr;
        owner_ = 0;
    }

    pid_t owner_ = 0;
    std::string dir_;
    std::string key_;
    int dirFd_ = -1;
    int lockFd_ = -1;
    int socketFd_ = -1;
    std::set<uint64_t> published_;
    void (*handler_)(uint64_t) = nullptr;
};

Registry& self() {
    static Registry registry;
    return registry;
}

struct Entry {
    std::string key;  // "<pid>-<token>" of the owning process
    std::string file;
    registry::ForeignWindow window;
};

// A process is alive while it holds its lock file. A dead one's files are removed.
bool processAlive(const std::string& dir, const std::string& key) {
    std::string lockPath = dir + "/" + key + ".lock";
    int fd = open(lockPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;  // no lock file: the process is gone (or never finished starting)
    bool alive = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (!alive) {
        unlink((dir + "/" + key + ".sock").c_str());
        unlink(lockPath.c_str());
    }
    close(fd);
    return alive;
}

std::vector<Entry> liveEntries() {
    std::vector<Entry> entries;
    const std::string dir = paths::runtimeDirectory() + "/windows";
    DIR* listing = opendir(dir.c_str());
    if (listing == nullptr) return entries;
    std::vector<std::string> names;
    while (const dirent* item = readdir(listing)) {
        std::string name = item->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".win") == 0) names.push_back(name);
    }
    closedir(listing);
    std::sort(names.begin(), names.end());

    std::map<std::string, bool> alive;
    for (const std::string& name : names) {
        size_t dash = name.find('-');
        size_t second = dash == std::string::npos ? dash : name.find('-', dash + 1);
        if (second == std::string::npos) continue;
        std::string key = name.substr(0, second);
        auto known = alive.find(key);
        if (known == alive.end()) known = alive.emplace(key, processAlive(dir, key)).first;
        std::string path = dir + "/" + name;
        if (!known->second) {
            unlink(path.c_str());
            continue;
        }
        std::string text = readWhole(path);
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        if (lines.size() < 4) continue;
        Entry entry;
        entry.key = key;
        entry.file = name;
        entry.window.pid = std::atoi(lines[0].c_str());
        entry.window.id = std::strtoull(lines[1].c_str(), nullptr, 10);
        entry.window.className = unescape(lines[2]);
        entry.window.title = unescape(lines[3]);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

namespace registry {

void publishWindow(uint64_t id, const std::string& className, const std::string& title) {
    self().publish(id, className, title);
}

void withdrawWindow(uint64_t id) { self().withdraw(id); }

bool findForeignWindow(const char* className, const char* title, ForeignWindow& found) {
    const pid_t me = getpid();
    for (const Entry& entry : liveEntries()) {
        if (entry.window.pid == me) continue;
        if (className != nullptr && *className != '\0' && !equalNoCase(entry.window.className, className)) continue;
        if (title != nullptr && *title != '\0' && !equalNoCase(entry.window.title, title)) continue;
        found = entry.window;
        return true;
    }
    return false;
}

bool raiseForeignWindow(const ForeignWindow& window) {
    for (const Entry& entry : liveEntries()) {
        if (entry.window.pid != window.pid || entry.window.id != window.id) continue;
        const std::string dir = paths::runtimeDirectory() + "/windows";
        int dirFd = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        sockaddr_un address;
        bool sent = false;
        if (socketAddress(dir, dirFd, entry.key + ".sock", address)) {
            int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            if (fd >= 0) {
                std::string message = "raise " + std::to_string(window.id);
                sent = sendto(fd, message.data(), message.size(), MSG_DONTWAIT,
                              reinterpret_cast<sockaddr*>(&address), sizeof address) ==
                       static_cast<ssize_t>(message.size());
                close(fd);
            }
        }
        if (dirFd >= 0) close(dirFd);
        return sent;
    }
    return false;
}

void setRaiseHandler(void (*handler)(uint64_t id)) { self().setHandler(handler); }

void receiveRaiseRequests() { self().receive(); }

}  // namespace registry
