// The panels' and gadgets' windows: opening and closing with check marks, places kept across runs, refreshes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "panels_e2e.h"
#include "sequence.h"

using korvan::Editor;

namespace {

// Checks when panels and gadgets are open, where they stand and what they send, through scripted
// editor runs. Places and check marks come from the state lines, and what is remembered comes from
// the settings file in the sandbox. Tests about restarts run the same Editor twice, so the second
// run starts from the settings the first one left. Settings prepared by a test have to be written
// before the run that is meant to read them.
const char* const ss = "Sampled Sources";
// Second runs start with this instead of panels::afterLoading, as the first run has already left
// its settings in the same sandbox.
const char* const loadFirst = "dialog Load Patch: select 101 0; push 1\n";  // once the output is configured

// The check marks of a menu item at each state of the main window, in order.
std::vector<std::string> menuChecks(const e2e::Run& run, const std::string& id) {
    // Keeps one entry per main window state, in script order, so that a test can follow a mark
    // through several steps; panels::menuCheck keeps only the last.
    std::vector<std::string> checks;
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 6 && f[1] == "main" && f[2] == "menu" && f[3] == id) checks.push_back(f[5]);
    }
    return checks;
}

// A key of the settings file, as "section/key"; "" where missing.
std::string setting(const Editor& editor, const std::string& wanted) {
    // The file is read afresh on each call, so the answer reflects the latest run.
    return korvan::readSettings(editor.sandbox.windir + "/korvan.ini")[wanted];
}

void writeSettings(const Editor& editor, const std::string& text) {
    e2e::writeFile(editor.sandbox.windir + "/korvan.ini", text);
}

TEST(PanelWindows, a_panel_closed_by_its_system_menu_reopens_by_its_key_where_it_was) {
    Editor editor;
    std::string bank = editor.bank("two.cbk", {"--count", "2"});
    writeSettings(editor, "[ss]\nx=200\ny=150\n");
    // The main window's state is taken four times: after F6 opens the panel, after the system menu
    // closes it, after F6 reopens it, and after a last F6 closes it. That gives the alternating
    // marks below and leaves ss/open at 0.
    e2e::Run run =
        editor.run(panels::afterLoading(0,
                                        "key F6\nstate \"Sampled Sources\"\nstate main\n"
                                        "sysclose \"Sampled Sources\"\nstate main\n"
                                        "key F6\nstate \"Sampled Sources\"\nstate main\n"
                                        // The panel has the focus, and its key still reaches the main window.
                                        "key F6\nstate main\n"),
                   {bank});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_TRUE(run.linesOf("script").empty());
    EXPECT_EQ(panels::placesOf(run, ss),
              (std::vector<std::string>{"200 150 437 197 visible", "200 150 437 197 visible"}));
    EXPECT_EQ(menuChecks(run, "110"), (std::vector<std::string>{"checked", "unchecked", "checked", "unchecked"}));
    EXPECT_EQ(setting(editor, "ss/open"), "0");
    EXPECT_EQ(setting(editor, "ss/x"), "200");
    EXPECT_EQ(setting(editor, "ss/y"), "150");
}

TEST(PanelWindows, a_panel_open_at_exit_reopens_after_the_next_load_where_it_was_and_a_closed_one_stays_closed) {
    Editor editor;
    std::string bank = editor.bank("two.cbk", {"--count", "2"});
    writeSettings(editor, "[ss]\nx=222\ny=133\n");
    // One F6 leaves Sampled Sources open at exit, while the two F7 open and close Modulation
    // Sources, so the file holds one section of each kind.
    EXPECT_EQ(editor.run(panels::afterLoading(0, "key F6\nkey F7\nkey F7\n"), {bank}).exitCode, 0);
    EXPECT_EQ(setting(editor, "ss/open"), "1");
    EXPECT_EQ(setting(editor, "ms/open"), "0");

    // No panel key is pressed in this run, so a panel that appears was reopened from the settings
    // alone.
    e2e::Run run = editor.run(std::string(loadFirst) + "state \"Sampled Sources\"\nstate main\n", {bank});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_TRUE(run.linesOf("script").empty());
    // The panel opens after the load, and the one closed at the end of the last run stays closed.
    EXPECT_SEQUENCE(e2e::linesStartingWith(run.linesOf("title"), {"title\tZantraKorvan\tZantra Korvan - Patch",
                                                                  "title\t#32770\tSampled Sources",
                                                                  "title\t#32770\tModulation Sources"}),
                    {"title\tZantraKorvan\tZantra Korvan - Patch 000 ", "title\t#32770\tSampled Sources"});
    EXPECT_EQ(panels::placesOf(run, ss), std::vector<std::string>{"222 133 437 197 visible"});
    EXPECT_EQ(menuChecks(run, "110"), std::vector<std::string>{"checked"});
    EXPECT_EQ(menuChecks(run, "112"), std::vector<std::string>{"unchecked"});
}

// Another program changes the settings the editor has just written, in place and to the same size:
// the next start takes the changed place.
TEST(PanelWindows, a_settings_file_changed_by_another_program_between_two_starts_is_read_as_changed) {
    Editor editor;
    std::string bank = editor.bank("two.cbk", {"--count", "2"});
    writeSettings(editor, "[ss]\nx=222\ny=133\n");
    EXPECT_EQ(editor.run(panels::afterLoading(0, "key F6\n"), {bank}).exitCode, 0);
    // Stops the test if the text to be replaced is not there; find would return npos and replace
    // would throw.
    ASSERT_EQ(setting(editor, "ss/x"), "222");
    std::string path = editor.sandbox.windir + "/korvan.ini";
    std::string text = e2e::readFile(path);
    // Both texts are five characters long, so the file keeps its size and the change cannot be
    // noticed by size alone.
    text.replace(text.find("x=222"), 5, "x=333");
    e2e::writeFile(path, text);

    e2e::Run run = editor.run(std::string(loadFirst) + "state \"Sampled Sources\"\n", {bank});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(panels::placesOf(run, ss), std::vector<std::string>{"333 133 437 197 visible"});
    // After the second exit the file still holds the changed place, so the editor has not put its
    // earlier 222 back.
    EXPECT_EQ(setting(editor, "ss/x"), "333");
}

TEST(PanelWindows, a_remembered_position_with_the_caption_off_every_screen_gives_way_to_the_default_one) {
    // The offscreen screen is 800 by 800; the panel's frame is 437 by 197, its caption the top 20 pixels.
    struct Case {
        // The pairs sit on both sides of each edge. At x = -437 the 437 pixel wide frame ends just
        // before column 0, and at -436 one column remains. At y = -40 the caption covers rows -40
        // to -21, so it is out of reach although the body below it is on the screen; at -5 its
        // lower part still shows. 799 is the last column or row and 800 is outside.
        int x, y;
        bool reachable;  // opens there; otherwise at the default 120, 120, which is remembered
    } cases[] = {
        {5000, 5000, false}, {-100, 50, true}, {50, -5, true},   {50, -40, false}, {-437, 50, false},
        {-436, 50, true},    {799, 50, true},  {800, 50, false}, {50, 799, true},  {50, 800, false},
    };
    for (const Case& c : cases) {
        Editor editor;
        std::string bank = editor.bank("two.cbk", {"--count", "2"});
        writeSettings(editor, "[ss]\nx=" + std::to_string(c.x) + "\ny=" + std::to_string(c.y) + "\n");
        e2e::Run run = editor.run(panels::afterLoading(0, "key F6\nstate \"Sampled Sources\"\n"), {bank});
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        std::vector<std::string> places = panels::placesOf(run, ss);
        ASSERT_EQ(places.size(), 1u) << c.x << "," << c.y;
        std::istringstream place(places[0]);
        int x = 0, y = 0;
        place >> x >> y;
        // The file has to agree with the place actually shown, in the fallback case too, where 120
        // 120 replaces the position written above.
        EXPECT_EQ(std::to_string(x) + " " + std::to_string(y), setting(editor, "ss/x") + " " + setting(editor, "ss/y"));
        // A fallback place is compared exactly and ends the case here, since the tolerance below
        // is measured from the requested position.
        if (!c.reachable) {
            EXPECT_EQ(places[0], "120 120 437 197 visible") << c.x << "," << c.y;
            continue;
        }
        // The offscreen platform puts a window asked at a negative coordinate up to 2 pixels further in.
        EXPECT_LE(std::abs(x - c.x), 2) << c.x << "," << c.y;
        EXPECT_LE(std::abs(y - c.y), 2) << c.x << "," << c.y;
    }
}

TEST(PanelWindows, each_gadget_command_hides_and_shows_its_gadget_with_its_check_mark) {
    struct Gadget {
        const char* command;
        const char* windowClass;
    } gadgets[] = {{"108", "korvanKeyb"}, {"111", "korvanhvat"}, {"116", "korvanmlar"},
                   {"117", "korvanTest"}, {"118", "korvanGraf"}, {"119", "korvanGra2"}};
    Editor editor;
    std::string bank = editor.bank("two.cbk", {"--count", "2"});
    std::string script;
    // Each gadget is toggled twice, with its own state and the main window's state taken after
    // each toggle. Gadgets start out visible, so the first command hides and the second one shows.
    for (const Gadget& g : gadgets)
        script += std::string("command ") + g.command + "\nstate " + g.windowClass + "\nstate main\ncommand " +
                  g.command + "\nstate " + g.windowClass + "\nstate main\n";
    e2e::Run run = editor.run(panels::afterLoading(0, script), {bank});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_TRUE(run.linesOf("script").empty());
    for (const Gadget& g : gadgets) {
        std::vector<std::string> places = panels::placesOf(run, g.windowClass);
        ASSERT_EQ(places.size(), 2u) << g.windowClass;
        // The visibility is the last word of a place, so the text after the final space is
        // compared.
        EXPECT_EQ(places[0].substr(places[0].rfind(' ') + 1), "hidden") << g.windowClass;
        EXPECT_EQ(places[1].substr(places[1].rfind(' ') + 1), "visible") << g.windowClass;
        std::vector<std::string> checks = menuChecks(run, g.command);
        // All gadgets share one run, and each of its twelve main window states lists every menu
        // item. A command's marks therefore include the states taken while other gadgets were
        // toggled.
        ASSERT_EQ(checks.size(), 2u * 6u) << g.command;
        // The gadget's index in the table, which works because g is a reference into the array.
        // Command 116 has index 2, so its own states are entries 4 and 5.
        int own = (int)(&g - gadgets);
        EXPECT_EQ(checks[2 * own], "unchecked") << g.command;
        EXPECT_EQ(checks[2 * own + 1], "checked") << g.command;
    }
}

TEST(PanelWindows, a_hidden_gadget_keeps_its_position_across_a_restart) {
    Editor editor;
    std::string bank = editor.bank("two.cbk", {"--count", "2"});
    writeSettings(editor, "[staff]\nx=30\ny=80\n");
    EXPECT_EQ(editor.run(panels::afterLoading(0, "command 117\n"), {bank}).exitCode, 0);
    EXPECT_EQ(setting(editor, "staff/open") + " " + setting(editor, "staff/x") + " " + setting(editor, "staff/y"),
              "0 30 80");

    // The first state has to show the gadget still hidden at 30 80, without a command in this run;
    // command 117 then brings it back at the same place.
    e2e::Run run = editor.run(
        std::string(loadFirst) + "state korvanTest\nstate main\ncommand 117\nstate korvanTest\nstate main\n", {bank});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(panels::placesOf(run, "korvanTest"),
              (std::vector<std::string>{"30 80 56 50 hidden", "30 80 56 50 visible"}));
    EXPECT_EQ(menuChecks(run, "117"), (std::vector<std::string>{"unchecked", "checked"}));
}

TEST(PanelWindows, refreshing_unchanged_values_sends_nothing_and_a_load_refreshes_every_open_panel) {
    // The same two loads, once with every panel open and refreshed in between, once with none: the
    // same bytes go out.
    std::string captures[2];
    e2e::Run run;
    // The pass with panels comes last on purpose: run is overwritten each time, and the control
    // checks after the loop read the panel from that pass.
    for (int withPanels = 0; withPanels < 2; ++withPanels) {
        Editor editor;
        std::string bank = editor.bank("two.cbk", {"--count", "2", "--param", "1:97=55", "--param", "1:61=44"});
        // Button 119 switches between the two sources and is pushed three times in all, so Source
        // 2 is showing when the second patch arrives. Pushing 103 twice moves the numbering base
        // and moves it back, and leaving the dialog by 2 loads nothing.
        std::string panelSteps = withPanels ? "key F5\nkey F6\nkey F7\nkey F8\nkey F9\nkey F10\n"
                                              "push \"Sampled Sources\" 119\npush \"Sampled Sources\" 119\n"
                                              "command 106\ndialog Load Patch: push 103; push 103; push 2\n"
                                              "push \"Sampled Sources\" 119\n"
                                            : "";
        run = editor.run(panels::afterLoading(0, panelSteps + "command 106\ndialog Load Patch: select 101 1; push 1\n" +
                                                     (withPanels ? "state \"Sampled Sources\"\n" : "")),
                         {bank});
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        EXPECT_TRUE(run.linesOf("script").empty());
        EXPECT_TRUE(korvan::messages(run).empty());
        // Read inside the loop, because this pass's Editor and its capture path go out of scope at
        // the closing brace.
        captures[withPanels] = e2e::readFile(editor.capture);
    }
    // The first load, the first patch put back, the second load, and the exit putting that one back.
    EXPECT_EQ(panels::patchesOf(captures[1]).size(), 4u);
    // The whole captures are compared, not just the patches in them, so other bytes sent by a
    // refresh would fail here too.
    EXPECT_EQ(korvan::hex(captures[1]), korvan::hex(captures[0]));
    // Source 2 was shown when the second patch came: the panel shows that patch's Source 2.
    std::map<int, panels::Control> controls = panels::controlsOf(run, ss);
    EXPECT_EQ(controls[350].text, "Source 2");
    EXPECT_EQ(controls[119].text, "Source 1");
    // The second patch holds 55 at offset 97 for Source 2 and 44 at offset 61 for Source 1, so 55
    // proves that the shown source was kept through the load.
    EXPECT_EQ(controls[303].text, "55");
    EXPECT_EQ(controls[108].value, "55");
}

TEST(PanelWindows, the_sampled_sources_panel_reopens_on_the_source_edited_last) {
    Editor editor;
    std::string bank = editor.bank("two.cbk", {"--count", "2", "--param", "0:97=66", "--param", "0:61=11"});
    // The push switches to Source 2, then the two F6 close and reopen the panel. No value is
    // changed on the way, so having shown a source is enough for it to be remembered.
    e2e::Run run = editor.run(
        panels::afterLoading(0, "key F6\npush \"Sampled Sources\" 119\nkey F6\nkey F6\nstate \"Sampled Sources\"\n"),
        {bank});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    std::map<int, panels::Control> controls = panels::controlsOf(run, ss);
    EXPECT_EQ(controls[350].text, "Source 2");
    EXPECT_EQ(controls[119].text, "Source 1");
    EXPECT_EQ(controls[303].text, "66");
    // Only the load and the exit send a patch; switching the source and reopening add none.
    EXPECT_EQ(panels::patchesOf(e2e::readFile(editor.capture)).size(), 2u);
}

}  // namespace
