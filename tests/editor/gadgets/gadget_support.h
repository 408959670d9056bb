// Playing the gadgets end to end: a one-patch bank, a script of input steps, the bytes they sent.
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "korvan_e2e.h"

namespace gadgets {

struct Played {
    std::string bytes;  // spaced hexadecimal, between the load's patch and the exit's
    e2e::Run run;
    std::vector<QImage> snapshots;  // of the windows asked for, after the steps
};

// Runs the editor on a one-patch bank with the given preset number and further mkbank options, the output
// chosen, then the steps; the capture's bytes after the load (program change, volume, patch) and before
// the exit's patch; then snapshots of the windows named in shots.
Played play(const std::string& steps, int preset = 5, const std::vector<std::string>& bankOptions = {},
            const std::vector<std::string>& shots = {});

}  // namespace gadgets
