// The menu bar end to end: barmenudemo driven by scripts, its log and transcript read back.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../demo_log.h"
#include "e2e.h"
#include "sequence.h"

namespace {

struct Demo {
    e2e::Run run;
    std::vector<std::string> log;
    // The log's lines that start with prefix, in order.
    std::vector<std::string> linesOf(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
};

Demo runDemo(const std::string& script) {
    e2e::Sandbox sandbox;
    e2e::Options options;
    options.script = script;
    options.env["BARMENUDEMO_LOG"] = sandbox.path("log.txt");
    options.timeoutSeconds = 40;
    Demo demo;
    demo.run = e2e::run(sandbox, "barmenudemo", options);
    demo.log = logLines(e2e::readFile(sandbox.path("log.txt")));
    return demo;
}

using Lines = std::vector<std::string>;

TEST(MenuBar, a_press_on_a_title_opens_its_popup_which_takes_the_next_menu_line) {
    // y -10 is on the bar above the client area; x 3 is in the first title, x 390 right of the last.
    Demo demo = runDemo("click main 3 -10\nmenu 101\nclick main 390 -10\nclick main 3 -10\ncommand 7\n");
    EXPECT_EQ(demo.linesOf("WM_INITMENU"),
              (Lines{"WM_INITMENU bar", "WM_INITMENUPOPUP 0 0", "WM_INITMENU bar", "WM_INITMENUPOPUP 0 0"}));
    EXPECT_EQ(demo.linesOf("WM_COMMAND"), (Lines{"WM_COMMAND 101", "WM_COMMAND 7"}));
    EXPECT_TRUE(demo.run.has("script\tcommand 7\tthe pop-up menu closes with nothing chosen"));
    EXPECT_TRUE(demo.linesOf("WM_LBUTTONDOWN").empty());  // the bar is not the client area
    EXPECT_EQ(demo.run.exitCode, 0);
}

TEST(MenuBar, alt_with_a_mnemonic_opens_that_popup_and_its_grayed_item_stays_unchosen) {
    Demo demo = runDemo("key Alt+N\nmenu 401\nkey Alt+e\nmenu 202\nkey Alt+T\nkey Alt+Q\n");
    // Wi&ndow is the fourth title; the grayed &Tools answers to its key without opening.
    EXPECT_EQ(demo.linesOf("WM_INITMENU"), (Lines{"WM_INITMENU bar", "WM_INITMENUPOPUP 3 3", "WM_INITMENU bar",
                                                  "WM_INITMENUPOPUP 1 1"}));
    EXPECT_EQ(demo.linesOf("WM_COMMAND"), (Lines{"WM_COMMAND 401"}));
    EXPECT_TRUE(demo.run.has("script\tmenu 202\tmenu item 202 is grayed; the pop-up menu closes"));
    // Only the key that names no title beeps.
    EXPECT_EQ(demo.run.linesOf("beep"), (Lines{"beep\tok"}));
    EXPECT_EQ(demo.run.exitCode, 0);
}

TEST(MenuBar, the_client_area_starts_below_the_bar_and_is_the_window_less_its_height) {
    Demo demo = runDemo("click main 10 0\nclick main 10 -1\nmenu 102\nstate main\n");
    // The window is 400 x 300 at (30, 40); the bar takes 20 pixels of it. The size comes once, after the
    // window is made with its bar.
    EXPECT_SEQUENCE(demo.linesOf("WM_SIZE"), {"WM_SIZE 400 280 client 400 280 origin 30 60"});
    EXPECT_TRUE(demo.run.has("state\tmain\twindow\tBar Menu Demo\t30\t40\t400\t300\tvisible"));
    EXPECT_EQ(demo.linesOf("WM_LBUTTONDOWN"), (Lines{"WM_LBUTTONDOWN 10 0"}));
    EXPECT_EQ(demo.linesOf("WM_COMMAND"), (Lines{"WM_COMMAND 102"}));
}

}  // namespace
