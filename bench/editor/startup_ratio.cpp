// Start-up to the first idle moment of Korvan with a bank on the command line, against a bare Qt window.
//
// Both run headless (offscreen), alternately, ROUNDS times, each timed from its spawn to the line that
// marks its first idle moment on its standard output: the bare program prints "idle" when its event loop
// first has nothing left to do; Korvan writes its transcript there. With a one-patch bank its first idle
// moment is in the message loop, where the used-up script closes the main window, whose shutdown starts
// with the help line; with a bank of several patches it is the patch choice dialog waiting for the user,
// whose start is a dialog line. The shutdowns that follow are not timed.
//
// The usual start finds its output device in the settings file (korvan.ini in the Windows directory,
// written before the first run of a case and then kept as the editor leaves it). A first start has no
// settings file yet and answers the output choice dialog; it is reported as a number of its own, with the
// glyphs an earlier run kept and, as after an installation, without them. A start
// with the system's MIDI devices loads the MIDI back-end module. Prints the medians and the ratios to the
// bare window, and to the same bare window with a Qt menu bar of the editor's pop-ups (what Qt itself
// costs for that bar). Between runs, what a run left to write back is written (sync).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../scratch.h"

extern char** environ;

// The time from the spawn to the marker line; the whole standard output goes to *output when given.
static double timeToLine(const std::vector<std::string>& argv, const std::string& marker,
                         std::string* output = nullptr) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        perror(args[0]);
        std::exit(1);
    }
    close(out[1]);
    posix_spawn_file_actions_destroy(&actions);
    double took = -1;
    std::string pending;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, (size_t)n);
        if (took < 0 && pending.find(marker) != std::string::npos)
            took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    close(out[0]);
    if (output) *output = pending;
    int status = 0;
    waitpid(pid, &status, 0);
    // What a run left to write back (Korvan writes its settings at its end) is written now, so that it
    // does not slow down the next run.
    sync();
    if (took < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: no \"%s\" line, or status %d\n", args[0], marker.c_str(), status);
        std::exit(1);
    }
    return took;
}

static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
    std::string dir = bench::scratchFolder("korvan-startup");
    // The programs of this build, or of another one (a build before a change) named by the second argument.
    std::string bin = argc > 2 ? argv[2] : ZANTRA_BIN_DIR;
    std::string demo = dir + "/demo.cbk", single = dir + "/single.cbk";
    if (std::system((bin + "/mkbank " + demo + " --demo").c_str()) != 0) return 1;
    if (std::system((bin + "/mkbank " + single + " --demo --count 1").c_str()) != 0) return 1;
    const int devicePid = 201;
    std::ofstream(dir + "/devices.txt") << "out 2 " << devicePid << " \"Virtual Wave Blaster\" capture=" << dir
                                        << "/capture.mid\n";
    std::ofstream(dir + "/usual.txt") << "dialog Load Patch: push 1\n";
    std::ofstream(dir + "/first.txt") << "dialog Midi Out Configuration: push 1\ndialog Load Patch: push 1\n";
    const std::string windows = dir + "/windows", settings = windows + "/korvan.ini";
    std::filesystem::create_directories(windows);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("ZANTRA_MIDI", (dir + "/devices.txt").c_str(), 1);
    setenv("ZANTRA_TRANSCRIPT", "/dev/stdout", 1);
    setenv("ZANTRA_WINDIR", windows.c_str(), 1);
    // The runtime directory (locks, the window registry) lies in memory, as a desktop session's
    // $XDG_RUNTIME_DIR does; on a disk's file system each replacing rename there waits for the disk.
    std::string runtime = dir + "/runtime";
    setenv("ZANTRA_RUNTIME", runtime.c_str(), 1);
    // The glyphs the layer keeps between runs: made by each case's first, untimed, run.
    setenv("XDG_CACHE_HOME", (dir + "/cache").c_str(), 1);

    // Each case: Korvan's command line, the transcript line of its first idle moment, whether it is a
    // first start (no settings file) or the usual one (the settings file names the output device), and
    // whether its devices come from the system (the MIDI back-end is loaded; on a machine without an
    // ALSA sequencer and a JACK server there are none, and the editor says so) instead of the device file.
    struct Case {
        const char* what;
        std::vector<std::string> command;
        std::string marker;
        bool firstStart;
        bool systemMidi;
        bool nothingKept = false;  // no glyphs kept by an earlier run either
    } cases[] = {
        {"one-patch bank: the message loop's first idle moment", {bin + "/korvan", single}, "help\tkorvan.hlp\tquit", false, false},
        {"24-patch bank: the patch choice waiting for the user", {bin + "/korvan", demo}, "dialog\tLoad Patch", false, false},
        {"first start, one-patch bank: output choice answered", {bin + "/korvan", single}, "help\tkorvan.hlp\tquit", true, false},
        {"one-patch bank, system MIDI: the message loop's first idle moment", {bin + "/korvan", single},
         "help\tkorvan.hlp\tquit", false, true},
        {"first start, one-patch bank, no glyphs kept yet: output choice answered", {bin + "/korvan", single},
         "help\tkorvan.hlp\tquit", true, false, true},
    };
    const std::string deviceFile = dir + "/devices.txt";
    bool outputChoiceShown = false;  // a usual start that still asked for the output device
    auto runKorvan = [&](const Case& c) {
        if (c.firstStart) {
            std::filesystem::remove(settings);
            setenv("ZANTRA_SCRIPT", (dir + "/first.txt").c_str(), 1);
        } else {
            // A user's settings file is as the last run left it: written once for the case (the first run
            // adds every key at its end), not before each run.
            if (!std::filesystem::exists(settings)) std::ofstream(settings) << "[configuration]\nmidiout=" << devicePid << "\n";
            setenv("ZANTRA_SCRIPT", (dir + "/usual.txt").c_str(), 1);
        }
        if (c.systemMidi) unsetenv("ZANTRA_MIDI");
        if (c.nothingKept) std::filesystem::remove_all(dir + "/cache");
        std::string transcript;
        double took = timeToLine(c.command, c.marker, &transcript);
        setenv("ZANTRA_MIDI", deviceFile.c_str(), 1);
        if (!c.firstStart && transcript.find("dialog\tMidi Out Configuration") != std::string::npos)
            outputChoiceShown = true;
        return took;
    };
    const std::vector<std::string> bare{bin + "/bare_window"}, menuBare{bin + "/bare_window", "--menu"};
    std::printf("rounds %d, medians in ms\n", rounds);
    for (const Case& c : cases) {
        timeToLine(bare, "idle\n");  // warm the caches of all three before measuring
        timeToLine(menuBare, "idle\n");
        runKorvan(c);
        std::vector<double> korvanTimes, bareTimes, menuTimes;
        for (int i = 0; i < rounds; ++i) {
            bareTimes.push_back(timeToLine(bare, "idle\n"));
            korvanTimes.push_back(runKorvan(c));
            menuTimes.push_back(timeToLine(menuBare, "idle\n"));
        }
        double k = median(korvanTimes), b = median(bareTimes), m = median(menuTimes);
        std::printf("%s\n  korvan %5.1f  bare Qt window %5.1f  ratio %.2f  | with a Qt menu bar %5.1f  ratio %.2f\n", c.what,
                    k, b, k / b, m, k / m);
    }
    if (outputChoiceShown)
        std::printf("note: the usual start showed the output choice all the same (the device in the settings file was not taken)\n");
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(runtime);
    return 0;
}
