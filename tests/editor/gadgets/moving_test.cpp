// Test Gadgets Moveable: each gadget drags by its drag area, and the settings file keeps where it went.
#include <gtest/gtest.h>

#include <map>

#include "gadget_support.h"

namespace {

struct Gadget {
    const char* className;
    const char* section;
    int x, y;           // its place at the first start, in the main window's client area
    int grabX, grabY;   // a point of its drag area, client coordinates
};
const Gadget gadgetList[] = {
    {"korvanKeyb", "keyboard", 70, 10, 100, 10}, {"korvanTest", "staff", 10, 65, 10, 25},
    {"korvanmlar", "joystick", 10, 10, 25, 45},  {"korvanhvat", "velocity", 75, 75, 60, 15},
    {"korvanGraf", "ssgraph", 10, 120, 50, 50},  {"korvanGra2", "aegraph", 10, 220, 50, 50},
};

// The x and y of a section of the settings file (-1 where missing).
std::pair<int, int> savedPlace(const std::string& path, const std::string& section) {
    std::map<std::string, std::string> settings = korvan::readSettings(path);
    auto number = [&](const std::string& key) {
        auto found = settings.find(section + "/" + key);
        return found == settings.end() ? -1 : std::stoi(found->second);
    };
    return {number("x"), number("y")};
}

// The place of a window from its state line.
std::pair<int, int> shownPlace(const e2e::Run& run, const std::string& window) {
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 8 && f[1] == window && f[2] == "window") return {std::stoi(f[4]), std::stoi(f[5])};
    }
    return {-1, -1};
}

// Presses the drag area and moves 20 right and 15 down, in the main window's coordinates; then the release.
std::string drag(const Gadget& g, bool release = true) {
    int x = g.x + g.grabX, y = g.y + g.grabY;
    std::ostringstream steps;
    steps << "press " << g.className << " " << g.grabX << " " << g.grabY << "\nmove main " << x + 20 << " " << y + 15
          << "\n";
    if (release) steps << "release main " << x + 20 << " " << y + 15 << "\n";
    return steps.str();
}

TEST(Moving, while_moveable_each_gadget_drags_by_its_drag_area_and_comes_back_there) {
    for (const Gadget& g : gadgetList) {
        korvan::Editor editor;
        std::string bank = editor.bank("one.cbk", {"--count", "1"});
        e2e::Run first = editor.run(std::string(korvan::chooseOutput) + "\n" + drag(g), {bank});
        EXPECT_EQ(e2e::readFile(editor.capture).size(), 5 + 2 * 265u) << g.className << ": the drag played nothing";
        EXPECT_EQ(savedPlace(editor.sandbox.windir + "/korvan.ini", g.section),
                  std::make_pair(g.x + 20, g.y + 15))
            << g.className;
        e2e::Run second = editor.run(std::string("state ") + g.className + "\n", {bank});
        EXPECT_EQ(shownPlace(second, g.className), std::make_pair(g.x + 20, g.y + 15)) << g.className;
    }
}

TEST(Moving, while_fixed_the_drag_areas_stay_put_and_only_the_joystick_caption_takes_the_press) {
    for (const Gadget& g : gadgetList) {
        // No release: over the gadget it would reach it as a release of its own.
        gadgets::Played played = gadgets::play("command 5\n" + drag(g, false) + "state " + g.className);
        EXPECT_EQ(shownPlace(played.run, g.className), std::make_pair(g.x, g.y)) << g.className;
        bool joystick = std::string(g.className) == "korvanmlar";
        EXPECT_EQ(played.bytes.empty(), !joystick) << g.className << ": " << played.bytes;
    }
}

}  // namespace
