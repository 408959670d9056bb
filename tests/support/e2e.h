// Runs a program of the suite under a script and collects its transcript, for end-to-end tests.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace e2e {

// A fresh directory per run: runtime, Windows directory and temporary files stay apart between tests.
struct Sandbox {
    std::string root;       // removed by the destructor
    std::string windir;     // $ZANTRA_WINDIR
    std::string runtime;    // $ZANTRA_RUNTIME
    std::string tmp;        // $TMPDIR
    std::string xdgRuntime; // $XDG_RUNTIME_DIR, private to the run
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;
    std::string path(const std::string& name) const;  // root/name
};

struct Run {
    int exitCode = -1;                    // the process's exit code, or 128 + signal
    std::vector<std::string> transcript;  // the transcript's lines, without line ends
    std::string standardError;
    // Lines whose first field is kind ("msgbox", "exec", ...), as they stand.
    std::vector<std::string> linesOf(const std::string& kind) const;
    bool has(const std::string& line) const;
};

struct Options {
    std::vector<std::string> args;                 // argv[1..]
    std::string script;                            // the script's text ($ZANTRA_SCRIPT); empty: none at all
    bool withScript = true;                        // false: run without $ZANTRA_SCRIPT
    std::string midiDevices;                       // text of a device file ($ZANTRA_MIDI); empty: none
    std::map<std::string, std::string> env;        // further variables (override the sandbox's)
    std::string workingDirectory;                  // empty: the sandbox root
    int timeoutSeconds = 60;                       // killed after this (exit code 137)
    bool standardErrorOnTerminal = false;          // standard error is a pseudo-terminal's (read as it comes)
    // Called on a thread of its own with the program's process id once it has started; the run ends
    // after the program has ended and this has returned.
    std::function<void(int pid)> whileRunning;
};

// The path of a built program: build/bin/<name>.
std::string binary(const std::string& name);
Run run(const Sandbox& sandbox, const std::string& program, const Options& options);

// Makes a bank with tools/mkbank, the arguments after the output path. A bank it cannot make fails the
// test and ends it (every check after would be about a missing file), from wherever it is called.
void makeBank(const std::string& path, const std::vector<std::string>& args);
// The same from the lines of a description (mkbank --desc), written beside the bank as path.txt.
void makeBankFromDescription(const std::string& path, const std::vector<std::string>& lines);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
// Splits a transcript line into its tab-separated fields.
std::vector<std::string> fields(const std::string& line);

}  // namespace e2e
