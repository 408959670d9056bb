// Start-up to the first idle moment of Korvan with a bank on the command line, against a bare Qt window.
//
// Both run headless (offscreen) side by side, alternately, ROUNDS times; each is timed from spawn to exit.
// Korvan runs under a script that answers its device choice and its patch choice and has nothing more to
// do, so it closes its main window at its first idle moment; the time includes that shutdown, which
// only counts against the editor. Prints the medians and their ratio.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

static double runOnce(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        perror(args[0]);
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    auto took = std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s ended with status %d\n", args[0], status);
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(took).count();
}

static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    char dirTemplate[] = "/tmp/korvan-startup-XXXXXX";
    std::string dir = mkdtemp(dirTemplate);
    std::string bin = ZANTRA_BIN_DIR;
    std::string bank = dir + "/demo.cbk";
    if (std::system((bin + "/mkbank " + bank + " --demo").c_str()) != 0) return 1;
    std::ofstream(dir + "/devices.txt") << "out 2 201 \"Virtual Wave Blaster\" capture=" << dir << "/capture.mid\n";
    std::ofstream(dir + "/script.txt") << "dialog Midi Out Configuration: push 1\ndialog Load Patch: push 1\n";
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("ZANTRA_MIDI", (dir + "/devices.txt").c_str(), 1);
    setenv("ZANTRA_SCRIPT", (dir + "/script.txt").c_str(), 1);
    setenv("ZANTRA_TRANSCRIPT", (dir + "/transcript.txt").c_str(), 1);
    setenv("ZANTRA_WINDIR", (dir + "/windows").c_str(), 1);
    setenv("ZANTRA_RUNTIME", (dir + "/runtime").c_str(), 1);

    std::vector<double> korvan, bare;
    runOnce({bin + "/bare_window"});  // warm the caches of both before measuring
    runOnce({bin + "/korvan", bank});
    for (int i = 0; i < rounds; ++i) {
        bare.push_back(runOnce({bin + "/bare_window"}));
        korvan.push_back(runOnce({bin + "/korvan", bank}));
    }
    double k = median(korvan), b = median(bare);
    std::printf("rounds %d\nbare Qt window  median %.1f ms\nkorvan          median %.1f ms\nratio           %.2f\n",
                rounds, b, k, k / b);
    std::system(("rm -rf " + dir).c_str());
    return 0;
}
