// The log of the layer's demo programs: one line appended per call to the file that the environment
// variable names (nothing when it is unset), opened and closed each time so a crash loses no line;
// and its lines as the tests read them back.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

inline void appendLogLine(const char* variable, const char* format, va_list args) {
    const char* path = std::getenv(variable);
    if (!path) return;
    char line[600];
    int length = std::vsnprintf(line, sizeof line - 1, format, args);
    if (length < 0) return;
    if (length > static_cast<int>(sizeof line) - 2) length = sizeof line - 2;
    line[length++] = '\n';
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    if (write(fd, line, static_cast<size_t>(length)) < 0) {
    }
    close(fd);
}

inline std::vector<std::string> logLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
