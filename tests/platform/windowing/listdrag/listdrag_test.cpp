// Dragging list rows: a press, a move past the threshold and a release over a list of LBS_DRAGROWS
// report one drop to that list's parent; the script's drag step takes the same path from its rows.
#include <gtest/gtest.h>

#include <QImage>

#include "../../demo_log.h"
#include "e2e.h"

namespace {

struct Drag {
    e2e::Run run;
    std::vector<std::string> log;
};

Drag runDemo(const std::string& script) {
    e2e::Sandbox sandbox;
    e2e::Options options;
    options.script = script + "sysclose \"Lists\"\n";
    options.env["LISTDRAG_LOG"] = sandbox.path("log.txt");
    options.timeoutSeconds = 30;
    Drag drag;
    drag.run = e2e::run(sandbox, "listdragdemo", options);
    drag.log = logLines(e2e::readFile(sandbox.path("log.txt")));
    return drag;
}

// Row r of the left list is at y 8 + 12 r + 6 (its middle); the right list starts at x 96.
TEST(ListDrag, the_mouse_drops_a_row_where_it_is_let_go_and_nowhere_else) {
    struct Case {
        const char* what;
        const char* moves;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"onto a row of the other list", "press \"Lists\" 30 26\nmove \"Lists\" 60 30\nrelease \"Lists\" 130 38\n",
         {"select 101 1", "drop 102 101 1 2"}},
        {"below the last row of the other list", "press \"Lists\" 30 14\nmove \"Lists\" 90 40\nrelease \"Lists\" 130 70\n",
         {"select 101 0", "drop 102 101 0 3"}},
        {"within the same list", "press \"Lists\" 30 38\nmove \"Lists\" 30 20\nrelease \"Lists\" 30 14\n",
         {"select 101 2", "drop 101 101 2 0"}},
        {"a tremble of the hand is a click", "press \"Lists\" 30 14\nmove \"Lists\" 32 16\nrelease \"Lists\" 32 16\n",
         {"select 101 0"}},
        {"over a list that takes no drops", "press \"Lists\" 30 14\nmove \"Lists\" 30 60\nrelease \"Lists\" 30 100\n",
         {"select 101 0"}},
        {"outside every list", "press \"Lists\" 30 14\nmove \"Lists\" 30 60\nrelease \"Lists\" 90 80\n",
         {"select 101 0"}},
    };
    for (const Case& c : cases) {
        Drag drag = runDemo(c.moves);
        EXPECT_EQ(drag.log, c.log) << c.what;
        EXPECT_TRUE(drag.run.linesOf("script").empty()) << c.what;
    }
}

TEST(ListDrag, the_drag_step_drops_a_row_as_the_mouse_does_and_refuses_what_the_mouse_cannot) {
    Drag drag = runDemo("drag \"Lists\" 101 2 102 0\ndrag \"Lists\" 102 1 \"Lists\" 101 3\n"
                        "drag \"Lists\" 101 5 102 0\ndrag \"Lists\" 101 0 102 4\ndrag \"Lists\" 101 0 103 0\n");
    EXPECT_EQ(drag.log, (std::vector<std::string>{"select 101 2", "drop 102 101 2 0", "select 102 1", "drop 101 102 1 3"}));
    std::vector<std::string> refused;
    for (const auto& line : drag.run.linesOf("script")) refused.push_back(e2e::fields(line).back());
    EXPECT_EQ(refused, (std::vector<std::string>{"no drag of row 5 to row 0", "no drag of row 0 to row 4",
                                                  "no drag of row 0 to row 0"}));
}

// The left edge of each run of dark pixels along a row of the picture, from x on.
std::vector<int> glyphStarts(const QImage& picture, int y0, int y1, int x0, int x1) {
    std::vector<int> starts;
    bool inGlyph = false;
    for (int x = x0; x < x1; ++x) {
        bool dark = false;
        for (int y = y0; y < y1; ++y) dark |= qGray(picture.pixel(x, y)) < 128;
        if (dark && !inGlyph) starts.push_back(x);
        inGlyph = dark;
    }
    return starts;
}

// Text starts 2 pixels into the row, inside a 2-pixel border; a unit is 1.5 pixels: stops at 10 and 20
// units are 15 and 30 pixels in, and past the last one the next multiple of 32 units (48 pixels).
TEST(ListTabStops, a_tab_moves_the_text_on_to_the_next_stop) {
    e2e::Sandbox sandbox;
    std::string picture = sandbox.path("lists.png");
    e2e::Options options;
    options.script = "snapshot \"Lists\" " + picture + "\nsysclose \"Lists\"\n";
    options.timeoutSeconds = 30;
    e2e::Run run = e2e::run(sandbox, "listdragdemo", options);
    QImage image(QString::fromStdString(picture));
    ASSERT_FALSE(image.isNull());
    int left = 96 + 2 + 2;
    int right = 96 + 84 - 2;
    EXPECT_EQ(glyphStarts(image, 92, 104, left - 1, right), (std::vector<int>{left, left + 15, left + 30}));
    EXPECT_EQ(glyphStarts(image, 104, 116, left - 1, right), (std::vector<int>{left, left + 15, left + 30, left + 48}));
}

}  // namespace
