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

void escapeInto(std::string& out, const std::string& field) {
    static const char digits[] = "0123456789ABCDEF";
    for (unsigned char c : field) {
        if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c < 0x20 || c == 0x7F) {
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

void transcribe(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) line += '\t';
        escapeInto(line, fields[i]);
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
