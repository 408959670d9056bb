// The device file back-end ($ZANTRA_MIDI): virtual devices with a capture file, a wire rate and faults.
//   out|in <wMid> <wPid> "<name>" [capture=PATH] [rate=BAUD] [nocaps] [noopen] [noclose=N] [nolong] [noprepare]
//          [present=PATH] [feed=PATH]
// present=PATH: the port is there while PATH exists, so a test can unplug it and plug it back.
// feed=PATH (inputs): bytes appended to PATH while the input is open arrive on it, as a keyboard's bytes
// arrive on a port, so that a program without a script (on a desktop) can be played to.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files.h"
#include "midi_backend.h"

namespace midi {

namespace {

// A virtual output: what it transmits is appended to its capture (O_APPEND, so several processes
// writing one capture interleave whole writes and never overwrite each other).
bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

class FileOutputPort : public OutputPort {
public:
    FileOutputPort(int fd, std::string presence) : fd_(fd), presence_(std::move(presence)) {}
    ~FileOutputPort() override {
        if (fd_ >= 0) close(fd_);
    }
    bool present() override { return presence_.empty() || fileExists(presence_); }
    bool send(const uint8_t* bytes, size_t size) override {
        if (!present()) return false;  // unplugged: the write fails, as on a vanished port
        if (fd_ < 0) return true;      // a device without a capture takes everything
        while (size > 0) {
            ssize_t written = write(fd_, bytes, size);
            if (written < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            bytes += written;
            size -= static_cast<size_t>(written);
        }
        return true;
    }

private:
    int fd_;
    std::string presence_;
};

// A virtual input receives what the script hands to the open input device and, with a feed, what is
// appended to the feed file from its open on (the file is looked at 50 times a second).
class FileInputPort : public InputPort {
public:
    FileInputPort(std::string presence, std::string feed, InputSink sink)
        : presence_(std::move(presence)), feed_(std::move(feed)), sink_(std::move(sink)) {
        if (feed_.empty() || !sink_) return;
        struct stat info {};
        if (stat(feed_.c_str(), &info) == 0) read_ = info.st_size;
        reader_ = std::thread([this] { follow(); });
    }
    ~FileInputPort() override {
        if (!reader_.joinable()) return;
        {
            std::lock_guard guard(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        reader_.join();
    }
    bool present() override { return presence_.empty() || fileExists(presence_); }

private:
    void follow() {
        std::unique_lock guard(mutex_);
        while (!changed_.wait_for(guard, std::chrono::milliseconds(20), [&] { return stopping_; })) {
            if (!present()) continue;
            int fd = open(feed_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0) continue;
            struct stat info {};
            // Only a regular file is read: a pipe or a device could block the reader.
            if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
                if (info.st_size < read_) read_ = info.st_size;  // emptied: what is appended next counts
                uint8_t bytes[4096];
                for (ssize_t got; (got = pread(fd, bytes, sizeof bytes, read_)) > 0;) {
                    read_ += got;
                    sink_(bytes, static_cast<size_t>(got));
                }
            }
            close(fd);
        }
    }

    std::string presence_;
    std::string feed_;
    InputSink sink_;
    off_t read_ = 0;  // the feed's bytes up to here have arrived
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::thread reader_;
};

struct Word {
    std::string text;
    bool quoted = false;  // it began with a double quote
};

// Splits at blanks; double quotes group blanks into a word and are removed. False on an open quote.
bool splitLine(const std::string& line, std::vector<Word>& words) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        Word word;
        word.quoted = line[i] == '"';
        bool inQuotes = false;
        for (; i < line.size(); ++i) {
            char c = line[i];
            if (c == '"') {
                inQuotes = !inQuotes;
                continue;
            }
            if (!inQuotes && (c == ' ' || c == '\t')) break;
            word.text += c;
        }
        if (inQuotes) return false;
        words.push_back(word);
    }
    return true;
}

bool decimal(const std::string& text, unsigned long maximum, unsigned long& value) {
    if (text.empty() || text.size() > 10) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    return value <= maximum;
}

// The line without its comment: a '#' outside double quotes starts one.
std::string withoutComment(const std::string& line) {
    bool inQuotes = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') inQuotes = !inQuotes;
        if (line[i] == '#' && !inQuotes) return line.substr(0, i);
    }
    return line;
}

// Parses one device line; on failure says why.
bool parseLine(const std::vector<Word>& words, const std::string& directory, DeviceList& list, std::string& why) {
    if (words[0].text != "out" && words[0].text != "in") {
        why = "the line starts with neither out nor in";
        return false;
    }
    bool output = words[0].text == "out";
    if (words.size() < 4) {
        why = "expected out|in <wMid> <wPid> \"<name>\"";
        return false;
    }
    unsigned long mid = 0, pid = 0;
    if (!decimal(words[1].text, 65535, mid) || !decimal(words[2].text, 65535, pid)) {
        why = "wMid and wPid are numbers from 0 to 65535";
        return false;
    }
    if (!words[3].quoted) {
        why = "the device name must be in double quotes";
        return false;
    }
    Device device;
    device.name = words[3].text.substr(0, 31);
    device.mid = static_cast<uint16_t>(mid);
    device.pid = static_cast<uint16_t>(pid);
    device.lockKey = std::string("file-") + (output ? "out-" : "in-") + std::to_string(pid) + "-" + words[3].text;
    std::string capture;
    std::string presence;
    std::string feed;
    unsigned long rate = 0;
    for (size_t i = 4; i < words.size(); ++i) {
        const std::string& option = words[i].text;
        size_t equals = option.find('=');
        std::string key = option.substr(0, equals);
        std::string value = equals == std::string::npos ? std::string() : option.substr(equals + 1);
        bool hasValue = equals != std::string::npos;
        unsigned long number = 0;
        if (key == "capture" && hasValue && !value.empty()) {
            capture = value[0] == '/' ? value : directory + "/" + value;
        } else if (key == "present" && hasValue && !value.empty()) {
            presence = value[0] == '/' ? value : directory + "/" + value;
            device.watched = true;
        } else if (key == "feed" && !output && hasValue && !value.empty()) {
            feed = value[0] == '/' ? value : directory + "/" + value;
        } else if (key == "rate" && hasValue && decimal(value, 100000000, number) && number > 0) {
            rate = number;
        } else if (key == "noclose" && hasValue && decimal(value, 1000000, number)) {
            device.faults.noClose = static_cast<int>(number);
        } else if (!hasValue && key == "nocaps") {
            device.faults.noCaps = true;
        } else if (!hasValue && key == "noopen") {
            device.faults.noOpen = true;
        } else if (!hasValue && key == "nolong") {
            device.faults.noLong = true;
        } else if (!hasValue && key == "noprepare") {
            device.faults.noPrepare = true;
        } else {
            why = "unknown or malformed option " + option;
            return false;
        }
    }
    if (output) {
        // One system-exclusive message at a time, as on the system ports; with a rate, in pieces of about
        // 2 ms each, so that a reset stops the transmission near where the wire would be.
        device.pacing.baud = static_cast<unsigned>(rate);
        device.pacing.splitAtF7 = true;
        device.pacing.pieceSize = rate ? std::max<size_t>(1, rate / 10 / 500) : 0;
        device.openOutput = [capture, presence]() -> std::unique_ptr<OutputPort> {
            if (!presence.empty() && !fileExists(presence)) return nullptr;
            int fd = -1;
            if (!capture.empty()) {
                fd = open(capture.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
                if (fd < 0) return nullptr;
            }
            return std::make_unique<FileOutputPort>(fd, presence);
        };
        list.outputs.push_back(std::move(device));
    } else {
        device.openInput = [presence, feed](InputSink sink) -> std::unique_ptr<InputPort> {
            if (!presence.empty() && !fileExists(presence)) return nullptr;
            return std::make_unique<FileInputPort>(presence, feed, std::move(sink));
        };
        list.inputs.push_back(std::move(device));
    }
    return true;
}

}  // namespace

bool parseDeviceFile(const std::string& text, const std::string& directory, DeviceList& list,
                     std::vector<std::string>& problems) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<Word> words;
        std::string why;
        if (!splitLine(withoutComment(line), words)) {
            why = "a double quote is not closed";
        } else if (words.empty() || parseLine(words, directory, list, why)) {
            continue;
        }
        problems.push_back("line " + std::to_string(number) + ": " + why + ": " + line);
    }
    return problems.empty();
}

void listFileDevices(const std::string& path, DeviceList& list) {
    // Only a regular file is read: a pipe or a device could keep the program waiting here for ever.
    int fd = files::openRegular(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const char* why = errno == EINVAL || errno == EISDIR ? "not a regular file" : std::strerror(errno);
        std::fprintf(stderr, "zantra: cannot read the MIDI device file %s: %s\n", path.c_str(), why);
        return;
    }
    std::ostringstream text;
    char buffer[65536];
    ssize_t count;
    while ((count = read(fd, buffer, sizeof buffer)) > 0) text.write(buffer, count);
    close(fd);
    size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::vector<std::string> problems;
    parseDeviceFile(text.str(), directory, list, problems);
    for (const auto& problem : problems)
        std::fprintf(stderr, "zantra: MIDI device file %s, %s (line skipped)\n", path.c_str(), problem.c_str());
}

}  // namespace midi
