// The transcript: one line per event, fields separated by tabs, appended whole, so that programs
// started by a scripted program can share the file: a line in one write(), or a long one in pieces
// under the file's lock, which every writer takes. It goes to $ZANTRA_TRANSCRIPT, else to standard
// error when a script runs; otherwise it is not written.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "automation.h"

namespace {

std::mutex transcriptMutex;
int transcriptFd = -1;
bool opened = false;

int descriptor() {
    if (opened) return transcriptFd;
    opened = true;
    const char* path = std::getenv("ZANTRA_TRANSCRIPT");
    if (path && *path) {
        transcriptFd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (transcriptFd < 0) std::fprintf(stderr, "zantra: cannot open the transcript %s\n", path);
    } else if (std::getenv("ZANTRA_SCRIPT")) {
        transcriptFd = 2;
    }
    // Without a script or a transcript file nobody reads the events: a person's run stays quiet.
    return transcriptFd;
}

bool escaped(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A field as written: \t, \n and \r take two bytes, any other control byte four.
size_t escapedSize(std::string_view field) {
    size_t size = field.size();
    for (unsigned char c : field)
        if (escaped(c)) size += c == '\t' || c == '\n' || c == '\r' ? 1 : 3;
    return size;
}

void escapeInto(std::string& out, std::string_view field) {
    static const char digits[] = "0123456789ABCDEF";
    for (unsigned char c : field) {
        if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (escaped(c)) {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

// Writes all of data; false when the file takes no more.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Holds the transcript file's lock while a line is appended; another program's line waits for it.
// Standard error is not locked: it is nobody else's file.
class LineLock {
public:
    explicit LineLock(int fd) : fd(fd != 2 && flock(fd, LOCK_EX) == 0 ? fd : -1) {}
    ~LineLock() {
        if (fd >= 0) flock(fd, LOCK_UN);
    }
    LineLock(const LineLock&) = delete;
    LineLock& operator=(const LineLock&) = delete;

private:
    int fd;
};

}  // namespace

namespace automation {

// A line up to this size is made whole and written at once; a longer one (the clipboard's text) is
// escaped and written piece by piece, so that it is not held a second time. A piece escaped takes at
// most four times its bytes.
constexpr size_t wholeLine = 16 * 1024;
constexpr size_t piece = wholeLine / 4;

void transcribe(std::initializer_list<std::string_view> fields) {
    size_t size = fields.size();
    for (std::string_view field : fields) size += escapedSize(field);
    std::lock_guard lock(transcriptMutex);
    int fd = descriptor();
    if (fd < 0) return;
    std::string line;
    line.reserve(std::min(size, 2 * wholeLine));
    LineLock fileLock(fd);
    bool first = true;
    for (std::string_view field : fields) {
        if (!first) line += '\t';
        first = false;
        while (!field.empty()) {
            std::string_view part = field.substr(0, piece);
            escapeInto(line, part);
            field.remove_prefix(part.size());
            if (line.size() >= wholeLine) {
                if (!writeAll(fd, line)) return;
                line.clear();
            }
        }
    }
    line += '\n';
    writeAll(fd, line);
}

void scriptProblem(const std::string& line, const std::string& what) { transcribe({"script", line, what}); }

}  // namespace automation
