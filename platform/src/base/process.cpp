// Programs: WinExec without a shell, WinHelp on the HTML help, GetModuleFileName and Yield.
//
// WinExec's first word names the program (a trailing ".exe" dropped), found beside the running
// binary, then on PATH; the rest of the line after the first space is handed over as one argument,
// unchanged. "notepad" is the text viewer: $ZANTRA_NOTEPAD split into words as a shell splits them
// (quotes and backslashes, no shell run), else xdg-open.
// A line whose first word names no program but which as a whole is the path of one starts that program.
// GetExecUsage counts the programs of one name that WinExec started and that have not ended yet.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "automation.h"
#include "platform.h"
#include "registry.h"

extern char** environ;

namespace {

constexpr UINT execStarted = 33;
constexpr UINT execNotFound = 2;
constexpr UINT execFailed = 31;

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string lowercase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool endsWithNoCase(const std::string& text, const char* suffix) {
    size_t length = std::strlen(suffix);
    if (text.size() < length) return false;
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[text.size() - length + i])) != suffix[i]) return false;
    }
    return true;
}

// A name with a slash is a path; a bare name is looked for beside this program, then on PATH. Empty
// PATH entries (the current directory) are skipped: the working directory holds the user's banks.
std::string findProgram(const std::string& name) {
    if (name.empty()) return "";
    if (name.find('/') != std::string::npos) return isExecutableFile(name) ? name : "";
    std::string beside = paths::programDirectory() + "/" + name;
    if (isExecutableFile(beside)) return beside;
    const char* pathVariable = std::getenv("PATH");
    std::string search = pathVariable != nullptr ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= search.size()) {
        size_t colon = search.find(':', start);
        std::string dir = search.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        start = colon == std::string::npos ? search.size() + 1 : colon + 1;
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + name;
        if (isExecutableFile(candidate)) return candidate;
    }
    return "";
}

// A setting's command line split into words as a shell splits them, without a shell: blanks part the
// words; single quotes keep everything up to the next one; double quotes keep everything but a
// backslash before $ ` " \\ or a line end; a backslash outside quotes keeps the next character (and
// drops a line end). Nothing is expanded. False for an unclosed quote or a trailing backslash.
bool splitWords(const std::string& text, std::vector<std::string>& words) {
    words.clear();
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\\') {
            if (++i == text.size()) return false;
            if (text[i] != '\n') word += text[i];
        } else if (c == '\'') {
            size_t close = text.find('\'', i + 1);
            if (close == std::string::npos) return false;
            word += text.substr(i + 1, close - i - 1);
            i = close;
        } else if (c == '"') {
            for (++i;; ++i) {
                if (i == text.size()) return false;
                if (text[i] == '"') break;
                if (text[i] == '\\' && i + 1 < text.size() && std::strchr("$`\"\\\n", text[i + 1]) != nullptr) {
                    if (text[++i] != '\n') word += text[i];
                } else {
                    word += text[i];
                }
            }
        } else {
            word += c;
        }
    }
    if (inWord) words.push_back(word);
    return true;
}

// The environment of a started program. Under a script it runs headless with an empty script of its
// own and writes to the same transcript. Planted faults stay with the process they were meant for.
std::vector<std::string> childEnvironment() {
    std::vector<std::string> variables;
    const bool scripted = automation::active();
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string variable = *entry;
        std::string name = variable.substr(0, variable.find('='));
        if (name == "ZANTRA_FAULTS") continue;
        if (scripted && (name == "ZANTRA_SCRIPT" || name == "QT_QPA_PLATFORM")) continue;
        variables.push_back(variable);
    }
    if (scripted) {
        variables.push_back("ZANTRA_SCRIPT=/dev/null");
        variables.push_back("QT_QPA_PLATFORM=offscreen");
    }
    return variables;
}

struct Arguments {
    std::vector<char*> argv;
    std::vector<std::string> variables;
    std::vector<char*> envp;
    explicit Arguments(const std::vector<std::string>& words) : variables(childEnvironment()) {
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        for (std::string& variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);
    }
};

UINT resultOf(int error) { return error == 0 ? execStarted : error == ENOENT ? execNotFound : execFailed; }

// The started programs still running, by the hash of the name WinExec was given (lower case, without
// ".exe"). Everything here is trivially destructible: reaper threads may still end while the process exits.
struct RunningProgram {
    size_t name = 0;
    int count = 0;
};
std::mutex runningMutex;
RunningProgram runningPrograms[64];

void countRunning(size_t name, int change) {
    std::lock_guard guard(runningMutex);
    RunningProgram* free = nullptr;
    for (RunningProgram& entry : runningPrograms) {
        if (entry.count > 0 && entry.name == name) {
            entry.count += change;
            return;
        }
        if (entry.count <= 0 && !free) free = &entry;
    }
    if (change > 0 && free) *free = {name, change};
}

int runningCount(size_t name) {
    std::lock_guard guard(runningMutex);
    for (const RunningProgram& entry : runningPrograms)
        if (entry.count > 0 && entry.name == name) return entry.count;
    return 0;
}

size_t programKey(const std::string& name) { return std::hash<std::string>{}(lowercase(name)) | 1; }

// counted: the name's key, counted as running until the process has been waited for (0: not counted).
void reapInBackground(pid_t pid, size_t counted = 0) {
    if (counted) countRunning(counted, 1);
    std::thread([pid, counted] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        if (counted) countRunning(counted, -1);
    }).detach();
}

// Starts program with argv: 0, or the error. The child starts with no blocked signals and the default
// handlers, whatever Qt set up here.
int startProcess(const std::string& program, const std::vector<std::string>& words, pid_t& pid) {
    Arguments arguments(words);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    int error = posix_spawn(&pid, program.c_str(), nullptr, &attributes, arguments.argv.data(), arguments.envp.data());
    posix_spawnattr_destroy(&attributes);
    return error;
}

// Starts program with argv; a thread of its own waits for it, so no zombie stays behind. A program
// started under name is counted as running from before this returns until it has ended.
UINT spawn(const std::string& program, const std::vector<std::string>& words, size_t counted = 0) {
    pid_t pid = 0;
    int error = startProcess(program, words, pid);
    if (error == 0) reapInBackground(pid, counted);
    return resultOf(error);
}

// The text viewer's file. The lister deletes its listing as soon as the viewer has been started,
// and a viewer may read it only later (xdg-open hands it on to a desktop program), so the viewer
// is given a name of its own for the same contents, in the runtime directory; a keeper process
// removes it once the viewer has ended and a minute has passed.
struct ViewerCopy {
    std::string dir, file;
    static bool wanted(const std::string& original) {
        struct stat info {};
        return stat(original.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
    bool make(const std::string& original) {
        std::string base = paths::runtimeDirectory() + "/viewer";
        if (!paths::ensureDirectory(base)) return false;
        std::string pattern = base + "/XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) return false;
        dir = pattern;
        size_t slash = original.rfind('/');
        file = dir + "/" + (slash == std::string::npos ? original : original.substr(slash + 1));
        if (link(original.c_str(), file.c_str()) == 0 || copy(original, file)) return true;
        remove();
        return false;
    }
    static bool copy(const std::string& from, const std::string& to) {
        int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) return false;
        int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        bool ok = out >= 0;
        char buffer[65536];
        ssize_t count;
        while (ok && (count = read(in, buffer, sizeof buffer)) != 0) ok = count > 0 && write(out, buffer, count) == count;
        close(in);
        if (out >= 0) ok = close(out) == 0 && ok;
        return ok;
    }
    void remove() {
        if (!file.empty()) unlink(file.c_str());
        if (!dir.empty()) rmdir(dir.c_str());
    }
};

// A viewer that ends with a failure within this time has failed at once (xdg-open with nothing
// registered for text files); one that is still running then, or ended well, is taken as started.
constexpr long viewerVerdictMs = 2000;
constexpr int viewerFailedAtOnce = -1;  // reported in place of an errno

// Waits for the viewer until it ends or the verdict time has passed: true when it ended with a failure.
// The viewer's process descriptor wakes the wait as it ends, so a viewer that is quickly done is not
// waited for longer. Async-signal-safe, for the keeper.
bool failedAtOnce(pid_t viewer, bool& ended) {
    int process = static_cast<int>(syscall(SYS_pidfd_open, viewer, 0));
    timespec start {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(viewer, &status, WNOHANG);
        if (done == viewer) {
            ended = true;
            if (process >= 0) close(process);
            return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        }
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        long waited = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if ((done < 0 && errno != EINTR) || waited >= viewerVerdictMs) {
            if (process >= 0) close(process);
            return false;
        }
        if (process >= 0) {
            pollfd end {process, POLLIN, 0};
            poll(&end, 1, static_cast<int>(viewerVerdictMs - waited));
        } else {
            timespec pause {0, 2 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
    }
}

// Starts program and waits for the verdict: a program that fails at once has failed to start. One
// still running then is left to a thread of its own, which waits for it.
UINT spawnJudged(const std::string& program, const std::vector<std::string>& words) {
    pid_t pid = 0;
    int error = startProcess(program, words, pid);
    if (error != 0) return resultOf(error);
    bool ended = false;
    bool failed = failedAtOnce(pid, ended);
    if (!ended) reapInBackground(pid);
    return failed ? execFailed : execStarted;
}

// Starts the viewer from a keeper process that waits for it and then removes the viewer's copy. The
// start returns once the viewer is running past the verdict time or has ended well; an exec that
// failed or a viewer that failed at once is reported through the pipe.
// Between fork and exec only async-signal-safe calls are made: the program has other threads.
UINT spawnViewer(const std::string& program, const std::vector<std::string>& words, ViewerCopy& copy) {
    Arguments arguments(words);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return execFailed;
    const char* path = program.c_str();
    const char* keptFile = copy.file.c_str();
    const char* keptDir = copy.dir.c_str();
    pid_t keeper = fork();
    if (keeper == 0) {
        // The keeper outlives the program: it must not hold its locks, sockets or files open.
        close(report[0]);
        if (report[1] > 3) close_range(3, report[1] - 1, 0);
        close_range(report[1] + 1, ~0U, 0);
        pid_t viewer = fork();
        if (viewer == 0) {
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            for (int signal : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM}) ::signal(signal, SIG_DFL);
            execve(path, arguments.argv.data(), arguments.envp.data());
            int error = errno;
            (void)!write(report[1], &error, sizeof error);
            _exit(127);
        }
        bool ended = false;
        if (viewer < 0) {
            int error = errno;
            (void)!write(report[1], &error, sizeof error);
        } else if (failedAtOnce(viewer, ended)) {
            int error = viewerFailedAtOnce;
            (void)!write(report[1], &error, sizeof error);
        }
        close(report[1]);
        int quiet = open("/dev/null", O_RDWR);
        for (int fd = 0; fd < 3 && quiet >= 0; ++fd) dup2(quiet, fd);
        if (quiet > 2) close(quiet);
        if (viewer > 0) {
            while (!ended && waitpid(viewer, nullptr, 0) < 0 && errno == EINTR) {
            }
            timespec grace {60, 0};
            while (nanosleep(&grace, &grace) != 0 && errno == EINTR) {
            }
        }
        if (*keptFile != '\0') unlink(keptFile);
        if (*keptDir != '\0') rmdir(keptDir);
        _exit(0);
    }
    close(report[1]);
    int error = keeper < 0 ? errno : 0;
    if (keeper > 0) {
        // Nothing arrives when the viewer started well: the keeper closes the pipe.
        ssize_t count;
        while ((count = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        if (count != sizeof error) error = 0;
        reapInBackground(keeper);
    }
    close(report[0]);
    if (error != 0) copy.remove();
    return resultOf(error);
}

UINT execute(const std::string& commandLine) {
    size_t begin = commandLine.find_first_not_of(' ');
    if (begin == std::string::npos) return execNotFound;
    size_t space = commandLine.find(' ', begin);
    std::string name = commandLine.substr(begin, space == std::string::npos ? std::string::npos : space - begin);
    std::string argument = space == std::string::npos ? "" : commandLine.substr(space + 1);
    if (endsWithNoCase(name, ".exe")) name.resize(name.size() - 4);

    if (lowercase(name) != "notepad") {
        std::string program = findProgram(name);
        // A path with blanks in it, as a file chooser gives, names the program as a whole.
        if (program.empty() && !argument.empty() && commandLine.find('/') != std::string::npos) {
            std::string whole = commandLine.substr(begin);
            if (isExecutableFile(whole)) return spawn(whole, {whole}, programKey(whole));
        }
        if (program.empty()) return execNotFound;
        std::vector<std::string> words{name};
        if (!argument.empty()) words.push_back(argument);
        return spawn(program, words, programKey(name));
    }

    const char* viewer = std::getenv("ZANTRA_NOTEPAD");
    std::vector<std::string> words;
    if (!splitWords(viewer != nullptr ? viewer : "", words)) return execFailed;
    if (words.empty()) words.push_back("xdg-open");
    std::string program = findProgram(words[0]);
    if (program.empty()) return execNotFound;
    if (argument.empty() || !ViewerCopy::wanted(argument)) {
        if (!argument.empty()) words.push_back(argument);
        return spawn(program, words);
    }
    // Without a copy of its own (the runtime directory unusable) the viewer is not started on a file
    // that is about to go: the start fails, and the caller keeps its file.
    ViewerCopy copy;
    if (!copy.make(argument)) return execFailed;
    words.push_back(copy.file);
    return spawnViewer(program, words, copy);
}

// The help's start page, found from the running binary as the rest of the suite is (in the build
// tree, share/zantra/help links to the sources' pages).
std::string helpIndex() {
    std::string page = paths::suitePath("share/zantra/help/index.html");
    return access(page.c_str(), R_OK) == 0 ? page : "";
}

}  // namespace

UINT WinExec(LPCSTR commandLine, UINT show) {
    std::string line = commandLine != nullptr ? commandLine : "";
    UINT result = execute(line);
    automation::transcribe({"exec", line, std::to_string(result)});
    return result;
}

// HELP_QUIT closes nothing (the viewer is the desktop's); every other command opens the start page in
// the viewer: $ZANTRA_HELPVIEWER split into words with the page appended, else xdg-open. Under a script
// a viewer is started only when $ZANTRA_HELPVIEWER names one; otherwise the page only has to be there.
// A viewer that cannot be started, or that fails at once (xdg-open without a browser), is a failure.
BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data) {
    std::string file = helpFile != nullptr ? helpFile : "";
    if (command == HELP_QUIT) {
        automation::transcribe({"help", file, "quit", "ok"});
        return TRUE;
    }
    std::string page = helpIndex();
    bool ok = !page.empty();
    const char* chosen = std::getenv("ZANTRA_HELPVIEWER");
    std::vector<std::string> words;
    if (!splitWords(chosen != nullptr ? chosen : "", words)) ok = false;
    if (ok && (!words.empty() || !automation::active())) {
        if (words.empty()) words.push_back("xdg-open");
        std::string viewer = findProgram(words[0]);
        words.push_back(page);
        ok = !viewer.empty() && spawnJudged(viewer, words) == execStarted;
    }
    automation::transcribe({"help", file, "index", ok ? "ok" : "fail"});
    return ok ? TRUE : FALSE;
}

UINT GetExecUsage(LPCSTR programName) {
    std::string name = programName != nullptr ? programName : "";
    if (endsWithNoCase(name, ".exe")) name.resize(name.size() - 4);
    return static_cast<UINT>(runningCount(programKey(name)));
}

int GetModuleFileName(HINSTANCE hInstance, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    std::string dir = paths::programDirectory();
    std::string path = (dir == "/" ? "" : dir) + "/" + paths::programName();
    size_t length = std::min(path.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, path.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

void Yield() { sched_yield(); }
