// Playing the gadgets end to end.
#include "gadget_support.h"

#include <gtest/gtest.h>

namespace gadgets {

// Writes a one-patch bank, drives the editor through one script and cuts the captured output down
// to what the steps sent. The snapshot commands follow the steps, so the images show the state the
// steps leave behind.
Played play(const std::string& steps, int preset, const std::vector<std::string>& bankOptions,
            const std::vector<std::string>& shots) {
    korvan::Editor editor;
    std::vector<std::string> options = {"--count", "1", "--preset", "0=" + std::to_string(preset)};
    options.insert(options.end(), bankOptions.begin(), bankOptions.end());
    std::string bank = editor.bank("one.cbk", options);
    Played played;
    std::string script = std::string(korvan::chooseOutput) + "\n" + steps + "\n";
    for (size_t i = 0; i < shots.size(); ++i)
        script += "snapshot " + shots[i] + " " + editor.sandbox.path("shot" + std::to_string(i) + ".png") + "\n";
    played.run = editor.run(script, {bank});
    for (size_t i = 0; i < shots.size(); ++i)
        played.snapshots.emplace_back(QString::fromStdString(editor.sandbox.path("shot" + std::to_string(i) + ".png")));
    EXPECT_EQ(played.run.exitCode, 0);
    std::string capture = e2e::readFile(editor.capture);
    const size_t load = 5 + 265, exit = 265;
    // A capture under 535 bytes would make the unsigned length below wrap round; exactly 535
    // leaves bytes empty. The run and the snapshots are returned either way.
    if (capture.size() < load + exit) {
        ADD_FAILURE() << "capture of " << capture.size() << " bytes";
        return played;
    }
    played.bytes = korvan::hex(capture.substr(load, capture.size() - load - exit));
    return played;
}

}  // namespace gadgets
