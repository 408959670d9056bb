// What the panel tests share: the controls of a panel as its last state showed them, and patches as bytes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "patchname.h"

namespace panels {

struct Control {
    std::string className, text, value;
};

// The controls of a window as the last state step of the run showed them, by identifier.
inline std::map<int, Control> controlsOf(const e2e::Run& run, const std::string& window) {
    std::map<int, Control> controls;
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 6 && f[1] == window && f[2] == "control")
            controls[std::stoi(f[3])] = {f[4], f[5], f.size() > 6 ? f[6] : ""};
    }
    return controls;
}

// The window lines of a window's state steps, as "x y width height visibility".
inline std::vector<std::string> placesOf(const e2e::Run& run, const std::string& window) {
    std::vector<std::string> places;
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 9 && f[1] == window && f[2] == "window")
            places.push_back(f[4] + " " + f[5] + " " + f[6] + " " + f[7] + " " + f[8]);
    }
    return places;
}

// The check mark of a menu item at the run's last state of the main window.
inline std::string menuCheck(const e2e::Run& run, const std::string& id) {
    std::string check;
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 6 && f[1] == "main" && f[2] == "menu" && f[3] == id) check = f[5];
    }
    return check;
}

// A 14-bit value as the patch stores it: low 7 bits, then the next 7.
inline std::string valueBytes(int value) {
    unsigned bits = (unsigned)value & 0x3FFF;
    return std::string{(char)(bits & 0x7F), (char)(bits >> 7)};
}

// The byte offsets at which two patches differ.
inline std::vector<int> changedOffsets(const std::string& before, const std::string& after) {
    std::vector<int> offsets;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i]) offsets.push_back((int)i);
    return offsets;
}

// The patches of a run's capture.
inline std::vector<std::string> patchesOf(const korvan::Editor& editor) {
    return patchname::patchesSent(e2e::readFile(editor.capture));
}
inline std::vector<std::string> patchesOf(const std::string& capture) { return patchname::patchesSent(capture); }

// A script that loads patch index of the bank on the command line, then runs steps.
inline std::string afterLoading(int index, const std::string& steps) { return patchname::loading(index) + steps; }

}  // namespace panels
