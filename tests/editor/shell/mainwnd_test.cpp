// The main window: its menu as the resource has it, the accelerators, the option toggles, painting and closing.
#include <gtest/gtest.h>

#include <QImage>
#include <sys/stat.h>

#include "korvan_e2e.h"
#include "sequence.h"

using korvan::Editor;

namespace {

// The three words are kept just as the transcript prints them, such as "checked" and "enabled", so
// a test compares text and needs no conversion to flags.
struct MenuState {
    std::string text, checked, grayed;
};

// Indexes the main window's menu lines by command id. If a script takes the state more than once,
// a later line for the same id replaces the earlier one, so the map shows the last state. An id
// that was never reported comes out of operator[] as empty strings, which fails a comparison with
// "checked" or "unchecked" instead of throwing.
std::map<std::string, MenuState> menuOf(const e2e::Run& run) {
    std::map<std::string, MenuState> menu;
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        // The size is tested first because fields 3 to 6 are read. A line "state, main, menu, 5,
        // Test Gadgets &Moveable, checked, enabled" becomes menu["5"] with its last three fields.
        if (f.size() >= 7 && f[1] == "main" && f[2] == "menu") menu[f[3]] = {f[4], f[5], f[6]};
    }
    return menu;
}

// The state is taken after a patch has been loaded, so the expected check marks and grayed items
// are those of a running editor with no settings file, no bank window and no change made yet.
TEST(MainWindow, the_menu_holds_every_command_with_its_key_hint_and_starting_state) {
    Editor editor;
    std::string bank = editor.bank("two.cbk", {"--count", "2"});
    // A bank of two patches brings up the Load Patch dialog at start-up, which the script must
    // answer; with the one-patch banks below there is no such step.
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\ndialog Load Patch: push 1\nstate main\n", {bank});
    struct Item {
        const char* id;
        // The doubled backslash keeps \x08 as four visible characters, as the transcript has it. A
        // single one would start a hex escape that also swallows following hex digits, such as the
        // F2 of "\x08F2".
        const char* text;
        const char* checked;
        const char* grayed;
    } expected[] = {
        {"103", "Select &CBK File...    \\x08F2", "unchecked", "enabled"},
        {"106", "&Load Patch...\\x08F3", "unchecked", "enabled"},
        {"104", "&Save Patch...\\x08Ctrl+F2", "unchecked", "enabled"},
        {"1", "E&xit", "unchecked", "enabled"},
        {"107", "&Name...\\x08Ctrl+N", "unchecked", "enabled"},
        {"109", "&Links and Ranges...\\x08F5", "unchecked", "enabled"},
        {"110", "&Sampled Sources...\\x08F6", "unchecked", "enabled"},
        {"112", "&Modulation Sources..\\x08F7", "unchecked", "enabled"},
        {"113", "&Primary Modulations...\\x08F8", "unchecked", "enabled"},
        {"114", "S&econdary Modulations...    \\x08F9", "unchecked", "enabled"},
        {"115", "&General Settings...\\x08F10", "unchecked", "enabled"},
        {"108", "&Keyboard", "checked", "enabled"},
        {"111", "&Velocity and Aftertouch", "checked", "enabled"},
        {"116", "&Joystick", "checked", "enabled"},
        {"117", "&Staff", "checked", "enabled"},
        {"118", "Sa&mpled Sources Graph", "checked", "enabled"},
        {"119", "&Auxiliary Envelope Graph", "checked", "enabled"},
        {"120", "S&elect MIDI File (*.mid)", "unchecked", "enabled"},
        {"121", "&Play MIDI File\\x08F4", "unchecked", "grayed"},
        {"5", "Test Gadgets &Moveable", "checked", "enabled"},
        {"6", "Patch Changed &Warning", "checked", "enabled"},
        {"7", "MIDI &Configuration", "unchecked", "enabled"},
        {"122", "&Save Settings on Exit", "checked", "enabled"},
        {"2", "&List Selected CBK    \\x08Ctrl+L", "unchecked", "enabled"},
        {"105", "&Run CBK Lister\\x08F11", "unchecked", "enabled"},
        {"3", "&Post Selected CBK\\x08Ctrl+P", "unchecked", "enabled"},
        {"4", "Run &Mixer\\x08F12", "unchecked", "enabled"},
        {"101", "&Contents\\x08F1", "unchecked", "enabled"},
        {"102", "&About Korvan...", "unchecked", "enabled"},
        {"161", "&Undo\\x08Ctrl+Z", "unchecked", "grayed"},
        {"162", "&Redo\\x08Ctrl+Y", "unchecked", "grayed"},
        {"163", "&Compare with Bank Version\\x08Ctrl+B", "unchecked", "enabled"},
        {"164", "Copy Source &1 to Source 2", "unchecked", "enabled"},
        {"170", "MIDI &Monitor\\x08Ctrl+K", "unchecked", "enabled"},
        {"171", "&Upload Gap...", "unchecked", "enabled"},
        {"180", "&Bank Window\\x08Ctrl+J", "unchecked", "enabled"},
        {"181", "&Load Patch\\x08Enter", "unchecked", "grayed"},
        {"196", "Save Patch &As...", "unchecked", "grayed"},
        {"182", "Move &Up\\x08Ctrl+Up", "unchecked", "grayed"},
        {"183", "Move &Down\\x08Ctrl+Down", "unchecked", "grayed"},
        {"184", "&Copy", "unchecked", "grayed"},
        {"185", "&Paste Over", "unchecked", "grayed"},
        {"186", "S&wap with Copied", "unchecked", "grayed"},
        {"187", "Dupl&icate", "unchecked", "grayed"},
        {"197", "Ma&rk Duplicates", "unchecked", "grayed"},
        {"190", "Open &Other Bank...", "unchecked", "grayed"},
        {"191", "Copy &to Other Bank", "unchecked", "grayed"},
        {"192", "Mo&ve to Other Bank", "unchecked", "grayed"},
        {"193", "&Export Patch...", "unchecked", "grayed"},
        {"194", "I&mport Patches...", "unchecked", "grayed"},
        {"195", "Save .syx as &New Bank...", "unchecked", "grayed"},
        {"188", "Undo in Ban&k\\x08Ctrl+Z", "unchecked", "grayed"},
        {"189", "&Save Bank\\x08Ctrl+S", "unchecked", "grayed"},
        {"200", "&Mutate\\x08Ctrl+U", "unchecked", "enabled"},
        {"201", "Mutation &Degree...", "unchecked", "enabled"},
        {"202", "&Blend with Patch...", "unchecked", "enabled"},
        {"203", "&Hill-Climb", "unchecked", "enabled"},
        {"204", "&Locked Sections...", "unchecked", "enabled"},
        {"220", "&Learn Controller\\x08Ctrl+R", "unchecked", "enabled"},
        {"221", "Controller &Mappings...", "unchecked", "enabled"},
    };
    // The items in the menu's order, as the state step lists them.
    std::vector<std::string> lines;
    // Whole lines are rebuilt instead of using menuOf, whose map sorts by id and would lose the
    // menu's order.
    for (const Item& item : expected)
        lines.push_back(std::string("state\tmain\tmenu\t") + item.id + "\t" + item.text + "\t" + item.checked + "\t" +
                        item.grayed);
    // The prefix drops the other lines of the state step, such as the window's own.
    EXPECT_SEQUENCE(e2e::linesStartingWith(run.linesOf("state"), {"state\tmain\tmenu\t"}), lines);
}

TEST(MainWindow, options_toggle_with_their_check_marks) {
    Editor editor;
    std::string bank = editor.bank("one.cbk", {"--count", "1"});
    // Items 5 and 122 are chosen once and end up off; item 6 is chosen twice and is back on, which
    // shows that a second choice undoes the first.
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\nmenu 5\nmenu 6\nmenu 122\nmenu 6\nstate main\n", {bank});
    std::map<std::string, MenuState> menu = menuOf(run);
    EXPECT_EQ(menu["5"].checked, "unchecked");
    EXPECT_EQ(menu["6"].checked, "checked");
    EXPECT_EQ(menu["122"].checked, "unchecked");
}

// Each key is recognised by the trace it leaves: F3 by a second Load Patch dialog, Ctrl+F2 by the
// message of a failed save, F2 by the file chooser.
TEST(MainWindow, accelerators_reach_their_commands) {
    Editor editor;
    std::string bank = editor.bank("two.cbk", {"--count", "2"});
    // The read-only bank makes the save fail with a message box; a successful save would leave no
    // message to check.
    chmod(bank.c_str(), 0444);
    std::string script = std::string(korvan::chooseOutput) +
                         "\ndialog Load Patch: push 1\n"
                         "key F3\ndialog Load Patch: push 2\n"
                         "key Ctrl+F2\n"
                         "key F2\nfile cancel\n";
    e2e::Run run = editor.run(script, {bank});
    int loadDialogs = 0;
    for (const auto& line : run.linesOf("dialog")) loadDialogs += e2e::fields(line).at(1) == "Load Patch";
    // One dialog comes from the start-up and one from F3.
    EXPECT_EQ(loadDialogs, 2);
    // The list is compared whole, so cancelling the chooser while a bank is already selected must
    // bring no question either.
    EXPECT_EQ(korvan::messages(run), std::vector<std::string>{"Unable to delete file!"});
    // Stops the test here if the chooser did not open exactly once, since the next line reads the
    // first entry.
    ASSERT_EQ(run.linesOf("open").size(), 1u);
    EXPECT_EQ(e2e::fields(run.linesOf("open")[0]).at(1), "Select CBK file");
}

// Nothing was changed, so no way of closing may ask about saving, and the scripts hold no answer.
TEST(MainWindow, closing_by_exit_or_system_menu_restores_the_synthesiser_and_ends_with_0) {
    for (const char* close : {"command 1", "sysclose main", "key Alt+F4"}) {
        Editor editor;
        // The preset option gives patch 0 the program number 3, which is the 03 in the expected C1
        // 03.
        std::string bank = editor.bank("one.cbk", {"--count", "1", "--preset", "0=3"});
        e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\n" + close + "\n", {bank});
        EXPECT_EQ(run.exitCode, 0) << close;
        std::string patch = korvan::record(bank, 0);
        // The whole capture is compared: program change and volume on MIDI channel 2, the patch as
        // loaded, then the same patch again as the closing editor restores it. Any further byte
        // sent would fail.
        EXPECT_EQ(korvan::hex(e2e::readFile(editor.capture)), korvan::hex(korvan::bytes("C1 03 B1 07 7F") + patch + patch))
            << close;
    }
}

TEST(MainWindow, paints_an_etched_line_along_the_top_and_the_bottom) {
    Editor editor;
    std::string bank = editor.bank("one.cbk", {"--count", "1"});
    std::string png = editor.sandbox.path("main.png");
    editor.run(std::string(korvan::chooseOutput) + "\nsnapshot main " + png + "\n", {bank});
    QImage image(QString::fromStdString(png));
    // Without a readable snapshot there are no pixels or height to work with, so the test ends
    // here.
    ASSERT_FALSE(image.isNull());
    int h = image.height();
    // qRgb sets the alpha byte to 255; the masks below remove it on both sides, so only the
    // colours count.
    const QRgb shadow = qRgb(128, 128, 128), highlight = qRgb(255, 255, 255), face = qRgb(192, 192, 192);
    // Both edges and a point between them show that the lines run the full width.
    for (int x : {0, 300, image.width() - 1}) {
        EXPECT_EQ(image.pixel(x, 0) & 0xFFFFFF, shadow & 0xFFFFFF) << x;
        EXPECT_EQ(image.pixel(x, 1) & 0xFFFFFF, highlight & 0xFFFFFF) << x;
        // The bottom line is the last two rows, again shadow above highlight.
        EXPECT_EQ(image.pixel(x, h - 2) & 0xFFFFFF, shadow & 0xFFFFFF) << x;
        EXPECT_EQ(image.pixel(x, h - 1) & 0xFFFFFF, highlight & 0xFFFFFF) << x;
        // Row 5 already has the plain face colour, so the top line must end before it.
        EXPECT_EQ(image.pixel(x, 5) & 0xFFFFFF, face & 0xFFFFFF) << x;
    }
}

}  // namespace
