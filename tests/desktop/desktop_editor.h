// The editor started on a virtual desktop as a person starts it, with no script (a script would run it
// headless): a bank of five patches, the capturing output chosen in the settings and the change prompt
// off, so that it starts at Load Patch. It can be ended and started again on the same desktop and settings.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <optional>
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
    std::string capture = sandbox.path("capture.mid");
    std::string snapshots = sandbox.root;  // the pictures SIGUSR1 asks for: <X window id>.png
    Process editor;

    // settings: korvan.ini's text beyond the output and the prompt; start: whether the editor starts now.
    explicit DesktopEditor(const std::string& windowManager = "openbox", const std::string& settings = "",
                           bool startNow = true)
        : desk(windowManager) {
        if (!desk.ready()) return;
        e2e::makeBank(bank, {"--count", "5"});
        e2e::writeFile(sandbox.path("devices.txt"),
                       korvan::outputDevice("Virtual Wave Blaster", capture) + "\n");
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
                                      {"XDG_CACHE_HOME", sandbox.path("cache")},  // the glyphs kept between runs
                                      // SIGUSR1 has the programs write their own pictures of their windows here.
                                      {"ZANTRA_SNAPSHOTS", snapshots}}),
                         sandbox.path("stderr.txt"));
    }

    // Load Patch's first patch taken by its key; the main window's id, 0 when something did not show. The
    // key waits for the dialog to be active, as a person waits, so that a loaded desktop cannot give it to
    // another window; the main window may not be active yet (a panel opened at the start takes it).
    unsigned long loadFirstPatch() {
        unsigned long choice = desk.waitForWindow("^Load Patch$");
        if (!choice || !desk.becomesActive(choice)) return 0;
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

    // The patches and channel messages captured so far, waiting up to 30 s for at least count messages.
    std::vector<std::string> captured(size_t count) const {
        std::vector<std::string> found;
        for (int tries = 0; tries < 300; ++tries) {
            std::string bytes = e2e::readFile(capture);
            found.clear();
            for (size_t at = 0; at < bytes.size();) {
                size_t end = (unsigned char)bytes[at] == 0xF0 ? bytes.find('\xF7', at) : std::string::npos;
                size_t length = (unsigned char)bytes[at] == 0xF0 ? (end == std::string::npos ? bytes.size() : end + 1) - at
                                : ((unsigned char)bytes[at] & 0xF0) == 0xC0 ? 2 : 3;
                found.push_back(bytes.substr(at, length));
                at += length;
            }
            if (found.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return found;
    }

    // The editor's events line over three seconds: WM_PAINT messages, areas drawn on the screen,
    // activations and the desktop's activations, "0 0 0 0" for an editor that sits still. SIGUSR2 asks for
    // the line at the start and at the end; empty when the editor did not answer.
    std::string eventsOverThreeSeconds() {
        if (!askForEvents().has_value()) return "";
        std::this_thread::sleep_for(std::chrono::seconds(3));
        return askForEvents().value_or("");
    }

    // The counts of a new events line, waited for up to 20 s after the signal.
    std::optional<std::string> askForEvents() {
        size_t before = eventLines().size();
        if (kill(editor.pid(), SIGUSR2) != 0) return std::nullopt;
        for (int tries = 0; tries < 400; ++tries) {
            std::vector<std::string> lines = eventLines();
            if (lines.size() > before) return lines.back();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }

    std::vector<std::string> eventLines() const {
        std::vector<std::string> out;
        std::istringstream lines(e2e::readFile(transcript));
        for (std::string line; std::getline(lines, line);) {
            auto f = e2e::fields(line);
            if (f.size() == 5 && f[0] == "events") out.push_back(f[1] + " " + f[2] + " " + f[3] + " " + f[4]);
        }
        return out;
    }
};

// The pixels of a rectangle of a picture hold the face, the shadow or frame and the light edge of a drawn
// button, not one colour of a blank box.
inline bool drawnButton(const Desktop::Picture& picture, int left, int top, int width, int height) {
    bool face = false, dark = false, light = false;
    for (int y = top; y < top + height && y < picture.height; ++y)
        for (int x = left; x < left + width && x < picture.width; ++x) {
            unsigned c = picture.at(x, y);
            face |= c == 0xC0C0C0;
            dark |= c == 0x000000 || c == 0x808080;
            light |= c == 0xFFFFFF;
        }
    return face && dark && light;
}

}  // namespace desktop
