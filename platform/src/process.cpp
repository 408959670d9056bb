// Programs: WinExec without a shell, WinHelp on the HTML help, GetModuleFileName and Yield.
//
// WinExec's first word names the program (a trailing ".exe" dropped), found beside the running
// binary, then on PATH; the rest of the line after the first space is handed over as one argument,
// unchanged. "notepad" is the text viewer: $ZANTRA_NOTEPAD split into words, else xdg-open.
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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

std::vector<std::string> splitBlanks(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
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

// Starts program with argv; a thread of its own waits for it, so no zombie stays behind.
UINT spawn(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> variables = childEnvironment();
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    // The child starts with no blocked signals and the default handlers, whatever Qt set up here.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    int error = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    if (error != 0) return error == ENOENT ? execNotFound : execFailed;
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return execStarted;
}

UINT execute(const std::string& commandLine) {
    size_t begin = commandLine.find_first_not_of(' ');
    if (begin == std::string::npos) return execNotFound;
    size_t space = commandLine.find(' ', begin);
    std::string name = commandLine.substr(begin, space == std::string::npos ? std::string::npos : space - begin);
    std::string argument = space == std::string::npos ? "" : commandLine.substr(space + 1);
    if (endsWithNoCase(name, ".exe")) name.resize(name.size() - 4);

    std::vector<std::string> words;
    if (lowercase(name) == "notepad") {
        const char* viewer = std::getenv("ZANTRA_NOTEPAD");
        words = splitBlanks(viewer != nullptr ? viewer : "");
        if (words.empty()) words.push_back("xdg-open");
    } else {
        words.push_back(name);
    }
    std::string program = findProgram(words[0]);
    if (program.empty()) return execNotFound;
    if (!argument.empty()) words.push_back(argument);
    return spawn(program, words);
}

// The help's start page: installed beside the binaries, else in the source tree of this build.
std::string helpIndex() {
    std::string installed = paths::programDirectory() + "/help/index.html";
    if (access(installed.c_str(), R_OK) == 0) return installed;
#ifdef ZANTRA_SOURCE_DIR
    std::string source = std::string(ZANTRA_SOURCE_DIR) + "/docs/help/index.html";
    if (access(source.c_str(), R_OK) == 0) return source;
#endif
    return "";
}

}  // namespace

UINT WinExec(LPCSTR commandLine, UINT show) {
    std::string line = commandLine != nullptr ? commandLine : "";
    UINT result = execute(line);
    automation::transcribe({"exec", line, std::to_string(result)});
    return result;
}

// HELP_QUIT closes nothing (the viewer is the desktop's); every other command opens the start page.
// Under a script no viewer is started: the page only has to be there.
BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data) {
    std::string file = helpFile != nullptr ? helpFile : "";
    if (command == HELP_QUIT) {
        automation::transcribe({"help", file, "quit", "ok"});
        return TRUE;
    }
    std::string page = helpIndex();
    bool ok = !page.empty();
    if (ok && !automation::active()) {
        std::string opener = findProgram("xdg-open");
        ok = !opener.empty() && spawn(opener, {"xdg-open", page}) == execStarted;
    }
    automation::transcribe({"help", file, "index", ok ? "ok" : "fail"});
    return ok ? TRUE : FALSE;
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
