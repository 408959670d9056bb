// The settings file korvan.ini: read at start-up, written at the end of a run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <map>
#include <sstream>

#include "korvan_e2e.h"

using korvan::Editor;

namespace {

using Settings = std::map<std::string, std::string>;  // "section/key" to value

Settings readSettings(const Editor& editor) { return korvan::readSettings(editor.sandbox.windir + "/korvan.ini"); }

void writeSettings(const Editor& editor, const std::string& text) {
    e2e::writeFile(editor.sandbox.windir + "/korvan.ini", text);
}

// The fields of the main window's `state` window line: title, x, y, width, height, visibility.
std::vector<std::string> windowState(const e2e::Run& run) {
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 8 && f[1] == "main" && f[2] == "window") return {f.begin() + 3, f.end()};
    }
    return {};
}

std::string menuCheck(const e2e::Run& run, const std::string& id) {
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 7 && f[1] == "main" && f[2] == "menu" && f[3] == id) return f[5];
    }
    return "";
}

TEST(Settings, a_first_run_writes_every_key_with_its_built_in_value) {
    Editor editor;
    std::string bank = editor.bank("one.cbk", {"--count", "1"});
    // A system without a mixer: the built-in one is the first the editor would look for.
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\nstate main\n", {bank}, {{"PATH", editor.sandbox.tmp}});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(windowState(run), (std::vector<std::string>{"Zantra Korvan - Patch 000 ", "0", "0", "639", "479", "visible"}));
    Settings expected = {
        {"options/savesettings", "1"}, {"options/testmove", "1"}, {"options/warnings", "1"}, {"options/base", "0"},
        {"window/x1", "0"}, {"window/y1", "0"}, {"window/x2", "639"}, {"window/y2", "479"},
        {"window/icon", "0"}, {"window/max", "0"},
        {"configuration/midiin", "-1"}, {"configuration/midiout", "201"}, {"configuration/testchannel", "1"},
        {"configuration/cbklister", "lumet.exe"}, {"configuration/mixer", "pavucontrol"},
        {"keyboard/open", "1"}, {"keyboard/x", "70"}, {"keyboard/y", "10"},
        {"staff/open", "1"}, {"staff/x", "10"}, {"staff/y", "65"},
        {"joystick/open", "1"}, {"joystick/x", "10"}, {"joystick/y", "10"},
        {"velocity/open", "1"}, {"velocity/x", "75"}, {"velocity/y", "75"},
        {"ssgraph/open", "1"}, {"ssgraph/x", "10"}, {"ssgraph/y", "120"},
        {"aegraph/open", "1"}, {"aegraph/x", "10"}, {"aegraph/y", "220"},
        {"links/open", "0"}, {"links/x", "110"}, {"links/y", "110"},
        {"ss/open", "0"}, {"ss/x", "120"}, {"ss/y", "120"},
        {"ms/open", "0"}, {"ms/x", "130"}, {"ms/y", "130"},
        {"mod1/open", "0"}, {"mod1/x", "140"}, {"mod1/y", "140"},
        {"mod2/open", "0"}, {"mod2/x", "150"}, {"mod2/y", "150"},
        {"general/open", "0"}, {"general/x", "160"}, {"general/y", "160"},
    };
    EXPECT_EQ(readSettings(editor), expected);
}

TEST(Settings, the_next_run_takes_what_the_file_holds_as_it_stands) {
    Editor editor;
    std::string bank = editor.bank("one.cbk", {"--count", "1"});
    writeSettings(editor, "[window]\nx1=20\ny1=30\nx2=520\ny2=430\n"
                          "[options]\nwarnings=0\ntestmove=2\nbase=1\n"
                          "[configuration]\nmidiout=201\ntestchannel=3\ncbklister=" + std::string(300, 'a') +
                          "\nmixer=/usr/bin/mixer\n"
                          "[keyboard]\nopen=0\nx=5\ny=6\n");
    // The output comes from the file: no choice dialog.
    e2e::Run run = editor.run("state main\n", {bank});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.linesOf("dialog").empty());
    EXPECT_TRUE(run.linesOf("script").empty()) << "every step ran as written";
    EXPECT_EQ(windowState(run), (std::vector<std::string>{"Zantra Korvan - Patch 000 ", "20", "30", "500", "400", "visible"}));
    // An option of 2 counts as on but starts without its check mark; a hidden gadget is unchecked.
    EXPECT_EQ(menuCheck(run, "6"), "unchecked");
    EXPECT_EQ(menuCheck(run, "5"), "unchecked");
    EXPECT_EQ(menuCheck(run, "108"), "unchecked");
    EXPECT_EQ(menuCheck(run, "117"), "checked");
    EXPECT_EQ(korvan::hex(e2e::readFile(editor.capture).substr(0, 5)), "C3 00 B3 07 7F");

    Settings written = readSettings(editor);
    EXPECT_EQ(written["window/x1"], "20");
    EXPECT_EQ(written["window/y2"], "430");
    EXPECT_EQ(written["options/testmove"], "2");
    EXPECT_EQ(written["options/warnings"], "0");
    EXPECT_EQ(written["options/base"], "1");
    EXPECT_EQ(written["configuration/testchannel"], "3");
    // A lister path too long for its buffer is not cut short into another program's name.
    EXPECT_EQ(written["configuration/cbklister"], "lumet.exe");
    EXPECT_EQ(written["configuration/mixer"], "/usr/bin/mixer");
    EXPECT_EQ(written["keyboard/open"], "0");
    EXPECT_EQ(written["keyboard/x"], "5");
    EXPECT_EQ(written["keyboard/y"], "6");
}

// The stored channel counts from 0 (MIDI channel 1) to 15; one beyond the sixteen gives the built-in
// channel (1, MIDI channel 2) instead of landing on another by its low four bits.
TEST(Settings, a_test_channel_beyond_the_sixteen_falls_back_to_the_built_in_one) {
    struct Case {
        const char* channel;
        const char* program;
        const char* written;
    } cases[] = {
        {"0", "C0 00 B0 07 7F", "0"},           {"15", "CF 00 BF 07 7F", "15"},
        {"16", "C1 00 B1 07 7F", "1"},          {"18", "C1 00 B1 07 7F", "1"},
        {"-1", "C1 00 B1 07 7F", "1"},          {"65539", "C1 00 B1 07 7F", "1"},
        {"2147483647", "C1 00 B1 07 7F", "1"},  {"-2147483648", "C1 00 B1 07 7F", "1"},
    };
    for (const Case& c : cases) {
        Editor editor;
        std::string bank = editor.bank("one.cbk", {"--count", "1"});
        writeSettings(editor, std::string("[configuration]\nmidiout=201\ntestchannel=") + c.channel + "\n");
        e2e::Run run = editor.run("", {bank});
        EXPECT_EQ(korvan::hex(e2e::readFile(editor.capture).substr(0, 5)), c.program) << c.channel;
        EXPECT_EQ(readSettings(editor)["configuration/testchannel"], c.written) << c.channel;
    }
}

// A gadget's stored place is checked before the gadget is made: one with an edge outside the 16-bit
// coordinates (a sanitizer finding in the making of its rectangle) takes its built-in place, and that is
// written back; one just inside stays where it was.
TEST(Settings, a_gadget_place_at_the_ends_of_the_numbers_gives_its_built_in_place) {
    struct Case {
        const char* keyboard;  // [keyboard] x and y; the keyboard is 454 x 60, built in at 70, 10
        const char* x;
        const char* y;
    } cases[] = {
        {"x=2147483647\ny=5\n", "70", "10"},
        {"x=5\ny=-2147483648\n", "70", "10"},
        {"x=2147483647\ny=2147483647\n", "70", "10"},
        {"x=32314\ny=5\n", "70", "10"},       // its right edge one past 32767
        {"x=32313\ny=32707\n", "32313", "32707"},
        {"x=-32768\ny=-32768\n", "-32768", "-32768"},
        {"x=-32769\ny=5\n", "70", "10"},
    };
    for (const Case& c : cases) {
        Editor editor;
        std::string bank = editor.bank("one.cbk", {"--count", "1"});
        writeSettings(editor, std::string("[options]\nsavesettings=1\n[keyboard]\nopen=1\n") + c.keyboard +
                                  "[joystick]\nx=-2147483648\ny=2147483647\n[configuration]\nmidiout=201\n");
        e2e::Run run = editor.run("", {bank});
        EXPECT_EQ(run.exitCode, 0) << c.keyboard;
        Settings written = readSettings(editor);
        EXPECT_EQ(written["keyboard/x"], c.x) << c.keyboard;
        EXPECT_EQ(written["keyboard/y"], c.y) << c.keyboard;
        EXPECT_EQ(written["joystick/x"], "10");
        EXPECT_EQ(written["joystick/y"], "10");
    }
}

TEST(Settings, with_save_settings_off_the_end_writes_only_that_option) {
    Editor editor;
    std::string bank = editor.bank("one.cbk", {"--count", "1"});
    writeSettings(editor, "[options]\nwarnings=1\n[configuration]\nmidiout=201\n");
    e2e::Run run = editor.run("menu 122\nmenu 6\n", {bank});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(readSettings(editor), (Settings{{"options/warnings", "1"}, {"options/savesettings", "0"},
                                              {"configuration/midiout", "201"}}));
}

TEST(Settings, declining_to_load_a_patch_leaves_the_panel_sections_as_they_were) {
    Editor editor;
    writeSettings(editor, "[links]\nopen=1\nx=5\ny=6\n");
    e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\nfile cancel\nno\n");
    ASSERT_EQ(run.exitCode, 0);
    Settings written = readSettings(editor);
    EXPECT_EQ(written["links/open"], "1");
    EXPECT_EQ(written["links/x"], "5");
    EXPECT_EQ(written.count("ss/open"), 0u);
    EXPECT_EQ(written["window/x2"], "639");
    EXPECT_EQ(written["keyboard/open"], "1");
}

TEST(Settings, a_run_that_starts_minimised_keeps_the_rectangle_it_read) {
    Editor editor;
    std::string bank = editor.bank("one.cbk", {"--count", "1"});
    writeSettings(editor, "[window]\nicon=1\nx1=20\ny1=30\nx2=520\ny2=430\n[configuration]\nmidiout=201\n");
    e2e::Run run = editor.run("state main\n", {bank});
    ASSERT_EQ(run.exitCode, 0);
    Settings written = readSettings(editor);
    EXPECT_EQ(written["window/icon"], "1");
    EXPECT_EQ(written["window/max"], "0");
    EXPECT_EQ(written["window/x1"], "20");
    EXPECT_EQ(written["window/y1"], "30");
    EXPECT_EQ(written["window/x2"], "520");
    EXPECT_EQ(written["window/y2"], "430");
}

// A settings file beyond the 16 MiB the reader takes would be written back cut short, its last sections
// lost: it is left as it is, and standard error says once that the settings were not saved.
TEST(Settings, a_settings_file_larger_than_the_reader_takes_is_left_untouched) {
    Editor editor;
    std::string bank = editor.bank("one.cbk", {"--count", "1"});
    std::string text = "[configuration]\nmidiout=201\n[options]\nsavesettings=1\n[filler]\n";
    std::string filler = "k=" + std::string(1000, 'x') + "\n";
    while (text.size() < 16u * 1024 * 1024) text += filler;
    text += "[last]\nkept=1\n";
    writeSettings(editor, text);
    e2e::Run run = editor.run("", {bank});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(e2e::readFile(editor.sandbox.windir + "/korvan.ini") == text) << "the file was written";
    std::string said = "korvan.ini is larger than the 16 MiB a settings file may hold and is left as it is; the "
                       "settings were not saved\n";
    EXPECT_NE(run.standardError.find(said), std::string::npos) << run.standardError;
    EXPECT_EQ(run.standardError.find("settings were not saved"), run.standardError.rfind("settings were not saved"));
}

// A settings file that cannot be written (a full disk; here no file may grow, as ulimit -f 0 makes it) is
// said once on standard error, whatever the number of keys written, and the file stays as it was.
TEST(Settings, settings_that_cannot_be_written_are_said_once) {
    Editor editor;
    std::string bank = editor.bank("one.cbk", {"--count", "1"});
    editor.devices = korvan::outputDevice("Virtual Wave Blaster", "");  // no capture: nothing else is written
    std::string text = "[configuration]\nmidiout=201\n[options]\nsavesettings=1\n";
    writeSettings(editor, text);
    std::string wrapper = editor.sandbox.path("full-disk.sh");
    e2e::writeFile(wrapper, "#!/bin/sh\ntrap '' XFSZ\nulimit -f 0\nexec '" + e2e::binary("korvan") + "' \"$@\"\n");
    chmod(wrapper.c_str(), 0755);
    e2e::Options options;
    options.args = {bank};
    options.withScript = true;
    options.midiDevices = editor.devices;
    options.env = {{"ZANTRA_TRANSCRIPT", "/dev/null"}};  // a transcript file could not grow either
    options.standardErrorOnTerminal = true;              // nor a file for standard error
    e2e::Run run = e2e::run(editor.sandbox, wrapper, options);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_TRUE(e2e::readFile(editor.sandbox.windir + "/korvan.ini") == text);
    size_t said = 0;
    for (size_t at = 0; (at = run.standardError.find("settings were not saved", at)) != std::string::npos; ++at) ++said;
    EXPECT_EQ(said, 1u) << run.standardError;
    EXPECT_NE(run.standardError.find("korvan.ini could not be written (File too large)"), std::string::npos)
        << run.standardError;
}

// A character device of the sandbox's own (the null device's numbers), so that a fault cannot reach
// the system's; /dev/null itself where devices cannot be made.
std::string makeDevice(const std::string& path) {
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return path;
    return "/dev/null";
}

TEST(Settings, a_settings_file_that_is_not_a_regular_file_gives_the_defaults_and_stays_as_it_was) {
    struct Case {
        const char* what;
        bool link;   // korvan.ini is a link to the target, else the target itself
        char kind;   // 'p' a named pipe, 'c' a character device, 'd' a directory
    } cases[] = {
        {"a link to a named pipe", true, 'p'}, {"a link to a device", true, 'c'},
        {"a named pipe", false, 'p'},          {"a directory", false, 'd'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor editor;
        std::string bank = editor.bank("one.cbk", {"--count", "1"});
        std::string ini = editor.sandbox.windir + "/korvan.ini";
        std::string target = c.link ? editor.sandbox.path("target") : ini;
        if (c.kind == 'p') {
            ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
        }
        if (c.kind == 'c') target = makeDevice(target);
        if (c.kind == 'd') {
            ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
        }
        if (c.link) {
            ASSERT_EQ(symlink(target.c_str(), ini.c_str()), 0);
        }
        struct stat before {};
        ASSERT_EQ(stat(target.c_str(), &before), 0);

        // The output is asked for, as in a first run, and the window takes its built-in place.
        e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\nstate main\n", {bank});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.linesOf("script").empty());
        EXPECT_EQ(windowState(run), (std::vector<std::string>{"Zantra Korvan - Patch 000 ", "0", "0", "639", "479", "visible"}));

        struct stat entry {}, after {};
        ASSERT_EQ(lstat(ini.c_str(), &entry), 0);
        EXPECT_EQ(S_ISLNK(entry.st_mode), c.link);
        ASSERT_EQ(stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        size_t said = 0;
        for (size_t at = 0; (at = run.standardError.find("the settings were not saved", at)) != std::string::npos; ++at)
            ++said;
        EXPECT_EQ(said, 1u) << run.standardError;
    }
}

// Headless, the one screen is 800 x 800 at (0, 0).
TEST(Settings, a_main_window_rectangle_that_cannot_be_used_opens_at_the_default_and_is_written_back_so) {
    struct Case {
        const char* window;  // the [window] keys
        std::vector<std::string> opened;  // x, y, width, height
    } cases[] = {
        {"x1=99999999999999999999\n", {"0", "0", "639", "479"}},           // overflows into an inverted rectangle
        {"x2=abc\n", {"0", "0", "639", "479"}},                            // no number: 0
        {"x1=500\nx2=100\n", {"0", "0", "639", "479"}},                    // inverted
        {"y1=300\ny2=300\n", {"0", "0", "639", "479"}},                    // empty
        {"x2=2000000000\n", {"0", "0", "639", "479"}},                      // larger than a window can be
        {"x1=5000\nx2=5600\n", {"0", "0", "639", "479"}},                  // right of the screen
        {"y1=-400\ny2=-10\n", {"0", "0", "639", "479"}},                   // the caption above it
        {"x1=-600\nx2=20\n", {"-600", "0", "620", "479"}},                 // the caption's right end on it
        {"y1=-10\ny2=400\n", {"0", "-10", "639", "410"}},                  // the caption's lower part on it
        {"x1=700\ny1=550\nx2=1500\ny2=1000\n", {"700", "550", "800", "450"}},  // its top left corner on it
    };
    for (const Case& c : cases) {
        Editor editor;
        std::string bank = editor.bank("one.cbk", {"--count", "1"});
        writeSettings(editor, std::string("[window]\n") + c.window + "[configuration]\nmidiout=201\n");
        e2e::Run run = editor.run("state main\n", {bank});
        ASSERT_EQ(run.exitCode, 0) << c.window;
        std::vector<std::string> state = windowState(run);
        ASSERT_EQ(state.size(), 6u) << c.window;
        EXPECT_EQ(std::vector<std::string>(state.begin() + 1, state.begin() + 5), c.opened) << c.window;
        Settings written = readSettings(editor);
        EXPECT_EQ(written["window/x1"], c.opened[0]) << c.window;
        EXPECT_EQ(written["window/y1"], c.opened[1]) << c.window;
        EXPECT_EQ(std::stol(written["window/x2"]) - std::stol(written["window/x1"]), std::stol(c.opened[2])) << c.window;
        EXPECT_EQ(std::stol(written["window/y2"]) - std::stol(written["window/y1"]), std::stol(c.opened[3])) << c.window;
    }
}

}  // namespace
