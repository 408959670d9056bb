// The editor started on a virtual desktop as a person starts it, with no script (a script would run it
// headless): a bank of five patches, the capturing output chosen in the settings and the change prompt
// off, so that it starts at Load Patch. It can be ended and started again on the same desktop and settings.
#pragma once

#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop.h"
#include "korvan_e2e.h"

namespace desktop {

struct DesktopEditor {
    Desktop desk;
    e2e::Sandbox sandbox;
    std::string transcript = sandbox.path("transcript.txt");
    std::string bank = sandbox.path("five.cbk");
    std::string snapshots = sandbox.root;  // the pictures SIGUSR1 asks for: <X window id>.png
    Process editor;

    // settings: korvan.ini's text beyond the output and the prompt; start: whether the editor starts now.
    explicit DesktopEditor(const std::string& windowManager = "openbox", const std::string& settings = "",
                           bool startNow = true)
        : desk(windowManager) {
        if (!desk.ready()) return;
        e2e::makeBank(bank, {"--count", "5"});
        e2e::writeFile(sandbox.path("devices.txt"),
                       korvan::outputDevice("Virtual Wave Blaster", sandbox.path("capture.mid")) + "\n");
        e2e::writeFile(sandbox.windir + "/korvan.ini",
                       "[configuration]\nmidiout=201\n[options]\nwarnings=0\n" + settings);
        if (startNow) start();
    }

    void start(const std::string& program = "korvan", const std::vector<std::string>& args = {}) {
        std::vector<std::string> argv{e2e::binary(program)};
        if (args.empty() && program == "korvan") argv.push_back(bank);
        argv.insert(argv.end(), args.begin(), args.end());
        editor = Process(argv,
                         environment({{"DISPLAY", desk.displayName()},
                                      {"WAYLAND_DISPLAY", ""},
                                      {"QT_QPA_PLATFORM", ""},
                                      // The virtual desktop has no session bus: Qt is told so rather than
                                      // left looking for one.
                                      {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
                                      {"ZANTRA_SCRIPT", ""},
                                      {"ZANTRA_TRANSCRIPT", transcript},
                                      {"ZANTRA_MIDI", sandbox.path("devices.txt")},
                                      {"ZANTRA_WINDIR", sandbox.windir},
                                      {"ZANTRA_RUNTIME", sandbox.runtime},
                                      {"XDG_RUNTIME_DIR", sandbox.xdgRuntime},
                                      {"TMPDIR", sandbox.tmp},
                                      {"XDG_STATE_HOME", sandbox.path("state")},
                                      // SIGUSR1 has the programs write their own pictures of their windows here.
                                      {"ZANTRA_SNAPSHOTS", snapshots}}),
                         sandbox.path("stderr.txt"));
    }

    // Load Patch's first patch taken by its key; the main window's id, 0 when something did not show.
    unsigned long loadFirstPatch() {
        unsigned long choice = desk.waitForWindow("^Load Patch$");
        if (!choice) return 0;
        desk.key("Return");
        if (!desk.windowGone(choice)) return 0;
        return desk.waitForWindow("^Zantra Korvan - ");
    }

    // Alt+F4 on the main window, made active first; the editor's exit code.
    int close(unsigned long main) {
        desk.activate(main);
        desk.key("alt+F4");
        return editor.wait(20);
    }

    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        std::istringstream lines(e2e::readFile(transcript));
        for (std::string line; std::getline(lines, line);) {
            auto f = e2e::fields(line);
            if (f.size() == 3 && f[0] == "title" && f[1] == "ZantraKorvan") out.push_back(f[2]);
        }
        return out;
    }

    // Percent of one processor the editor takes over three seconds.
    int processorPercent() {
        long before = processorTicks(editor.pid());
        std::this_thread::sleep_for(std::chrono::seconds(3));
        long after = processorTicks(editor.pid());
        return static_cast<int>((after - before) * 100 / (3 * sysconf(_SC_CLK_TCK)));
    }
};

}  // namespace desktop
