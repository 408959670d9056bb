// The dialog manager and the standard controls end to end: dialogdemo driven by scripts, its log and
// transcript read back.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>

#include "../../demo_log.h"
#include "e2e.h"
#include "sequence.h"

namespace {

struct Demo {
    e2e::Run run;
    std::vector<std::string> log;
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    size_t count(const std::string& line) const { return std::count(log.begin(), log.end(), line); }
    // The log lines that start with prefix, in order.
    std::vector<std::string> starting(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : log)
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }
    size_t scriptLines() const { return run.linesOf("script").size(); }
};

Demo runDemo(const e2e::Sandbox& sandbox, const std::string& script, const std::string& directory = "") {
    e2e::Options options;
    options.script = script;
    options.env["DIALOGDEMO_LOG"] = sandbox.path("log.txt");
    if (!directory.empty()) options.env["DIALOGDEMO_DIR"] = directory;
    options.timeoutSeconds = 40;
    Demo demo;
    demo.run = e2e::run(sandbox, "dialogdemo", options);
    demo.log = logLines(e2e::readFile(sandbox.path("log.txt")));
    return demo;
}

TEST(Dialog, modal_dialog_runs_its_answer_and_reports_the_result) {
    e2e::Sandbox sandbox;
    Demo demo = runDemo(sandbox,
                        "command 1\n"
                        "dialog Demo Modal: type 101 ABCDEFGHIJK; type 104 WWWWWW; check 102; select 103 3; push 1\n");
    // The automatic check box has its tick when BN_CLICKED arrives. The name field holds 8 characters
    // (EM_LIMITTEXT); the narrow one what fits its width.
    // The steps' notifications in their order, the edit fields' own (101, 104) left out.
    EXPECT_SEQUENCE(e2e::linesStartingWith(demo.log, {"modal init", "modal command 102", "modal check",
                                                      "modal command 103", "modal command 1 ", "modal ok",
                                                      "modal result"}),
                    {"modal init 77", "modal command 102 0", "modal check 1", "modal command 103 1",
                     "modal command 1 0", "modal ok name=ABCDEFGH narrow=WW check=1 choice=3 black",
                     "modal result 1"});
    EXPECT_SEQUENCE(e2e::linesStartingWith(demo.run.transcript, {"dialog\t", "enddialog\t"}),
                    {"dialog\tDemo Modal", "enddialog\tDemo Modal\t1"});
    EXPECT_EQ(demo.scriptLines(), 0u);
    EXPECT_EQ(demo.run.exitCode, 0);
}

TEST(Dialog, keys_move_the_focus_and_enter_presses_the_default_button) {
    struct Case {
        const char* answer;
        const char* okLine;
        size_t choices;
    };
    const Case cases[] = {
        // The focus starts in the name field; Tab, Tab reaches the check box, Space ticks it, Tab and
        // Down change the drop-down list's row, Enter on a control that is no push button means OK.
        {"dialog Demo Modal: key Tab; key Tab; key Space; key Tab; key Down; key Enter",
         "modal ok name=Pad narrow= check=1 choice=2 blue", 1},
        // Typing nothing over the selected text deletes it.
        {"dialog Demo Modal: type 101 \"\"; key Enter", "modal ok name= narrow= check=0 choice=1 green", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        e2e::Sandbox sandbox;
        Demo demo = runDemo(sandbox, std::string("command 1\n") + c.answer + "\n");
        EXPECT_TRUE(demo.logged(c.okLine));
        EXPECT_EQ(demo.count("modal command 103 1"), c.choices);
        EXPECT_TRUE(demo.run.has("enddialog\tDemo Modal\t1"));
        EXPECT_EQ(demo.scriptLines(), 0u);
    }
}

TEST(Dialog, escape_close_and_left_open_dialogs_end_with_cancel) {
    struct Case {
        const char* answer;
        bool scriptLine;
    };
    const Case cases[] = {
        {"dialog Demo Modal: key Esc\n", false},
        {"dialog Demo Modal: sysclose\n", false},
        {"dialog Demo Modal: check 102\n", true},  // the steps leave it open
        {"", true},                                // no answer at all
        {"dialog Other Caption: push 1\n", true},  // an answer for another dialog
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        e2e::Sandbox sandbox;
        Demo demo = runDemo(sandbox, std::string("command 1\n") + c.answer);
        EXPECT_SEQUENCE(e2e::linesStartingWith(demo.log, {"modal command 2 ", "modal result"}),
                        {"modal command 2 0", "modal result 2"});
        EXPECT_TRUE(demo.run.has("enddialog\tDemo Modal\t2"));
        EXPECT_EQ(demo.scriptLines() > 0, c.scriptLine);
    }
}

TEST(Dialog, drop_down_list_notifies_a_users_choice_but_not_the_programs) {
    e2e::Sandbox sandbox;
    Demo demo = runDemo(sandbox,
                        "command 1\ndialog Demo Modal: select 103 0; select 103 0; push 1\n"
                        "command 2\nselect \"Scroll Panel\" 205 2\n"
                        // A person's way: the field drops its list, a click on the second row chooses it.
                        "click \"Scroll Panel\" 50 15\nclick LISTBOX 10 15\nstate \"Scroll Panel\"\n");
    // CB_SETCURSEL out of range answers CB_ERR and leaves no row chosen; -1 clears the choice.
    EXPECT_TRUE(demo.logged("modal setcursel 99 -> -1, cursel -1, setcursel -1 -> -1"));
    // Two choices of the same row: two notifications; the program's own CB_SETCURSEL calls gave none.
    EXPECT_EQ(demo.count("modal command 103 1"), 2u);
    EXPECT_TRUE(demo.logged("modal ok name=Pad narrow= check=0 choice=0 red"));
    std::vector<std::string> choices = demo.starting("panel choice");
    std::vector<std::string> expected = {"panel choice 1 sel 2", "panel choice 7 sel 2", "panel choice 1 sel 1",
                                         "panel choice 8 sel 1"};
    EXPECT_EQ(choices, expected);
    EXPECT_TRUE(demo.run.has("state\tScroll Panel\tcontrol\t205\tCOMBOBOX\ttwo\t1"));
}

TEST(Dialog, scroll_bar_reports_each_code_and_leaves_the_thumb_to_its_owner) {
    struct Case {
        const char* action;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"lineup", {"panel hscroll 201 0 0 thumb 10", "panel hscroll 201 8 0 thumb 10"}},
        {"linedown", {"panel hscroll 201 1 0 thumb 10", "panel hscroll 201 8 0 thumb 10"}},
        {"pageup", {"panel hscroll 201 2 0 thumb 10", "panel hscroll 201 8 0 thumb 10"}},
        {"pagedown", {"panel hscroll 201 3 0 thumb 10", "panel hscroll 201 8 0 thumb 10"}},
        {"track -15", {"panel hscroll 201 5 -15 thumb 10"}},
        {"thumb 60", {"panel hscroll 201 5 60 thumb 10", "panel hscroll 201 4 60 thumb 10", "panel hscroll 201 8 0 thumb 60"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        e2e::Sandbox sandbox;
        Demo demo = runDemo(sandbox, std::string("command 2\nscroll \"Scroll Panel\" 201 ") + c.action +
                                         "\nstate \"Scroll Panel\"\n");
        EXPECT_EQ(demo.starting("panel hscroll"), c.expected);
        // The owner here sets the thumb only at SB_THUMBPOSITION.
        std::string value = std::string(c.action).rfind("thumb", 0) == 0 ? "60" : "10";
        EXPECT_TRUE(demo.run.has("state\tScroll Panel\tcontrol\t201\tSCROLLBAR\t\t" + value));
        EXPECT_EQ(demo.scriptLines(), 0u);
    }
}

TEST(Dialog, thumb_drag_reports_tracking_positions_then_one_final_position) {
    e2e::Sandbox sandbox;
    // The bar spans x 15 to 240 at y 60 to 75; its thumb (position 10 of -20 to 127) is around x 73.
    Demo demo = runDemo(sandbox,
                        "command 2\npress \"Scroll Panel\" 73 67\nmove \"Scroll Panel\" 103 67\n"
                        "move \"Scroll Panel\" 133 67\nrelease \"Scroll Panel\" 133 67\nstate \"Scroll Panel\"\n");
    std::vector<std::string> lines = demo.starting("panel hscroll");
    ASSERT_EQ(lines.size(), 4u);
    std::vector<int> tracked;
    for (size_t i = 0; i < 2; ++i) {
        int id = 0, code = 0, position = 0, thumb = 0;
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "panel hscroll %d %d %d thumb %d", &id, &code, &position, &thumb), 4);
        EXPECT_EQ(code, 5);    // SB_THUMBTRACK
        EXPECT_EQ(thumb, 10);  // not moved by the bar itself
        tracked.push_back(position);
    }
    EXPECT_LT(tracked[0], tracked[1]);
    EXPECT_EQ(lines[2], "panel hscroll 201 4 " + std::to_string(tracked[1]) + " thumb 10");
    EXPECT_EQ(lines[3], "panel hscroll 201 8 0 thumb " + std::to_string(tracked[1]));
}

TEST(Dialog, holding_an_arrow_repeats_until_release) {
    e2e::Sandbox sandbox;
    Demo demo = runDemo(sandbox, "command 2\npress \"Scroll Panel\" 232 67\nwait 500\nrelease \"Scroll Panel\" 232 67\n");
    std::vector<std::string> lines = demo.starting("panel hscroll");
    ASSERT_GE(lines.size(), 4u);
    for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], "panel hscroll 201 1 0 thumb 10");
    EXPECT_EQ(lines.back(), "panel hscroll 201 8 0 thumb 10");
}

TEST(Dialog, list_of_several_columns_notifies_clicks_and_double_clicks) {
    e2e::Sandbox sandbox;
    Demo demo = runDemo(sandbox,
                        "command 2\nclick \"Scroll Panel\" 40 100\ndblclick \"Scroll Panel\" 204 25\n"
                        "select \"Scroll Panel\" 204 39\nstate \"Scroll Panel\"\n");
    // LB_SETCURSEL at the start gave nothing; the click chose the first row of the first column.
    std::vector<std::string> expected = {"panel list 1 sel 0", "panel list 1 sel 25", "panel list 2 sel 25",
                                         "panel list 1 sel 39"};
    EXPECT_EQ(demo.starting("panel list"), expected);
    EXPECT_TRUE(demo.run.has("state\tScroll Panel\tcontrol\t204\tLISTBOX\t\t39"));
}

TEST(Dialog, owner_drawn_button_draws_its_states_and_clicks_on_release) {
    e2e::Sandbox sandbox;
    Demo demo = runDemo(sandbox, "click main 20 15\npush main 300\n");
    std::vector<std::string> expected = {
        "drawitem 300 type 4 action 1 state 0 rect 0 0 40 20 dc yes",   // ODA_DRAWENTIRE
        "drawitem 300 type 4 action 4 state 16 rect 0 0 40 20 dc yes",  // ODA_FOCUS, ODS_FOCUS
        "drawitem 300 type 4 action 2 state 17 rect 0 0 40 20 dc yes",  // ODA_SELECT, pressed
        "drawitem 300 type 4 action 2 state 16 rect 0 0 40 20 dc yes",  // released
        "drawitem 300 type 4 action 2 state 17 rect 0 0 40 20 dc yes",  // the push step: pressed
        "drawitem 300 type 4 action 2 state 16 rect 0 0 40 20 dc yes",
    };
    EXPECT_EQ(demo.starting("drawitem"), expected);
    EXPECT_EQ(demo.count("main command 300 0"), 2u);
}

TEST(Dialog, control_lands_at_the_pixels_its_dialog_units_give) {
    e2e::Sandbox sandbox;
    std::string picture = sandbox.path("panel.png");
    Demo demo = runDemo(sandbox, "command 2\nsnapshot \"Scroll Panel\" " + picture + "\n");
    // Arial 8 points: 6 x 12 pixels, so a dialog unit is 1.5 pixels; the black mark at (185, 21), 4 units
    // square, covers (278, 32) to (284, 38).
    QImage image(QString::fromStdString(picture));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(300, 195));
    auto black = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0; };
    EXPECT_TRUE(black(278, 32));
    EXPECT_TRUE(black(283, 37));
    EXPECT_FALSE(black(277, 32));
    EXPECT_FALSE(black(278, 31));
    EXPECT_FALSE(black(284, 37));
    EXPECT_FALSE(black(283, 38));
    // The icon static at (185, 6) shows icon 5 at its top left corner.
    EXPECT_EQ(image.pixel(278, 9) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(279, 10) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(Dialog, system_menu_close_of_a_panel_is_its_cancel_command) {
    e2e::Sandbox sandbox;
    Demo demo = runDemo(sandbox, "command 2\nsysclose \"Scroll Panel\"\nstate \"Scroll Panel\"\n");
    EXPECT_TRUE(demo.logged("panel command 2 0"));
    // Gone: the state step no longer finds it.
    EXPECT_EQ(demo.scriptLines(), 1u);
}

TEST(Dialog, open_file_takes_the_scripts_answer) {
    e2e::Sandbox sandbox;
    std::string banks = sandbox.path("banks");
    std::filesystem::create_directories(banks);
    e2e::writeFile(banks + "/bank.cbk", "");
    struct Case {
        const char* script;
        std::string logLine;
        std::string openLine;
        bool scriptLine;
    };
    const std::string cwd = "cwd=" + sandbox.root;
    const Case cases[] = {
        {"command 5\nfile bank.cbk\n", "open 1 file=" + banks + "/bank.cbk title=bank.cbk offset=" + std::to_string(banks.size() + 1) + " error=0 " + cwd,
         "open\tPick a bank\t" + banks + "\t" + banks + "/bank.cbk", false},
        {"command 5\nfile cancel\n", "open 0 file=offered.cbk title= offset=0 error=0 " + cwd, "open\tPick a bank\t" + banks + "\tcancel", false},
        {"command 5\n", "open 0 file=offered.cbk title= offset=0 error=0 " + cwd, "open\tPick a bank\t" + banks + "\tcancel", true},
        {"command 5\nfile missing.cbk\n", "open 0 file=offered.cbk title= offset=0 error=0 " + cwd, "open\tPick a bank\t" + banks + "\tcancel", true},
        // A path longer than the buffer fails whole: the buffer keeps what it had.
        {"command 6\nfile bank.cbk\n", "open 0 file=offered.cbk title= offset=0 error=12291 " + cwd,
         "open\tTiny buffer\t" + banks + "\t" + banks + "/bank.cbk", false},
        // Without OFN_NOCHANGEDIR the choice makes its directory the current one.
        {"command 7\nfile bank.cbk\n", "open 1 file=" + banks + "/bank.cbk title=bank.cbk offset=" + std::to_string(banks.size() + 1) + " error=0 cwd=" + banks,
         "open\tChange directory\t" + banks + "\t" + banks + "/bank.cbk", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::filesystem::remove(sandbox.path("log.txt"));
        Demo demo = runDemo(sandbox, c.script, banks);
        EXPECT_TRUE(demo.logged(c.logLine)) << (demo.log.empty() ? "" : demo.log.back());
        EXPECT_TRUE(demo.run.has(c.openLine));
        EXPECT_EQ(demo.scriptLines() > 0, c.scriptLine);
    }
}

TEST(Dialog, bad_templates_and_missing_controls_fail_without_harm) {
    e2e::Sandbox sandbox;
    Demo demo = runDemo(sandbox,
                        "command 3\ncommand 2\npush \"Scroll Panel\" 999\nselect \"Scroll Panel\" 205 7\n"
                        "type \"Scroll Panel\" 201 text\nscroll \"Scroll Panel\" 201 track 500\n");
    EXPECT_TRUE(demo.logged("bad modal -1"));
    EXPECT_TRUE(demo.logged("bad modeless null"));
    EXPECT_TRUE(demo.logged("missing template -1"));
    EXPECT_TRUE(demo.logged("panel missing item null"));
    EXPECT_TRUE(demo.logged("panel missing text 0, message 0"));
    // A dialog that cannot be made shows nothing, not even its title.
    for (const std::string& line : demo.run.transcript) EXPECT_EQ(line.find("Bad Class"), std::string::npos) << line;
    EXPECT_EQ(demo.scriptLines(), 4u);
    EXPECT_TRUE(demo.starting("panel choice").empty());
    EXPECT_TRUE(demo.starting("panel hscroll").empty());
    EXPECT_EQ(demo.run.exitCode, 0);
}

}  // namespace
