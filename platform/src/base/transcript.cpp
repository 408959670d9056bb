// The transcript: one line per event, fields separated by tabs, appended with one write() per line
// so that programs started by a scripted program can share the file. It goes to $ZANTRA_TRANSCRIPT,
// else to standard error when a script runs; otherwise it is not written.
#include <fcntl.h>
#include <unistd.h>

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

}  // namespace

namespace automation {

// The line is made at its final size, so that a long field (the clipboard's text) is held once more
// only, not in the copies a growing string leaves behind.
void transcribe(std::initializer_list<std::string_view> fields) {
    size_t size = fields.size();
    for (std::string_view field : fields) size += escapedSize(field);
    std::string line;
    line.reserve(size);
    bool first = true;
    for (std::string_view field : fields) {
        if (!first) line += '\t';
        first = false;
        escapeInto(line, field);
    }
    line += '\n';
    std::lock_guard lock(transcriptMutex);
    int fd = descriptor();
    if (fd < 0) return;
    const char* data = line.data();
    size_t left = line.size();
    while (left > 0) {
        ssize_t written = write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        left -= static_cast<size_t>(written);
    }
}

void scriptProblem(const std::string& line, const std::string& what) { transcribe({"script", line, what}); }

}  // namespace automation
