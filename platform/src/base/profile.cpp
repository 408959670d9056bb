// Private-profile files: [section] headers and key=value lines, matched without regard to case.
//
// A read takes the first matching key of the first matching sections, in file order. A write
// changes or adds one line and keeps every other line, comment, line end and the order; it
// creates the file (and the Windows directory) and the section when missing. The file is replaced
// through a temporary file and a rename, so a reader never sees half of it. Only a regular file is a
// settings file: anything else (a pipe, a device, a directory) reads as empty and is never written; a
// file reached through a symbolic link is replaced at the link's end, the link kept.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "files.h"
#include "platform.h"
#include "registry.h"
#include "wallclock.h"

namespace {

// Far beyond any settings file; a bigger one is read up to here.
constexpr size_t maximumFileSize = 16 * 1024 * 1024;

struct Line {
    std::string text;    // without its line end
    std::string ending;  // "\r\n", "\n" or "" (the last line without one)
};

std::string resolve(LPCSTR file) {
    std::string name = file != nullptr ? file : "";
    if (name.find('/') != std::string::npos) return name;
    return paths::windowsDirectory() + "/" + name;
}

// The file last read or written, kept while it is the same on disk: a program reads some forty keys of
// its settings at start and writes as many at its end, and each would otherwise open and parse the file
// again. Each read still looks at the file (one stat): a replacement (a new inode) or a change in place
// shows in its size or times, except within one tick of the file system's clock. So a file changed
// shortly before it was read is read again at the next read; the parsed lines are kept all the same
// when its bytes are those already parsed. "Shortly" is two seconds for a file system whose times
// count whole seconds, and a twentieth of a second for one with finer times (the kernel's tick, on
// which those times advance, is at most a hundredth).
using Lines = std::shared_ptr<const std::vector<Line>>;

struct ReadCache {
    std::mutex mutex;
    std::string path;  // empty: nothing kept
    struct stat identity {};
    bool settled = false;  // no change to the file can have its identity
    std::string text;      // the bytes the lines were parsed from
    Lines lines;
};

ReadCache& readCache() {
    static ReadCache cache;
    return cache;
}

const Lines& noLines() {
    static const Lines none = std::make_shared<const std::vector<Line>>();
    return none;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Whether a change after `now` would give the file times other than those it has.
bool settled(const struct stat& file, const timespec& now) {
    bool wholeSeconds = file.st_mtim.tv_nsec == 0 && file.st_ctim.tv_nsec == 0;
    if (wholeSeconds) {
        constexpr time_t margin = 2;
        return file.st_mtim.tv_sec + margin < now.tv_sec && file.st_ctim.tv_sec + margin < now.tv_sec;
    }
    constexpr long long margin = 50'000'000;  // nanoseconds
    auto nanoseconds = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    long long at = nanoseconds(now);
    return nanoseconds(file.st_mtim) + margin < at && nanoseconds(file.st_ctim) + margin < at;
}

std::vector<Line> parseLines(const std::string& text);

// Keeps the lines of the file at `path` as it is now; `identity` is the file's, taken before `now`
// and before its bytes were read.
void keep(ReadCache& cache, const std::string& path, const struct stat& identity, const timespec& now,
          std::string text, const Lines& lines) {
    cache.path = path;
    cache.identity = identity;
    cache.settled = settled(identity, now);
    cache.text = std::move(text);
    cache.lines = lines;
}

Lines readLines(const std::string& path) {
    ReadCache& cache = readCache();
    std::lock_guard guard(cache.mutex);
    struct stat identity {};
    if (stat(path.c_str(), &identity) != 0) {
        cache.path.clear();
        return noLines();
    }
    bool kept = !cache.path.empty() && cache.path == path;
    if (kept && cache.settled && sameFile(identity, cache.identity)) return cache.lines;
    cache.path.clear();
    int fd = files::openRegular(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return noLines();
    bool regular = fstat(fd, &identity) == 0 && S_ISREG(identity.st_mode);
    timespec now = wallclock::precise();
    std::string text;
    char buffer[65536];
    ssize_t count;
    while (text.size() < maximumFileSize && (count = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, count);
    close(fd);
    Lines lines = kept && text == cache.text ? cache.lines : std::make_shared<const std::vector<Line>>(parseLines(text));
    if (regular) keep(cache, path, identity, now, std::move(text), lines);
    return lines;
}

std::vector<Line> parseLines(const std::string& text) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        Line line;
        if (end == std::string::npos) {
            line.text = text.substr(start);
            start = text.size();
        } else {
            line.text = text.substr(start, end - start);
            line.ending = "\n";
            start = end + 1;
        }
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.ending = "\r" + line.ending;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The parsing works on views into the kept lines: a read copies nothing but the value it returns.
std::string_view trim(std::string_view text) {
    size_t start = 0, end = text.size();
    while (start < end && isBlank(text[start])) ++start;
    while (end > start && isBlank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

bool sameName(std::string_view a, const char* b) {
    size_t length = std::strlen(b);
    if (a.size() != length) return false;
    for (size_t i = 0; i < length; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// "[name]" (blanks allowed around): the section's name.
bool sectionHeader(std::string_view text, std::string_view& name) {
    std::string_view line = trim(text);
    if (line.size() < 2 || line[0] != '[') return false;
    size_t close = line.find(']');
    if (close == std::string_view::npos) return false;
    name = trim(line.substr(1, close - 1));
    return true;
}

// "key=value" outside comments: the trimmed key and value.
bool keyLine(std::string_view text, std::string_view& key, std::string_view& value) {
    std::string_view line = trim(text);
    if (line.empty() || line[0] == ';' || line[0] == '[') return false;
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    key = trim(line.substr(0, equals));
    value = trim(line.substr(equals + 1));
    return !key.empty();
}

bool findValue(const std::vector<Line>& lines, const char* section, const char* key, std::string& value) {
    bool inSection = false;
    std::string_view name, foundKey, foundValue;
    for (const Line& line : lines) {
        if (sectionHeader(line.text, name)) inSection = sameName(name, section);
        else if (inSection && keyLine(line.text, foundKey, foundValue) && sameName(foundKey, key)) {
            value.assign(foundValue);
            return true;
        }
    }
    return false;
}

// A list of names, each ending in 0, the list in a further 0; cut to the buffer as the platform does.
int copyList(const std::vector<std::string>& names, LPSTR buffer, int size) {
    if (size < 2) {
        if (size == 1) buffer[0] = '\0';
        return 0;
    }
    // A cut list ends at the last two bytes: the cut name's 0 and the list's. Names that filled the
    // buffer up to its last byte leave nothing of the next one.
    size_t last = static_cast<size_t>(size) - 2, used = 0;
    for (const std::string& name : names) {
        if (used + name.size() + 1 > last + 1) {
            if (used < last) std::memcpy(buffer + used, name.data(), last - used);
            buffer[last] = '\0';
            buffer[last + 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + used, name.data(), name.size());
        used += name.size();
        buffer[used++] = '\0';
    }
    buffer[used] = '\0';
    return static_cast<int>(used);
}

// Says once on standard error that the settings could not be written where their name leads, and why:
// the first write that fails says it, the others of the run keep quiet.
void reportNotSaved(const std::string& name, const std::string& why) {
    static std::once_flag reported;
    std::call_once(reported, [&] {
        std::fprintf(stderr, "zantra: %s %s; the settings were not saved\n", name.c_str(), why.c_str());
    });
}

// A file larger than the reader takes would be written back cut short, its sections beyond lost.
bool tooLargeToKeep(const std::string& path) {
    struct stat target {};
    return stat(path.c_str(), &target) == 0 && static_cast<unsigned long long>(target.st_size) > maximumFileSize;
}

// The file a link names is replaced only when it is a regular file that could be read (its lines are
// kept), or when nothing is there yet.
bool replaceable(const std::string& path) {
    struct stat target {};
    if (path.empty()) return false;
    if (stat(path.c_str(), &target) != 0) return errno == ENOENT;
    int fd = files::openRegular(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool writeLines(const std::string& name, const std::vector<Line>& lines) {
    std::string path = files::realFile(name);
    if (!replaceable(path)) {
        reportNotSaved(name, "is not a regular file that can be read");
        return false;
    }
    if (tooLargeToKeep(path)) {
        reportNotSaved(name, "is larger than the 16 MiB a settings file may hold and is left as it is");
        return false;
    }
    std::string text;
    for (const Line& line : lines) text += line.text + line.ending;
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    auto failed = [&](int error) {
        reportNotSaved(name, std::string("could not be written (") + std::strerror(error) + ")");
        return false;
    };
    if (!paths::ensureDirectory(dir)) return failed(errno);

    struct stat info {};
    bool exists = stat(path.c_str(), &info) == 0;
    std::string temporary = path + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return failed(errno);
    bool ok = true;
    int error = 0;
    if (exists) files::takeModeAndOwner(fd, info);
    else ok = fchmod(fd, 0644) == 0;
    if (!ok) error = errno;
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t count = write(fd, text.data() + done, text.size() - done);
        if (count <= 0) {
            ok = false;
            error = count < 0 ? errno : ENOSPC;
        } else {
            done += static_cast<size_t>(count);
        }
    }
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        return failed(error);
    }
    // The next read finds these lines kept: it still checks the file's bytes until its times have settled.
    ReadCache& cache = readCache();
    std::lock_guard guard(cache.mutex);
    struct stat identity {};
    if (stat(name.c_str(), &identity) == 0)
        keep(cache, name, identity, wallclock::precise(), std::move(text), std::make_shared<const std::vector<Line>>(lines));
    else
        cache.path.clear();
    return true;
}

bool endsLine(const Line& line) { return line.ending.find('\n') != std::string::npos; }

// Gives a line a whole line break before a successor: one without any gets the file's; a lone carriage
// return, which the reader took off the line's text, gets its line feed, so the text reads back as it was.
void endLine(Line& line, const std::string& ending) {
    if (endsLine(line)) return;
    line.ending = line.ending.empty() ? ending : line.ending + "\n";
}

bool hasLineBreak(const char* text) { return text != nullptr && std::strpbrk(text, "\r\n") != nullptr; }

}  // namespace

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    std::string value;
    if (section == nullptr || key == nullptr || !findValue(*readLines(resolve(file)), section, key, value))
        return static_cast<UINT>(defaultValue);
    size_t i = 0;
    while (i < value.size() && isBlank(value[i])) ++i;
    bool negative = i < value.size() && value[i] == '-';
    if (negative) ++i;
    // Wraps like the platform's integer rather than overflowing.
    UINT number = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) number = number * 10 + (value[i] - '0');
    return negative ? 0U - number : number;
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size, LPCSTR file) {
    if (buffer == nullptr || size <= 0) return 0;
    Lines kept = readLines(resolve(file));
    const std::vector<Line>& lines = *kept;

    // A NULL section lists the sections, a NULL key the keys of the section.
    if (section == nullptr || key == nullptr) {
        std::vector<std::string> names;
        bool inSection = false;
        std::string_view name, foundKey, foundValue;
        for (const Line& line : lines) {
            if (sectionHeader(line.text, name)) {
                inSection = section != nullptr && sameName(name, section);
                if (section == nullptr) names.emplace_back(name);
            } else if (inSection && keyLine(line.text, foundKey, foundValue)) {
                names.emplace_back(foundKey);
            }
        }
        return copyList(names, buffer, size);
    }

    std::string value;
    if (!findValue(lines, section, key, value)) value = defaultValue != nullptr ? defaultValue : "";
    size_t length = std::min(value.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, value.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

// A NULL value deletes the key, a NULL key the whole section. Names and values with line breaks are
// refused: they would add lines of their own to the file.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (section == nullptr) return TRUE;  // the platform's "flush the cache": writes are never held back
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) return FALSE;
    const std::string path = resolve(file);
    std::vector<Line> lines = *readLines(path);
    // New lines end as the file's first line does. A line end without a line feed (a lone carriage
    // return on the file's last line) is no line break to the reader, so a line that gets a successor
    // after it is given a whole one.
    std::string ending = !lines.empty() && endsLine(lines.front()) ? lines.front().ending : "\n";

    // The first matching section receives the line: where it starts, its last entry and its end.
    size_t header = std::string::npos, lastEntry = std::string::npos, keyAt = std::string::npos, sectionEnd = lines.size();
    std::string_view name, foundKey, foundValue;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (sectionHeader(lines[i].text, name)) {
            if (header != std::string::npos) {
                sectionEnd = i;
                break;
            }
            if (sameName(name, section)) header = lastEntry = i;
        } else if (header != std::string::npos) {
            // A comment after the last entry may introduce the next section: the new line goes before it.
            if (keyLine(lines[i].text, foundKey, foundValue)) {
                lastEntry = i;
                if (keyAt == std::string::npos && key != nullptr && sameName(foundKey, key)) keyAt = i;
            }
        }
    }

    if (key == nullptr) {
        if (header == std::string::npos) return TRUE;
        lines.erase(lines.begin() + static_cast<long>(header), lines.begin() + static_cast<long>(sectionEnd));
        return writeLines(path, lines) ? TRUE : FALSE;
    }
    if (value == nullptr) {
        if (keyAt == std::string::npos) return TRUE;
        lines.erase(lines.begin() + static_cast<long>(keyAt));
        return writeLines(path, lines) ? TRUE : FALSE;
    }

    if (keyAt != std::string::npos) {
        keyLine(lines[keyAt].text, foundKey, foundValue);
        std::string text = std::string(foundKey) + "=" + value;  // the key keeps the spelling it has in the file
        if (text == lines[keyAt].text) return TRUE;  // the file holds the line already: nothing to replace
        lines[keyAt].text = text;
    } else {
        Line entry{std::string(key) + "=" + value, ending};
        if (header == std::string::npos) {
            if (!lines.empty()) endLine(lines.back(), ending);
            if (!lines.empty() && !trim(lines.back().text).empty()) lines.push_back(Line{"", ending});
            lines.push_back(Line{"[" + std::string(section) + "]", ending});
            lines.push_back(entry);
        } else {
            endLine(lines[lastEntry], ending);
            lines.insert(lines.begin() + static_cast<long>(lastEntry) + 1, entry);
        }
    }
    return writeLines(path, lines) ? TRUE : FALSE;
}
