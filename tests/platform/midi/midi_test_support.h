// Support for the MIDI tests: a scratch directory, notifications recorded instead of posted, a device file
// in the environment, and runs of the helper process.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "midi_backend.h"
#include "platform.h"

extern char** environ;

namespace miditest {

using Bytes = std::vector<uint8_t>;

struct ScratchDirectory {
    std::string path;
    ScratchDirectory() {
        char pattern[] = "/tmp/zantra-midi-test-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~ScratchDirectory() { std::filesystem::remove_all(path); }
    std::string file(const std::string& name) const { return path + "/" + name; }
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline Bytes readBytes(const std::string& path) {
    std::string text = readFile(path);
    return Bytes(text.begin(), text.end());
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A long message of records like the synthesiser's patches: F0, count - 2 data bytes, F7; each record's
// data bytes differ so that a lost or repeated record shows.
inline Bytes records(size_t count, size_t size = 265) {
    Bytes out;
    for (size_t r = 0; r < count; ++r) {
        out.push_back(0xF0);
        for (size_t i = 1; i + 1 < size; ++i) out.push_back(static_cast<uint8_t>((r * 7 + i) & 0x7F));
        out.push_back(0xF7);
    }
    return out;
}

// Notifications land here instead of a window's queue.
struct Notification {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::chrono::steady_clock::time_point when;
};

class Recorder {
public:
    static Recorder& instance() {
        static Recorder recorder;
        return recorder;
    }
    static BOOL record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        Recorder& r = instance();
        {
            std::lock_guard guard(r.mutex_);
            r.seen_.push_back({hwnd, message, wParam, lParam, std::chrono::steady_clock::now()});
        }
        r.changed_.notify_all();
        return TRUE;
    }
    void install() {
        clear();
        midi::setNotifier(&Recorder::record);
    }
    void clear() {
        std::lock_guard guard(mutex_);
        seen_.clear();
    }
    std::vector<Notification> seen() {
        std::lock_guard guard(mutex_);
        return seen_;
    }
    std::vector<Notification> of(UINT message) {
        std::vector<Notification> out;
        for (const auto& n : seen())
            if (n.message == message) out.push_back(n);
        return out;
    }
    // Waits until count notifications of this message have arrived.
    bool waitFor(UINT message, size_t count = 1, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock guard(mutex_);
        return changed_.wait_for(guard, timeout, [&] {
            size_t n = 0;
            for (const auto& s : seen_) n += s.message == message;
            return n >= count;
        });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Notification> seen_;
};

// A window handle for callbacks: only compared, never used as a window.
inline HWND fakeWindow(uintptr_t n = 0x1000) { return reinterpret_cast<HWND>(n); }

// Puts a device file and a runtime directory of its own into this process's environment.
inline void useDeviceFile(const ScratchDirectory& scratch, const std::string& devices) {
    writeFile(scratch.file("devices.txt"), devices);
    setenv("ZANTRA_MIDI", scratch.file("devices.txt").c_str(), 1);
    setenv("ZANTRA_RUNTIME", scratch.file("runtime").c_str(), 1);
    midi::reloadDevices();
}

inline UINT outputNamed(const std::string& name) {
    for (UINT i = 0; i < midiOutGetNumDevs(); ++i) {
        MIDIOUTCAPS caps{};
        if (midiOutGetDevCaps(i, &caps, sizeof caps) == MMSYSERR_NOERROR && name == caps.szPname) return i;
    }
    return static_cast<UINT>(-1);
}

inline UINT inputNamed(const std::string& name) {
    for (UINT i = 0; i < midiInGetNumDevs(); ++i) {
        MIDIINCAPS caps{};
        if (midiInGetDevCaps(i, &caps, sizeof caps) == MMSYSERR_NOERROR && name == caps.szPname) return i;
    }
    return static_cast<UINT>(-1);
}

// Waits until a file holds at least size bytes.
inline bool waitForSize(const std::string& path, size_t size, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        auto now = std::filesystem::file_size(path, error);
        if (!error && now >= size) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The helper process (midi_helper): its exit code, standard output and standard error.
struct HelperRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class Helper {
public:
    // Starts the helper (or a copy of it at program) with args and the current environment plus env;
    // standard input is a pipe that stays open until finish() or kill().
    Helper(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
           const ScratchDirectory& scratch, const std::string& program = MIDI_HELPER) {
        static int counter = 0;
        std::string tag = std::to_string(getpid()) + "-" + std::to_string(++counter);
        outPath_ = scratch.file("helper-out-" + tag);
        errPath_ = scratch.file("helper-err-" + tag);
        std::vector<std::string> envStrings;
        for (char** e = environ; *e; ++e) {
            std::string kv = *e;
            if (!env.count(kv.substr(0, kv.find('=')))) envStrings.push_back(kv);
        }
        for (const auto& [k, v] : env) envStrings.push_back(k + "=" + v);
        std::vector<char*> envp;
        for (auto& s : envStrings) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::vector<std::string> argStrings{program};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& s : argStrings) argv.push_back(s.data());
        argv.push_back(nullptr);
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
        stdinFd_ = pipeFds[1];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[0]);
    }
    ~Helper() {
        if (pid_ > 0) kill();
    }
    // Waits until the helper's standard output holds text.
    bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (readFile(outPath_).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Closes its standard input and waits for its end.
    HelperRun finish() {
        if (stdinFd_ >= 0) close(stdinFd_);
        stdinFd_ = -1;
        return wait();
    }
    HelperRun kill() {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
        return finish();
    }

private:
    HelperRun wait() {
        HelperRun run;
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pid_ = -1;
        }
        run.out = readFile(outPath_);
        run.err = readFile(errPath_);
        return run;
    }
    pid_t pid_ = -1;
    int stdinFd_ = -1;
    std::string outPath_, errPath_;
};

inline HelperRun runHelper(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                           const ScratchDirectory& scratch, const std::string& program = MIDI_HELPER) {
    return Helper(args, env, scratch, program).finish();
}

}  // namespace miditest
