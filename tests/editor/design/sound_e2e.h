// What the Sound menu's end-to-end tests share: a bank of three different patches, settings of the
// section design, and the bytes that the Sound menu never changes.
#pragma once

#include <string>
#include <vector>

#include "panels_e2e.h"

namespace sound {

// Three patches apart in their sound: the demo bank's first three.
inline std::string soundBank(korvan::Editor& editor) { return editor.bank("sounds.cbk", {"--demo", "--count", "3"}); }

// Writes korvan.ini with the section design's lines ("seed=7") and no saving at exit.
inline void designSettings(korvan::Editor& editor, const std::string& lines) {
    e2e::writeFile(editor.sandbox.windir + "/korvan.ini", "[options]\nsavesettings=0\n[design]\n" + lines);
}

// The framing, preset number, name, links, the parameters no panel edits and byte 263, as hexadecimal.
inline std::string fixedBytes(const std::string& patch) {
    std::string bytes = patch.substr(0, 7) + patch.substr(7, 30) + patch.substr(125, 10) + patch.substr(239, 4) +
                        patch.substr(247, 4) + patch.substr(257, 4) + patch.substr(263, 2);
    return korvan::hex(bytes);
}

// A main window menu item's text at the run's last state of the main window.
inline std::string menuText(const e2e::Run& run, const std::string& id) {
    std::string text;
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 6 && f[1] == "main" && f[2] == "menu" && f[3] == id) text = f[4];
    }
    return text;
}

// The channel messages of a capture's stretch after the first patch, as hexadecimal, and each patch as "patch N"
// with N its place among the run's distinct patches (0 the first one sent).
inline std::vector<std::string> sequenceOf(const std::string& capture) {
    std::vector<std::string> sequence, distinct;
    for (const std::string& message : patchname::midiMessages(capture)) {
        if ((unsigned char)message[0] != 0xF0) {
            sequence.push_back(korvan::hex(message));
            continue;
        }
        size_t place = 0;
        while (place < distinct.size() && distinct[place] != message) ++place;
        if (place == distinct.size()) distinct.push_back(message);
        sequence.push_back("patch " + std::to_string(place));
    }
    return sequence;
}

}  // namespace sound
