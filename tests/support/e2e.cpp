// Runs a program of the suite under a script and collects its transcript.
#include "e2e.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// Gives a test a throwaway directory tree, runs a program inside it under a controlled
// environment, and returns its exit status, transcript lines and standard error. A Sandbox must
// exist first and outlive its runs, because the variables, script, device list and output files
// point under its root. A run writes its inputs there, spawns the child, waits with a time limit
// and reads the files back into a Run, whose lines can then be searched or split into fields. The
// bank helpers prepare input beforehand through a shell command and throw if it fails.
extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

Sandbox::Sandbox() {
    // mkdtemp overwrites the X's in place, so this must be a writable array; root takes a copy
    // before it goes out of scope.
    char pattern[] = "/tmp/zantra-test-XXXXXX";
    char* made = mkdtemp(pattern);
    if (!made) throw std::runtime_error("mkdtemp failed");
    root = made;
    windir = root + "/windows";
    runtime = root + "/runtime";
    tmp = root + "/tmp";
    xdgRuntime = root + "/xdg";
    fs::create_directories(xdgRuntime);
    // Replacing the mode gives exactly 0700, whatever the umask left on the new directory.
    fs::permissions(xdgRuntime, fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directories(windir);
    fs::create_directories(runtime);
    fs::create_directories(tmp);
}

Sandbox::~Sandbox() {
    std::error_code ignored;
    // Files made read-only by a test must not stop the clean-up.
    for (auto& entry : fs::recursive_directory_iterator(root, ignored))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
}

std::string Sandbox::path(const std::string& name) const { return root + "/" + name; }

std::vector<std::string> Run::linesOf(const std::string& kind) const {
    std::vector<std::string> out;
    // The tab keeps a longer kind with the same beginning out: "open" matches "open" and
    // "open\tx", but not "opened\tx".
    for (const auto& line : transcript)
        if (line.rfind(kind + "\t", 0) == 0 || line == kind) out.push_back(line);
    return out;
}

bool Run::has(const std::string& line) const {
    for (const auto& l : transcript)
        if (l == line) return true;
    return false;
}

std::string binary(const std::string& name) { return std::string(ZANTRA_BIN_DIR) + "/" + name; }

// A file that cannot be opened reads as an empty string, so a program that wrote no transcript
// yields a Run with no lines.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    // Empty fields are kept so that indexes stay fixed: "a\t\tb" gives "a", "", "b", and an empty
    // line gives one empty field.
    for (;;) {
        size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return out;
        start = tab + 1;
    }
}

Run run(const Sandbox& sandbox, const std::string& program, const Options& options) {
    // Runs in one sandbox, even from several threads, need distinct file names; the atomic count
    // separates them within a process, the process id between processes.
    static std::atomic<int> counter = 0;
    std::string tag = std::to_string(getpid()) + "-" + std::to_string(++counter);
    std::string transcriptPath = sandbox.path("transcript-" + tag + ".txt");
    std::string stderrPath = sandbox.path("stderr-" + tag + ".txt");
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        // Only the first equals sign splits, so "A=b=c" becomes A with the value "b=c".
        size_t eq = kv.find('=');
        if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    // Values inherited from the caller's shell must not reach a run that sets neither a script nor
    // devices.
    env.erase("ZANTRA_SCRIPT");
    env.erase("ZANTRA_MIDI");
    env["ZANTRA_WINDIR"] = sandbox.windir;
    env["ZANTRA_RUNTIME"] = sandbox.runtime;
    // Qt wants a private runtime directory of its own; without one it warns on every start.
    env["XDG_RUNTIME_DIR"] = sandbox.xdgRuntime;
    env["TMPDIR"] = sandbox.tmp;
    env["XDG_STATE_HOME"] = sandbox.path("state");  // recovery copies stay in the run's sandbox
    env["XDG_CACHE_HOME"] = sandbox.path("cache");  // and so do the glyphs kept between runs
    env["ZANTRA_TRANSCRIPT"] = transcriptPath;
    env["QT_QPA_PLATFORM"] = "offscreen";
    // An empty script still gets a file and the variable; withScript decides, not the text.
    if (options.withScript) {
        std::string scriptPath = sandbox.path("script-" + tag + ".txt");
        writeFile(scriptPath, options.script);
        env["ZANTRA_SCRIPT"] = scriptPath;
    }
    if (!options.midiDevices.empty()) {
        std::string devicesPath = sandbox.path("devices-" + tag + ".txt");
        writeFile(devicesPath, options.midiDevices);
        env["ZANTRA_MIDI"] = devicesPath;
    }
    // Applied last, so a test can override anything set above.
    for (const auto& [k, v] : options.env) env[k] = v;

    std::vector<std::string> envStrings;
    for (const auto& [k, v] : env) envStrings.push_back(k + "=" + v);
    std::vector<char*> envp;
    // Pointers are taken only once envStrings is complete: a later push_back could move the
    // strings and leave them dangling. The strings must also live until the spawn.
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    // posix_spawn does not search PATH, so a bare name is resolved to the build's directory here.
    std::string path = program.find('/') == std::string::npos ? binary(program) : program;
    std::vector<std::string> argStrings{path};
    argStrings.insert(argStrings.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (auto& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A terminal for standard error: the parent holds its other side open too, so that reading never
    // ends before the child has opened it; the reader ends once the parent lets go after the child.
    int terminal = -1, terminalSide = -1;
    std::string terminalText;
    std::thread terminalReader;
    if (options.standardErrorOnTerminal && (terminal = posix_openpt(O_RDWR | O_NOCTTY)) >= 0 &&
        grantpt(terminal) == 0 && unlockpt(terminal) == 0) {
        std::string sidePath = ptsname(terminal);
        terminalSide = open(sidePath.c_str(), O_RDWR | O_NOCTTY);
        posix_spawn_file_actions_addopen(&actions, 2, sidePath.c_str(), O_RDWR | O_NOCTTY, 0);
        // The thread drains the terminal while the child runs, so a full buffer cannot block the
        // child. It appends to terminalText without a lock, so the text may be read only after the
        // join.
        terminalReader = std::thread([terminal, &terminalText] {
            char buffer[4096];
            for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) terminalText.append(buffer, n);
        });
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::string cwd = options.workingDirectory.empty() ? sandbox.root : options.workingDirectory;
    // The child changes directory, not this process: runs may go on side by side in threads.
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Run result;
    // The order matters: closing the parent's side lets the pending read fail and the reader
    // finish, the join waits for that, and only then can the descriptor it was reading be closed.
    auto endTerminal = [&] {
        if (terminalSide >= 0) close(terminalSide);
        if (terminalReader.joinable()) terminalReader.join();
        if (terminal >= 0) close(terminal);
    };
    // posix_spawn returns its error instead of setting errno. With no child to wait for, the Run
    // keeps exit code -1 and stays empty.
    if (rc != 0) {
        endTerminal();
        return result;
    }

    std::thread watcher;
    if (options.whileRunning) watcher = std::thread([&options, pid] { options.whileRunning(pid); });
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    for (;;) {
        // Polling without blocking leaves room to check the deadline every 5 ms. After SIGKILL a
        // blocking wait is enough, and it reaps the child and fills status.
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (watcher.joinable()) watcher.join();
    // An exit with 3 gives 3; death by SIGKILL, signal 9, gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::istringstream lines(readFile(transcriptPath));
    for (std::string line; std::getline(lines, line);) result.transcript.push_back(line);
    endTerminal();
    result.standardError = options.standardErrorOnTerminal ? terminalText : readFile(stderrPath);
    return result;
}

}  // namespace e2e

namespace e2e {

namespace {

std::string quoted(const std::string& word) {
    std::string out = "'";
    // Nothing is special to the shell inside single quotes except the quote itself, which closes
    // the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

void makeBank(const std::string& path, const std::vector<std::string>& args) {
    std::string command = quoted(binary("mkbank")) + " " + quoted(path);
    for (const auto& a : args) command += " " + quoted(a);
    // system hands the line to a shell, hence the quoting of every word. Only a normal exit with 0
    // counts as success; death by a signal does not.
    int status = std::system(command.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    ADD_FAILURE() << "could not make the bank: " << command;
    // A fatal failure would end only this helper; the exception ends the test, which GoogleTest reports.
    throw std::runtime_error("no bank " + path);
}

void makeBankFromDescription(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    writeFile(path + ".txt", text);
    makeBank(path, {"--desc", path + ".txt"});
}

}  // namespace e2e
