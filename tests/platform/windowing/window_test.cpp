// The window manager end to end: layerdemo driven by scripts, its log and transcript read back.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <thread>

#include "../demo_log.h"
#include "e2e.h"
#include "sequence.h"

namespace {

// Runs the layerdemo program in a sandbox and compares two records of the run: the log the program
// writes about its messages, and the transcript with states, message boxes and script problems.
// Each test hands a script to runDemo, which waits for the program to end and returns both records
// in this struct. Sequence checks compare filtered lines, so order and number matter within the
// chosen prefixes while other lines are ignored. The scripts count on the demo's fixed layout: a
// main client area 400 wide and a child of 100 x 60 at (50, 40).
struct Demo {
    e2e::Run run;
    std::vector<std::string> log;
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    size_t count(const std::string& line) const { return std::count(log.begin(), log.end(), line); }
    bool loggedPrefix(const std::string& prefix) const {
        // Searching backwards from position 0 can match at the start of the line alone, which
        // makes this a prefix test without scanning the rest.
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
};


// The variant, if there is one, is passed as the program's single argument. Runs that share a
// sandbox need different log names, or their lines would land in the same file.
Demo runDemo(const e2e::Sandbox& sandbox, const std::string& script, const std::string& variant = "",
             const std::string& logName = "log.txt") {
    e2e::Options options;
    options.script = script;
    if (!variant.empty()) options.args = {variant};
    options.env["LAYERDEMO_LOG"] = sandbox.path(logName);
    // Has to outlast the longest wait a script here asks for, 20000 ms, so that the limit does not
    // end a run that is merely waiting.
    options.timeoutSeconds = 40;
    Demo demo;
    demo.run = e2e::run(sandbox, "layerdemo", options);
    demo.log = logLines(e2e::readFile(sandbox.path(logName)));
    return demo;
}

TEST(WindowManager, click_reaches_the_procedure_at_its_client_coordinates) {
    e2e::Sandbox sandbox;
    // The last number is the key state: 1 for the left button, 4 for Shift and 8 for Ctrl. At the
    // release the button is already up, so 13 becomes 4 + 8 = 12.
    Demo demo = runDemo(sandbox, "click main 10 20\nclick main 30 25 ctrl shift\n");
    EXPECT_SEQUENCE(e2e::linesStartingWith(demo.log, {"main WM_LBUTTON"}),
                    {"main WM_LBUTTONDOWN 10 20 1", "main WM_LBUTTONUP 10 20 0",
                     "main WM_LBUTTONDOWN 30 25 13",  // MK_LBUTTON | MK_SHIFT | MK_CONTROL
                     "main WM_LBUTTONUP 30 25 12"});
    EXPECT_EQ(demo.run.exitCode, 0);
}

TEST(WindowManager, caption_press_moves_the_child_and_delivers_nothing_to_it) {
    e2e::Sandbox sandbox;
    // The child starts at (50, 40), so a press at (60, 45) holds it 10 right and 5 below its
    // corner. Moving to (80, 65) puts the corner at (70, 60). The second drag asks for x = 1000,
    // but the pointer counts as 399, and 399 - 10 gives 389.
    Demo demo = runDemo(sandbox,
                        "press main 60 45\nmove main 80 65\nrelease main 80 65\nstate LayerChild\n"
                        "press main 80 65\nmove main 1000 65\nrelease main 1000 65\nstate LayerChild\n");
    EXPECT_TRUE(demo.logged("child WM_MOVE 70 60"));
    EXPECT_FALSE(demo.loggedPrefix("child WM_LBUTTON"));
    EXPECT_FALSE(demo.loggedPrefix("main WM_LBUTTON"));
    EXPECT_TRUE(demo.run.has("state\tLayerChild\twindow\t\t70\t60\t100\t60\tvisible"));
    // The pointer stays inside the parent's client area (400 wide): x = 70 + 399 - 80.
    EXPECT_TRUE(demo.run.has("state\tLayerChild\twindow\t\t389\t60\t100\t60\tvisible"));
}

TEST(WindowManager, press_where_the_hit_test_answers_nowhere_is_dropped) {
    e2e::Sandbox sandbox;
    // In the child's coordinates the clicks are (145 - 50, 95 - 40) = (95, 55) and (10, 15). The
    // first must reach neither window: falling through to the main window would be as wrong as
    // arriving at the child. The second shows that the child still takes clicks elsewhere.
    Demo demo = runDemo(sandbox, "click main 145 95\nclick main 60 55\n");
    EXPECT_FALSE(demo.logged("child WM_LBUTTONDOWN 95 55"));
    EXPECT_FALSE(demo.loggedPrefix("main WM_LBUTTON"));
    EXPECT_TRUE(demo.logged("child WM_LBUTTONDOWN 10 15"));
}

TEST(WindowManager, capture_keeps_the_release_that_happens_outside) {
    e2e::Sandbox sandbox;
    // The release at (300, 200) lies outside the child but is still told in its coordinates: 300 -
    // 50 = 250 and 200 - 40 = 160.
    Demo demo = runDemo(sandbox, "press main 70 60\nrelease main 300 200\nclick main 300 200\n");
    // Released: the next click lands on the main window again.
    EXPECT_SEQUENCE(e2e::linesStartingWith(demo.log, {"child WM_LBUTTON", "main WM_LBUTTON"}),
                    {"child WM_LBUTTONDOWN 20 20", "child WM_LBUTTONUP 250 160", "main WM_LBUTTONDOWN 300 200 1",
                     "main WM_LBUTTONUP 300 200 0"});
}

TEST(WindowManager, accelerator_keys_become_commands_and_other_keys_arrive_as_keys) {
    e2e::Sandbox sandbox;
    // F2 gives command 101, which opens a message box, so the "no" line must follow it directly;
    // its result is 7, IDNO. Plain A arrives as key 65 with the small letter 97, while Shift+b
    // sends Shift's own key 16 first and then the capital 66 as both key and character.
    Demo demo = runDemo(sandbox, "key Ctrl+G\nkey F2\nno\nkey F4\nkey A\nkey Shift+b\n");
    // Ctrl+G (after the Ctrl key itself) and F2 come as their commands, not as keys; F4 is the key of a grayed item: taken by the
    // table, no command and no key.
    EXPECT_SEQUENCE(e2e::linesStartingWith(demo.log, {"main WM_COMMAND", "msgbox", "main WM_KEYDOWN", "main WM_CHAR"}),
                    {"main WM_KEYDOWN 17", "main WM_COMMAND 104", "main WM_COMMAND 101", "msgbox 7", "main WM_KEYDOWN 65",
                     "main WM_CHAR 97",
                     "main WM_KEYDOWN 16", "main WM_KEYDOWN 66", "main WM_CHAR 66"});
}

TEST(WindowManager, message_box_takes_the_script_answer_or_its_default_and_is_transcribed) {
    e2e::Sandbox sandbox;
    // Three boxes are opened: the first gets "yes" (6, IDYES), the second meets another command
    // where an answer should be, and the third meets an answer it has no button for. The last two
    // fall back to the default, No (7, IDNO).
    Demo demo = runDemo(sandbox, "command 101\nyes\ncommand 101\ncommand 101\nok\n");
    EXPECT_SEQUENCE(e2e::linesStartingWith(demo.log, {"msgbox"}), {"msgbox 6", "msgbox 7", "msgbox 7"});
    EXPECT_SEQUENCE(demo.run.linesOf("msgbox"), {"msgbox\tLayer Demo\tOpen a file?\tquestion\tyesno\tyes",
                                                 "msgbox\tLayer Demo\tOpen a file?\tquestion\tyesno\tno",
                                                 "msgbox\tLayer Demo\tOpen a file?\tquestion\tyesno\tno"});
    EXPECT_EQ(demo.run.linesOf("script").size(), 2u);  // no answer; "ok" does not fit a Yes/No box
}

TEST(WindowManager, state_shows_check_marks_and_graying_as_the_program_sets_them) {
    e2e::Sandbox sandbox;
    // Item 102 starts checked and its command clears the mark; item 106's command enables the
    // grayed 103. The final "menu 103" would be refused without that step, so its WM_COMMAND
    // proves that the enabling took effect beyond the displayed state.
    Demo demo = runDemo(sandbox, "state main\nmenu 102\nmenu 106\nstate main\nmenu 103\n");
    EXPECT_TRUE(demo.run.has("title\tLayerDemo\tLayer Demo"));
    // Both states, each in the menu's order: before, then after the check and the enabling.
    const std::string window = "state\tmain\twindow\tLayer Demo\t0\t0\t400\t300\tvisible";
    // The transcript writes a control character as a visible escape, so the backslash is doubled
    // here: the text holds the characters \x08 followed by F2, not a backspace.
    const std::string open = "state\tmain\tmenu\t101\t&Open...\\x08F2\tunchecked\tenabled";
    const std::string toggle = "state\tmain\tmenu\t106\t&Toggle graying\tunchecked\tenabled";
    const std::string exit = "state\tmain\tmenu\t1\tE&xit\tunchecked\tenabled";
    const std::string beep = "state\tmain\tmenu\t107\t&Beep\tunchecked\tenabled";
    const std::string child = "state\tmain\tcontrol\t0\tLayerChild\t\t";
    EXPECT_SEQUENCE(demo.run.linesOf("state"),
                    {window, open, "state\tmain\tmenu\t102\t&Checked item\tchecked\tenabled",
                     "state\tmain\tmenu\t103\t&Grayed item\tunchecked\tgrayed", toggle, exit, beep, child,
                     window, open, "state\tmain\tmenu\t102\t&Checked item\tunchecked\tenabled",
                     "state\tmain\tmenu\t103\t&Grayed item\tunchecked\tenabled", toggle, exit, beep, child});
    // CheckMenuItem gives the previous MF_CHECKED, EnableMenuItem the previous MF_GRAYED; then the
    // enabled item is chosen.
    EXPECT_SEQUENCE(e2e::linesStartingWith(demo.log, {"check previous", "enable previous", "main WM_COMMAND"}),
                    {"main WM_COMMAND 102", "check previous 8", "main WM_COMMAND 106", "enable previous 1",
                     "main WM_COMMAND 103"});
}

TEST(WindowManager, grayed_menu_item_is_refused) {
    e2e::Sandbox sandbox;
    // A grayed item and an unknown one give different problems, and neither stops the script: the
    // beep of item 107 comes after both.
    Demo demo = runDemo(sandbox, "menu 103\nmenu 999\nmenu 107\n");
    EXPECT_FALSE(demo.logged("main WM_COMMAND 103"));
    EXPECT_TRUE(demo.run.has("script\tmenu 103\tmenu item 103 is grayed"));
    EXPECT_TRUE(demo.run.has("script\tmenu 999\tno menu item 999"));
    EXPECT_TRUE(demo.run.has("beep\thand"));
}

TEST(WindowManager, popup_menu_takes_a_menu_line_for_one_of_its_items) {
    e2e::Sandbox sandbox;
    // Each right click opens a pop-up that the following line has to settle. Item 201 is chosen;
    // 202 closes the menu without a command; "command 104" is no menu line, so it closes the menu
    // and is then carried out itself, which is why 104 still appears in the log.
    Demo demo = runDemo(sandbox, "rclick main 200 150\nmenu 201\nrclick main 200 150\nmenu 202\n"
                                 "rclick main 200 150\ncommand 104\n");
    // The grayed item 202 is not chosen; the command step closes the third pop-up and then comes.
    EXPECT_SEQUENCE(e2e::linesStartingWith(demo.log, {"main WM_RBUTTONDOWN", "main WM_COMMAND"}),
                    {"main WM_RBUTTONDOWN 200 150", "main WM_COMMAND 201", "main WM_RBUTTONDOWN 200 150",
                     "main WM_RBUTTONDOWN 200 150", "main WM_COMMAND 104"});
    EXPECT_SEQUENCE(demo.run.linesOf("script"),
                    {"script\tmenu 202\tmenu item 202 is grayed; the pop-up menu closes",
                     "script\tcommand 104\tthe pop-up menu closes with nothing chosen"});
}

TEST(WindowManager, end_of_script_closes_the_main_window_and_leftover_answers_serve_the_close) {
    e2e::Sandbox sandbox;
    // Nothing asks a question during the click, so "yes" is still unused when the script ends. The
    // closing main window then asks whether to quit and takes it.
    Demo demo = runDemo(sandbox, "click main 10 20\nyes\n", "ask");
    EXPECT_SEQUENCE(e2e::linesStartingWith(demo.log, {"main WM_CLOSE", "main WM_DESTROY"}),
                    {"main WM_CLOSE", "main WM_DESTROY"});
    EXPECT_TRUE(demo.run.has("msgbox\tLayer Demo\tReally quit?\tquestion\tyesno\tyes"));
    EXPECT_EQ(demo.run.exitCode, 0);
    // Stops the test on an empty transcript, because back() on an empty vector is undefined.
    ASSERT_FALSE(demo.run.transcript.empty());
    EXPECT_EQ(demo.run.transcript.back(), "exit\t0");
}

TEST(WindowManager, destruction_tells_the_window_first_then_destroys_its_owned_windows_and_children) {
    e2e::Sandbox sandbox;
    // With an empty script the close comes at once. The expected order shows the owned window
    // still alive while the main window handles WM_DESTROY, and gone by the later check.
    Demo demo = runDemo(sandbox, "", "owned");
    EXPECT_SEQUENCE(e2e::linesStartingWith(demo.log, {"main WM_DESTROY", "owned", "child WM_DESTROY"}),
                    {"main WM_DESTROY", "owned alive yes", "child WM_DESTROY", "owned after no"});
}

TEST(WindowManager, program_that_does_not_end_after_the_close_exits_with_3) {
    e2e::Sandbox sandbox;
    // WM_CLOSE must be in the log, so that the exit code 3 stands for a program that was asked to
    // close and stayed, not for one that failed earlier.
    Demo demo = runDemo(sandbox, "", "stubborn");
    EXPECT_TRUE(demo.logged("main WM_CLOSE"));
    EXPECT_EQ(demo.run.exitCode, 3);
    ASSERT_FALSE(demo.run.transcript.empty());
    EXPECT_EQ(demo.run.transcript.back(), "exit\t3");
}

TEST(WindowManager, bad_script_lines_are_reported_and_the_script_goes_on) {
    struct Case {
        std::string line;
        std::string problem;
    };
    // The problems are compared by position, so the order of the rows is the order of the script.
    // The row with the control characters must stay last, because a check below finds it by that
    // place. The wheel rows try zero, one above the limit of 100, and a missing number.
    const std::vector<Case> cases = {
        {"frobnicate 1", "unknown step \"frobnicate\""},
        {"click nowhere 1 2", "unknown window \"nowhere\""},
        {"click main x 2", "expected: click WINDOW X Y [ctrl] [shift]"},
        {"click main 1 2 alt", "unexpected \"alt\""},
        {"wheel main 1 2 0", "expected: wheel WINDOW X Y NOTCHES (1 to 100 down, -1 to -100 up)"},
        {"wheel main 1 2 101", "expected: wheel WINDOW X Y NOTCHES (1 to 100 down, -1 to -100 up)"},
        {"wheel main 1 2", "expected: wheel WINDOW X Y NOTCHES (1 to 100 down, -1 to -100 up)"},
        {"key Hyper+Q", "unknown key \"Hyper+Q\""},
        {"wait -5", "expected: wait MS (0 to 600000)"},
        {"command", "expected: command N"},
        {"state", "WINDOW missing"},
        {"snapshot main picture.bmp", "expected: snapshot WINDOW PATH.png"},
        {"ok", "an answer that nothing asked for"},
        {std::string("\x01\x02\xff\xfe", 4), "not a script line (control characters)"},
    };
    std::string script;
    for (const auto& c : cases) script += c.line + "\n";
    // The 5000 characters add one more problem, hence the size plus one below. The comment, the
    // empty line and the trailing comment must add none, and the final click shows that the script
    // was still being read after all the bad lines.
    script += std::string(5000, 'x') + "\n# a comment\n\nclick main 10 20   # trailing comment\n";
    e2e::Sandbox sandbox;
    Demo demo = runDemo(sandbox, script);
    auto problems = demo.run.linesOf("script");
    // Must hold before the loop, which indexes the problems by case number.
    ASSERT_EQ(problems.size(), cases.size() + 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        // The fields are the word "script", the offending line and the problem. The count is
        // checked first so that reading the third is valid.
        auto f = e2e::fields(problems[i]);
        ASSERT_EQ(f.size(), 3u) << problems[i];
        EXPECT_EQ(f[2], cases[i].problem) << problems[i];
    }
    EXPECT_EQ(e2e::fields(problems.back())[2], "line too long");
    // The two control bytes are written as escapes, while the bytes from 0x80 up pass through
    // unchanged.
    EXPECT_EQ(e2e::fields(problems[cases.size() - 1])[1], "\\x01\\x02\xff\xfe");
    EXPECT_TRUE(demo.logged("main WM_LBUTTONDOWN 10 20 1"));
    EXPECT_EQ(demo.run.exitCode, 0);
}

TEST(WindowManager, snapshot_composes_the_client_area_with_its_children) {
    e2e::Sandbox sandbox;
    std::string png = sandbox.path("main.png");
    Demo demo = runDemo(sandbox, "snapshot main " + png + "\n");
    EXPECT_TRUE(demo.run.linesOf("script").empty());
    QImage image(QString::fromStdString(png));
    // A missing or unreadable picture gives a null image, and the pixel checks below would then
    // read outside it.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 400);
    // The mask drops the alpha byte, so the comparisons cover red, green and blue alone. The
    // child's point (60, 50) is (10, 10) inside it, clear of its edge.
    EXPECT_EQ(image.pixel(15, 15) & 0xFFFFFF, 0x000000u);  // the program's black mark
    EXPECT_EQ(image.pixel(60, 50) & 0xFFFFFF, 0x0000FFu);  // the blue child at (50, 40)
    EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, image.pixel(300, 200) & 0xFFFFFF);  // the class background
    EXPECT_NE(image.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(WindowManager, timer_ticks_arrive_while_the_script_waits) {
    e2e::Sandbox sandbox;
    // The demo ends itself at the third tick, long before the wait is over.
    Demo demo = runDemo(sandbox, "wait 20000\n", "timer");
    // Exactly three ticks before the destruction: a fourth tick, or an end brought on by the
    // script running out instead, would show as a different sequence or a much longer run.
    EXPECT_SEQUENCE(e2e::linesStartingWith(demo.log, {"main WM_TIMER", "main WM_DESTROY"}),
                    {"main WM_TIMER 5", "main WM_TIMER 5", "main WM_TIMER 5", "main WM_DESTROY"});
    EXPECT_EQ(demo.run.exitCode, 0);
}

TEST(WindowManager, second_process_sees_the_first_as_previous_instance_finds_its_window_and_raises_it) {
    e2e::Sandbox sandbox;
    Demo first;
    // The first program runs on its own thread because runDemo returns when the program has ended.
    // The thread writes the result into "first", so this thread must leave that variable alone
    // until the join. The 3000 ms wait keeps the first window open while the second process looks
    // for it.
    std::thread firstRun([&] { first = runDemo(sandbox, "wait 3000\n", "other", "first.txt"); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The second process may start only when the first has logged "ready", or it could find no
    // previous instance. The deadline keeps a first process that fails to start from holding the
    // test for ever; the checks below then report it.
    while (e2e::readFile(sandbox.path("first.txt")).find("ready") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Demo second = runDemo(sandbox, "", "find", "second.txt");
    // Comes before any check, since it makes the first run's log complete and safe to read from
    // this thread.
    firstRun.join();
    EXPECT_TRUE(first.logged("start prev no"));
    EXPECT_TRUE(second.logged("start prev yes"));
    EXPECT_TRUE(second.logged("found Layer Demo"));
    EXPECT_EQ(second.run.exitCode, 0);
    // Activated at its start, then again by the other process's request.
    EXPECT_EQ(first.count("main activated"), 2u);
    EXPECT_EQ(first.run.exitCode, 0);
}

}  // namespace
