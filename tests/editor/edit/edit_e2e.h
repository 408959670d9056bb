// What the Edit menu's tests share: the run's state steps as snapshots, and the loaded bank's script.
#pragma once

#include <string>
#include <vector>

#include "panels_e2e.h"

namespace edit {

// One "state" of the panels followed by "state main": the panels' lines and the main window's title
// line as they stand, the Edit menu's texts and states apart.
struct Snapshot {
    std::string shown;  // every panel line and the main window's line
    std::string undo, redo, compare;  // "text grayed|enabled checked|unchecked" of the Edit items
};

inline std::vector<Snapshot> snapshots(const e2e::Run& run) {
    std::vector<Snapshot> all;
    std::string shown;
    for (const std::string& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() < 3) continue;
        if (f[1] != "main") {
            shown += line + "\n";
        } else if (f[2] == "window") {
            all.push_back({shown + line + "\n", "", "", ""});
            shown.clear();
        } else if (f[2] == "menu" && f.size() >= 7 && !all.empty()) {
            std::string item = f[4] + " " + f[6] + " " + f[5];
            if (f[3] == "161") all.back().undo = item;
            if (f[3] == "162") all.back().redo = item;
            if (f[3] == "163") all.back().compare = item;
        }
    }
    return all;
}

// The state steps that a snapshot reads.
inline std::string snapshotSteps() { return "state \"Sampled Sources\"\nstate \"Modulation Sources\"\nstate main\n"; }

}  // namespace edit
