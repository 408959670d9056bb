// Programs: WinExec without a shell, WinHelp on the HTML help.
//
// WinExec's first word names the program (a trailing ".exe" dropped), found beside the running
// binary, then on PATH. A program beside it (the suite's own) gets the rest of the line after the first
// space as one argument, unchanged, after "--" when it starts with "-"; any other program gets the rest
// split into words as a shell splits them. "notepad" is the text viewer: $ZANTRA_NOTEPAD split into words as a shell splits them
// (quotes and backslashes, no shell run), else xdg-open.
// A line whose first word names no program but which as a whole is the path of one starts that program.
// GetExecUsage counts the programs of one name that WinExec started and that have not ended yet;
// GetExecExitCode tells how the last of them to end ended.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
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
#include <ctime>
#include <functional>
#include <iterator>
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

// A program beside this one: one of the suite's (in the build tree, also the tests' own probes).
bool isSuiteProgram(const std::string& program) {
    size_t slash = program.rfind('/');
    return slash != std::string::npos && program.substr(0, slash) == paths::programDirectory();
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

// How the counted program of each name that ended last ended: its exit code, or 128 + the signal.
struct EndedProgram {
    size_t name = 0;
    int exitCode = -1;
};
EndedProgram endedPrograms[16];
size_t nextEnded = 0;

void recordEnding(size_t name, int status) {
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    std::lock_guard guard(runningMutex);
    for (EndedProgram& entry : endedPrograms) {
        if (entry.name == name) {
            entry.exitCode = code;
            return;
        }
    }
    endedPrograms[nextEnded++ % std::size(endedPrograms)] = {name, code};
}

int endingOf(size_t name) {
    std::lock_guard guard(runningMutex);
    for (const EndedProgram& entry : endedPrograms)
        if (entry.name == name) return entry.exitCode;
    return -1;
}

// counted: the name's key, counted as running until the process has been waited for (0: not counted).
void reapInBackground(pid_t pid, size_t counted = 0) {
    if (counted) countRunning(counted, 1);
    std::thread([pid, counted] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Recorded before the program stops counting, so that a caller that sees it gone finds its ending.
        if (counted) recordEnding(counted, status);
        if (counted) countRunning(counted, -1);
    }).detach();
}

// Starts program with argv, the child with no blocked signals and the default handlers, whatever Qt
// set up here; 0 or the error of the start (an exec that failed included). A program that may outlive
// this one (the viewer) gets no descriptor beyond the standard three: it must not hold locks, sockets
// or files open.
int startProcess(const std::string& program, const std::vector<std::string>& words, pid_t& pid,
                 bool onlyStandardFiles = false) {
    Arguments arguments(words);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (onlyStandardFiles) posix_spawn_file_actions_addclosefrom_np(&files, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    int error = posix_spawn(&pid, program.c_str(), &files, &attributes, arguments.argv.data(), arguments.envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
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
// is given a name of its own for the same contents, in a directory of its own under the runtime
// directory's "viewer". Nothing stays behind to remove it: the directory holds a note of the viewer's
// process (its number, its start time and the boot it ran in), and a later start of a viewer removes
// every copy whose viewer has gone and that is older than a minute (xdg-open ends as soon as it has
// handed the file on), and every copy without a note that is older than a day (its start was cut off).
// That sweep runs once the viewer has been started, so that its start does not wait for it.
constexpr time_t viewerGraceSeconds = 60;
constexpr time_t unnotedCopySeconds = 24 * 60 * 60;
constexpr const char* viewerNote = ".viewer";

std::string readSmallFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return "";
    char buffer[1024];
    ssize_t count = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    return count > 0 ? std::string(buffer, static_cast<size_t>(count)) : "";
}

// The fields of a line separated by blanks.
std::vector<std::string> fieldsOf(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = text.find_first_not_of(" \n");
    while (start != std::string::npos) {
        size_t end = text.find_first_of(" \n", start);
        fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(" \n", end);
    }
    return fields;
}

std::string bootId() {
    std::string id = readSmallFile("/proc/sys/kernel/random/boot_id");
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id;
}

// A process's start time in clock ticks after boot (field 22 of /proc/PID/stat), "" for a process
// that is gone or has ended (a zombie).
std::string processStart(pid_t pid) {
    std::string stat = readSmallFile("/proc/" + std::to_string(pid) + "/stat");
    size_t paren = stat.rfind(')');  // the name in parentheses may hold blanks
    if (paren == std::string::npos) return "";
    std::vector<std::string> fields = fieldsOf(stat.substr(paren + 1));
    // fields[0] is field 3, the state.
    if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X") return "";
    return fields[19];
}

std::string noteOf(pid_t pid) { return std::to_string(pid) + " " + processStart(pid) + " " + bootId() + "\n"; }

// True when the process the note names is still running.
bool viewerRunning(const std::string& note) {
    std::vector<std::string> fields = fieldsOf(note);
    if (fields.size() != 3 || fields[2] != bootId()) return false;
    char* end = nullptr;
    long pid = std::strtol(fields[0].c_str(), &end, 10);
    if (*end != '\0' || pid <= 0) return false;
    return processStart(static_cast<pid_t>(pid)) == fields[1];
}

void removeCopyDirectory(const std::string& dir) {
    if (DIR* listing = opendir(dir.c_str())) {
        while (dirent* entry = readdir(listing)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") unlink((dir + "/" + name).c_str());
        }
        closedir(listing);
    }
    rmdir(dir.c_str());
}

// Removes the copies that no viewer needs any more (see above).
void sweepViewerCopies(const std::string& base) {
    DIR* listing = opendir(base.c_str());
    if (!listing) return;
    time_t now = time(nullptr);
    while (dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string dir = base + "/" + name;
        struct stat info {};
        if (lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) continue;
        struct stat noted {};
        std::string note = dir + "/" + viewerNote;
        bool hasNote = lstat(note.c_str(), &noted) == 0 && S_ISREG(noted.st_mode);
        bool unneeded = hasNote ? now - noted.st_mtime >= viewerGraceSeconds && !viewerRunning(readSmallFile(note))
                                : now - info.st_mtime >= unnotedCopySeconds;
        if (unneeded) removeCopyDirectory(dir);
    }
    closedir(listing);
}

struct ViewerCopy {
    std::string base, dir, file;
    static bool wanted(const std::string& original) {
        struct stat info {};
        return stat(original.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
    // A copy that cannot be made may lack the room that earlier copies hold: those no viewer needs
    // are swept, and it is made once more.
    bool make(const std::string& original) {
        base = paths::runtimeDirectory() + "/viewer";
        if (!paths::ensureDirectory(base)) return false;
        if (makeOnce(original)) return true;
        sweepViewerCopies(base);
        return makeOnce(original);
    }
    bool makeOnce(const std::string& original) {
        std::string pattern = base + "/XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) return false;
        dir = pattern;
        size_t slash = original.rfind('/');
        file = dir + "/" + (slash == std::string::npos ? original : original.substr(slash + 1));
        if (link(original.c_str(), file.c_str()) == 0 || copy(original, file)) return true;
        remove();
        dir.clear();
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
    // Notes the viewer's process, so that a later start knows when the copy is no longer needed.
    void noteViewer(pid_t viewer) {
        std::string note = dir + "/" + viewerNote;
        int fd = open(note.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return;
        std::string text = noteOf(viewer);
        (void)!write(fd, text.data(), text.size());
        close(fd);
    }
    void remove() {
        if (!dir.empty()) removeCopyDirectory(dir);
    }
};

// A viewer that ends with a failure within this time has failed at once (xdg-open with nothing
// registered for text files); one that is still running then, or ended well, is taken as started.
constexpr long viewerVerdictMs = 2000;

// Waits for the viewer until it ends or the verdict time has passed: true when it ended with a failure.
// The viewer's process descriptor wakes the wait as it ends, so a viewer that is quickly done is not
// waited for longer.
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
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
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

// Starts the viewer on its copy and waits for its verdict: the start returns once the viewer is
// running past the verdict time or has ended well. A viewer that could not be started or failed at
// once loses its copy. One still running is waited for in the background, as every started program.
UINT spawnViewer(const std::string& program, const std::vector<std::string>& words, ViewerCopy& copy) {
    pid_t viewer = 0;
    int error = startProcess(program, words, viewer, true);
    bool ended = false;
    if (error == 0) copy.noteViewer(viewer);
    // The new copy is younger than a minute: the sweep keeps it, with or without its note.
    sweepViewerCopies(copy.base);
    if (error == 0) {
        if (failedAtOnce(viewer, ended)) error = execFailed;
        if (!ended) reapInBackground(viewer);
    }
    if (error != 0) copy.remove();
    return error == execFailed ? execFailed : resultOf(error);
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
        if (isSuiteProgram(program)) {
            // The suite's programs take the rest as their bank's path, which ends their options first.
            if (!argument.empty() && argument[0] == '-') words.push_back("--");
            if (!argument.empty()) words.push_back(argument);
        } else {
            // Any other program gets its arguments as a shell would split them, as it would split its
            // own command tail on the original platform.
            std::vector<std::string> arguments;
            if (!splitWords(argument, arguments)) return execFailed;
            words.insert(words.end(), arguments.begin(), arguments.end());
        }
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

BOOL ProgramExists(LPCSTR programName) {
    std::string name = programName != nullptr ? programName : "";
    if (endsWithNoCase(name, ".exe")) name.resize(name.size() - 4);
    return findProgram(name).empty() ? FALSE : TRUE;
}

UINT GetExecUsage(LPCSTR programName) {
    std::string name = programName != nullptr ? programName : "";
    if (endsWithNoCase(name, ".exe")) name.resize(name.size() - 4);
    return static_cast<UINT>(runningCount(programKey(name)));
}

int GetExecExitCode(LPCSTR programName) {
    std::string name = programName != nullptr ? programName : "";
    if (endsWithNoCase(name, ".exe")) name.resize(name.size() - 4);
    return endingOf(programKey(name));
}

