// Helpers for driving Korvan end to end.
#include "korvan_e2e.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace korvan {

namespace fs = std::filesystem;

// Prepares the input of an editor run, starts the editor in a sandbox and turns what it leaves
// behind into values a test can compare. An Editor holds the sandbox and the device text, and
// run() hands both to the driver. runWith() adds a thread that polls the growing transcript and
// acts in the middle of the run, where waitForLine() can follow further progress. The free
// functions at the end work on finished output: transcript lines, bank records, raw bytes and
// settings files.
const char* const chooseOutput = "dialog Midi Out Configuration: push 1";

// With the defaults, name "A" and path /x/c.mid this gives: out 2 201 "A" capture=/x/c.mid, ended
// by a newline. Lines can therefore be joined to describe several devices.
std::string outputDevice(const std::string& name, const std::string& capturePath, int manufacturer, int product,
                         const std::string& options) {
    std::string line = "out " + std::to_string(manufacturer) + " " + std::to_string(product) + " \"" + name + "\"";
    if (!capturePath.empty()) line += " capture=" + capturePath;
    if (!options.empty()) line += " " + options;
    return line + "\n";
}

Editor::Editor() {
    capture = sandbox.path("capture.mid");
    // The path is copied into the text here, so changing capture later does not move the capture;
    // devices has to be built again.
    devices = outputDevice("Virtual Wave Blaster", capture);
}

std::string Editor::bank(const std::string& name, const std::vector<std::string>& args) {
    std::string path = sandbox.path(name);
    // Lets the name contain directories, as in "dir/one.cbk".
    fs::create_directories(fs::path(path).parent_path());
    e2e::makeBank(path, args);
    return path;
}

e2e::Run Editor::run(const std::string& script, const std::vector<std::string>& args,
                     std::map<std::string, std::string> env) {
    e2e::Options options;
    options.args = args;
    options.script = script;
    // Read at each call, so a test may change devices between runs.
    options.midiDevices = devices;
    options.env = std::move(env);
    options.timeoutSeconds = 30;
    return e2e::run(sandbox, "korvan", options);
}

// The transcript of the run in progress: the sandbox's newest transcript file.
static std::string currentTranscript(const e2e::Sandbox& sandbox) {
    std::string newest;
    fs::file_time_type newestTime;
    // Opening the directory and reading a file's time report failure here instead of throwing,
    // because the editor may be changing the directory meanwhile.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(sandbox.root, ignored)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("transcript-", 0) != 0) continue;
        auto time = entry.last_write_time(ignored);
        // The first transcript is taken whatever its time, as newestTime holds nothing useful yet;
        // on equal times the one found earlier stays.
        if (newest.empty() || time > newestTime) {
            newest = entry.path().string();
            newestTime = time;
        }
    }
    return newest;
}

e2e::Run Editor::runWith(const std::string& script, const std::vector<std::string>& args, const std::string& trigger,
                         const std::function<void()>& during) {
    // Transcripts of earlier runs in this sandbox must go first, or the watcher could find the
    // trigger in one of them and fire too soon.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(sandbox.root, ignored))
        if (entry.path().filename().string().rfind("transcript-", 0) == 0) fs::remove(entry.path(), ignored);
    std::atomic<bool> done = false;
    // The watcher uses this function's locals by reference, so it has to be joined before the
    // return. If the trigger does not come within 20 seconds, during() is not called and the
    // result does not say so.
    std::thread watcher([&] {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            std::string path = currentTranscript(sandbox);
            if (!path.empty()) {
                // The whole file is read anew each round, so a line that was half written last
                // time is seen complete later.
                std::istringstream lines(e2e::readFile(path));
                for (std::string line; std::getline(lines, line);)
                    if (line.rfind(trigger, 0) == 0) {
                        // Runs on the watcher's thread while run() blocks the caller; the return
                        // after it keeps it to one call.
                        during();
                        return;
                    }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    e2e::Run result = run(script, args);
    // Releases a watcher whose trigger never came; the join then waits for a during() still at
    // work.
    done = true;
    watcher.join();
    return result;
}

// The search starts at the top of the transcript, so a line written before the call counts too.
// With a timeout of zero the answer is false without a look.
bool Editor::waitForLine(const std::string& prefix, int timeoutMilliseconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string path = currentTranscript(sandbox);
        if (!path.empty()) {
            std::istringstream lines(e2e::readFile(path));
            for (std::string line; std::getline(lines, line);)
                if (line.rfind(prefix, 0) == 0) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::vector<std::string> messages(const e2e::Run& run) {
    std::vector<std::string> out;
    for (const auto& line : run.linesOf("msgbox")) {
        auto f = e2e::fields(line);
        // In "msgbox, Zantra Korvan, Unable to start Windows help!, none, ok, ok" field 2 is the
        // text; a line with fewer than three fields is skipped.
        if (f.size() > 2) out.push_back(f[2]);
    }
    return out;
}

std::vector<std::string> titles(const e2e::Run& run) {
    std::vector<std::string> out;
    for (const auto& line : run.linesOf("title")) {
        auto f = e2e::fields(line);
        if (f.size() > 2 && f[1] == "ZantraKorvan" && f[2] != "Zantra Korvan") out.push_back(f[2]);
    }
    return out;
}

// Records lie end to end, 265 bytes each: index 2 covers bytes 530 to 794. An index past the end
// of the file makes substr throw.
std::string record(const std::string& bank, int index) { return e2e::readFile(bank).substr(265 * index, 265); }

std::string hex(const std::string& data) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, since a byte from 80 up could otherwise be negative and index outside digits.
    for (unsigned char c : data) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string bytes(const std::string& hexText) {
    std::string out;
    std::istringstream words(hexText);
    // Each word becomes one byte, and a word that is not hexadecimal becomes 00.
    for (std::string word; words >> word;) out += (char)std::strtol(word.c_str(), nullptr, 16);
    return out;
}

bool exists(const std::string& path) { return fs::exists(path); }

std::vector<std::string> temporaryFiles(const std::string& directory) {
    std::vector<std::string> found;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(directory, ignored)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("KORVAN.TMP.", 0) == 0) found.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting makes the list comparable.
    std::sort(found.begin(), found.end());
    return found;
}

std::map<std::string, std::string> readSettings(const std::string& path) {
    std::map<std::string, std::string> settings;
    std::istringstream in(e2e::readFile(path));
    std::string line, section;
    while (std::getline(in, line)) {
        // For "[options]" the bracket is at 8, so 7 characters are taken. Other lines split at
        // their first "=", so a value may contain more of them; a repeated key keeps its last
        // value, and a key before any section is stored as "/key".
        if (line.size() > 1 && line.front() == '[') section = line.substr(1, line.find(']') - 1);
        else if (size_t equals = line.find('='); equals != std::string::npos)
            settings[section + "/" + line.substr(0, equals)] = line.substr(equals + 1);
    }
    return settings;
}

}  // namespace korvan
