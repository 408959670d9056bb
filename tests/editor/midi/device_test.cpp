// The choice of the MIDI output device: the preselection, the device it opens, and what goes wrong.
#include <gtest/gtest.h>

#include "korvan_e2e.h"

using korvan::Editor;

namespace {

// The value of the device list in the choice dialog's state line.
std::string highlightedDevice(const e2e::Run& run) {
    // The transcript's fields decide the match: the third must be "control" and the fourth the
    // list's id 101, and the last then holds the selection. The first match wins. A run whose
    // dialog never printed its state gives an empty string, which no case expects, so a missing
    // dialog fails the test instead of passing as row 0.
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 7 && f[2] == "control" && f[3] == "101") return f.back();
    }
    return "";
}

// The row shown and the device opened are told apart here. The row comes from the state line; the
// device comes from seeing which capture file has bytes in it.
TEST(DeviceChoice, preselects_the_last_creative_port_and_opens_the_lowest_device_with_its_product) {
    struct Case {
        const char* what;
        std::vector<std::string> devices;  // name, manufacturer, product for each output, in order
        std::string highlighted;
        int opened;  // index of the device whose capture receives the patch
        const char* midiout;
    } cases[] = {
        // C is preselected and chosen, but B has the same product identifier and the lower index.
        {"two Creative ports", {"A 1 5", "B 2 201", "C 2 201", "D 3 9"}, "2", 1, "201"},
        {"no Creative port", {"A 1 5", "D 3 9"}, "0", 0, "5"},
    };
    for (const Case& c : cases) {
        Editor editor;
        // The Editor's own device list is dropped, so the indexes in a case are exactly the rows
        // of the dialog.
        editor.devices.clear();
        std::vector<std::string> captures;
        for (size_t i = 0; i < c.devices.size(); ++i) {
            char name[8];
            int manufacturer = 0, product = 0;
            // The width 7 leaves room for the terminator in name[8]; a longer device name in a
            // case would be cut.
            sscanf(c.devices[i].c_str(), "%7s %d %d", name, &manufacturer, &product);
            // One capture file for each device, numbered by its index, shows which of two devices
            // with the same product was really opened.
            captures.push_back(editor.sandbox.path("capture" + std::to_string(i) + ".mid"));
            editor.devices += korvan::outputDevice(name, captures.back(), manufacturer, product);
        }
        std::string bank = editor.bank("one.cbk", {"--count", "1"});
        // The state is taken before button 1 is pushed and the script selects nothing itself, so
        // it shows the preselection, and the push accepts just that row.
        e2e::Run run = editor.run("dialog Midi Out Configuration: state; push 1\n", {bank});
        EXPECT_EQ(highlightedDevice(run), c.highlighted) << c.what;
        // The opened device gets 535 bytes: 2 of program change, 3 of volume and the patch of 265
        // twice, once at the load and once at the exit. The other captures must stay empty.
        for (size_t i = 0; i < captures.size(); ++i)
            EXPECT_EQ(e2e::readFile(captures[i]).size(), i == (size_t)c.opened ? 2 * 265 + 5u : 0u) << c.what << " " << i;
        // The settings keep the product identifier and not the row: in the first case 201 is
        // expected, though row 2 was highlighted and device 1 opened.
        EXPECT_NE(e2e::readFile(editor.sandbox.windir + "/korvan.ini").find(std::string("midiout=") + c.midiout),
                  std::string::npos)
            << c.what;
    }
}

// The double click both selects row 1, the second device, and closes the dialog, so no push
// follows. The products 11 and 12 differ, which makes the lookup by product land on the clicked
// row; with equal products the lower index would be opened, as in the test above.
TEST(DeviceChoice, the_output_is_chosen_by_product_so_a_double_click_in_the_list_takes_that_row) {
    Editor editor;
    editor.devices = korvan::outputDevice("First", editor.sandbox.path("first.mid"), 1, 11) +
                     korvan::outputDevice("Second", editor.sandbox.path("second.mid"), 1, 12);
    std::string bank = editor.bank("one.cbk", {"--count", "1"});
    editor.run("dialog Midi Out Configuration: dblclick 101 1\n", {bank});
    EXPECT_EQ(e2e::readFile(editor.sandbox.path("first.mid")), "");
    EXPECT_EQ(e2e::readFile(editor.sandbox.path("second.mid")).size(), 2 * 265 + 5u);
}

TEST(DeviceChoice, without_a_working_output_the_editor_goes_on_and_sends_nothing) {
    struct Case {
        const char* what;
        std::string devices;  // %s stands for the capture path
        const char* answer;
        std::vector<std::string> messages;
    } cases[] = {
        {"no output device at all", "in 2 202 \"Keys\"\n", "", {"MIDI output device not found! Korvan will not be functional!"}},
        {"Esc in the choice dialog", "", "dialog Midi Out Configuration: key Esc\n", {}},
        {"a device that cannot be opened", "noopen", korvan::chooseOutput,
         {"Unable to open MIDI output device! Korvan will not be functional!"}},
    };
    for (const Case& c : cases) {
        Editor editor;
        // "noopen" is a mark and not a device line: the real line needs the capture path, which
        // exists only once the Editor does. An empty string keeps the Editor's own devices, which
        // the Esc case needs for the dialog to have something to refuse.
        if (c.devices == "noopen")
            editor.devices = korvan::outputDevice("Broken", editor.capture, 2, 201, "noopen");
        else if (!c.devices.empty())
            editor.devices = c.devices;
        std::string bank = editor.bank("one.cbk", {"--count", "1"});
        e2e::Run run = editor.run(std::string(c.answer) + "\n", {bank});
        EXPECT_EQ(run.exitCode, 0) << c.what;
        // Cancelling the choice is silent, while a missing device and one that fails to open each
        // give a message of their own.
        EXPECT_EQ(korvan::messages(run), c.messages) << c.what;
        // The title proves that the patch was loaded although nothing could be sent.
        EXPECT_EQ(korvan::titles(run), std::vector<std::string>{"Zantra Korvan - Patch 000 "}) << c.what;
        EXPECT_EQ(e2e::readFile(editor.capture), "") << c.what;
        // No device is remembered, so the next start asks again.
        EXPECT_NE(e2e::readFile(editor.sandbox.windir + "/korvan.ini").find("midiout=-1"), std::string::npos) << c.what;
    }
}

TEST(DeviceChoice, a_device_that_refuses_to_close_is_asked_about_until_it_closes) {
    Editor editor;
    // The device refuses two closes, so the question comes twice; each "yes" in the script answers
    // one of them, and the close after the second succeeds.
    editor.devices = korvan::outputDevice("Sticky", editor.capture, 2, 201, "noclose=2");
    std::string bank = editor.bank("one.cbk", {"--count", "1"});
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\nsysclose main\nyes\nyes\n", {bank});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(korvan::messages(run), (std::vector<std::string>{"MIDI output device won't close!. Try again?",
                                                               "MIDI output device won't close!. Try again?"}));
}

}  // namespace
