// The Tools and Help menus end to end: the lister and the uploader on the selected bank, the configured
// applications and their chooser, the help viewer and the About box.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "korvan_e2e.h"

using korvan::Editor;

namespace {

namespace fs = std::filesystem;

const std::string loadFirst = std::string(korvan::chooseOutput) + "\ndialog Load Patch: push 1\n";

// A program for WinExec: a shell script that appends its arguments, one a line, to record.
std::string recorder(const e2e::Sandbox& sandbox, const std::string& name, const std::string& record) {
    std::string path = sandbox.path(name);
    e2e::writeFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record + "'; done\n" +
                             "[ $# -gt 0 ] || echo started >> '" + record + "'\n");
    chmod(path.c_str(), 0755);
    return path;
}

// What a started program wrote: it runs beside the editor and may still be at work when the editor ends.
std::string awaitFile(const std::string& path) {
    for (int tries = 0; tries < 400 && (!korvan::exists(path) || fs::file_size(path) == 0); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return korvan::exists(path) ? e2e::readFile(path) : "";
}

TEST(Tools, list_selected_cbk_starts_the_lister_with_the_whole_path_as_one_argument) {
    Editor editor;
    std::string bank = editor.bank("My 'odd' Bank.cbk", {"--count", "3"});
    std::string listings = editor.sandbox.path("listings");
    fs::create_directories(listings);
    e2e::Run run = editor.run(loadFirst + "key Ctrl+L\n", {bank}, {{"ZANTRA_NOTEPAD", "cp -t " + listings}});
    EXPECT_TRUE(run.has("exec\tlumet.exe " + bank + "\t33"));
    EXPECT_TRUE(korvan::messages(run).empty());
    // The lister read that very bank: its listing names the three patches.
    std::string listing;
    for (int tries = 0; tries < 400 && listing.empty(); ++tries) {
        for (const auto& entry : fs::directory_iterator(listings)) listing = awaitFile(entry.path().string());
        if (listing.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_NE(listing.find("Patch 002"), std::string::npos) << listing;
}

TEST(Tools, post_selected_cbk_lends_the_devices_until_the_uploader_has_sent_the_bank) {
    Editor editor;
    std::string bank = editor.bank("dir with space/Bank \"A\".cbk", {"--count", "4"});
    e2e::Run run = editor.run(loadFirst + "key Ctrl+P\nkey F3\ndialog Load Patch: push 1\n", {bank});
    EXPECT_TRUE(run.has("exec\tdorvex.exe " + bank + "\t33"));
    // The uploader opened the device the editor had closed, and ended well.
    EXPECT_EQ(korvan::messages(run), std::vector<std::string>{});
    ASSERT_EQ(run.linesOf("exit").size(), 2u);
    EXPECT_EQ(run.linesOf("exit")[0], "exit\t0");

    // The load's program change and patch, the whole bank, then the editor's next transmission.
    std::string sent = e2e::readFile(editor.capture);
    std::string whole = e2e::readFile(bank);
    std::string firstLoad = korvan::bytes("C1 00 B1 07 7F") + korvan::record(bank, 0);
    ASSERT_EQ(korvan::hex(sent.substr(0, firstLoad.size())), korvan::hex(firstLoad));
    EXPECT_TRUE(sent.compare(firstLoad.size(), whole.size(), whole) == 0) << "the bank did not follow the load whole";
    EXPECT_GT(sent.size(), firstLoad.size() + whole.size());
}

// The editor from a directory of its own, where neither the lister nor the uploader lies beside it.
TEST(Tools, a_tool_that_cannot_start_gives_its_message_and_the_devices_come_back) {
    struct Case {
        const char* key;
        const char* message;
    } cases[] = {
        {"Ctrl+L", "Unable to run Zantra Lumet!"},
        {"Ctrl+P", "Unable to run Zantra Dorvex!"},
    };
    for (const Case& c : cases) {
        Editor editor;
        std::string bank = editor.bank("bank.cbk", {"--count", "2"});
        std::string alone = editor.sandbox.path("alone/korvan");
        fs::create_directories(fs::path(alone).parent_path());
        std::error_code linked;
        fs::create_hard_link(e2e::binary("korvan"), alone, linked);
        if (linked) fs::copy_file(e2e::binary("korvan"), alone);
        e2e::Options options;
        options.args = {bank};
        options.script = loadFirst + "key " + c.key + "\nkey F3\ndialog Load Patch: select 101 1; push 1\n";
        options.midiDevices = editor.devices;
        options.env = {{"PATH", editor.sandbox.path("empty")}};
        e2e::Run run = e2e::run(editor.sandbox, alone, options);
        EXPECT_EQ(korvan::messages(run), std::vector<std::string>{c.message}) << c.key;
        EXPECT_EQ(run.linesOf("beep"), std::vector<std::string>{"beep\thand"}) << c.key;
        // The next load still reaches the synthesiser: its patch is the last thing before the shutdown's.
        std::string sent = e2e::readFile(editor.capture);
        EXPECT_NE(sent.find(korvan::bytes("C1 01 B1 07 7F") + korvan::record(bank, 1)), std::string::npos) << c.key;
    }
}

struct Application {
    const char* key;
    int command;
    const char* settingsKey;
    const char* chooserTitle;
};
const Application applications[] = {
    {"F12", 4, "mixer", "Select Mixer Application"},
    {"F11", 105, "cbklister", "Select CBK Lister Application"},
};

// Both configured paths are made to fail.
TEST(Tools, a_configured_application_that_fails_leads_to_the_chooser_and_the_choice_is_stored_and_run) {
    for (const Application& a : applications) {
        Editor editor;
        std::string bank = editor.bank("bank.cbk", {"--count", "1"});
        e2e::writeFile(editor.sandbox.windir + "/korvan.ini", "[configuration]\ncbklister=no-such-lister\nmixer=no-such-mixer\n");
        std::string record = editor.sandbox.path("started.txt");
        std::string program = recorder(editor.sandbox, "my tool", record);
        e2e::Run run = editor.run(loadFirst + "key " + a.key + "\nfile " + program + "\nmenu 122\n", {bank});

        EXPECT_EQ(korvan::messages(run), std::vector<std::string>{"Unable to run specified application!"}) << a.key;
        std::vector<std::string> opens = run.linesOf("open");
        ASSERT_EQ(opens.size(), 1u) << a.key;
        EXPECT_EQ(e2e::fields(opens[0])[1], a.chooserTitle);
        EXPECT_EQ(e2e::fields(opens[0])[3], program);
        EXPECT_TRUE(run.has("exec\t" + program + "\t33")) << a.key;
        // Written at once: Save Settings on Exit was turned off before the end.
        std::string ini = e2e::readFile(editor.sandbox.windir + "/korvan.ini");
        EXPECT_NE(ini.find(std::string(a.settingsKey) + "=" + program), std::string::npos) << ini;
        EXPECT_NE(ini.find("savesettings=0"), std::string::npos) << ini;
    }
}

// A chosen program whose path does not fit the setting is refused with a message; the setting keeps
// its value.
TEST(Tools, the_chooser_refuses_a_path_too_long_for_the_setting) {
    Editor editor;
    std::string bank = editor.bank("bank.cbk", {"--count", "1"});
    e2e::writeFile(editor.sandbox.windir + "/korvan.ini", "[configuration]\nmixer=no-such-mixer\n");
    std::string deep = "deep/" + std::string(120, 'd') + "/" + std::string(120, 'e');
    fs::create_directories(editor.sandbox.path(deep));
    std::string program = recorder(editor.sandbox, deep + "/mixer", editor.sandbox.path("started.txt"));
    ASSERT_GE(program.size(), 256u);
    e2e::Run run = editor.run(loadFirst + "key F12\nfile " + program + "\n", {bank});
    EXPECT_EQ(korvan::messages(run), (std::vector<std::string>{"Unable to run specified application!",
                                                               "Path too long! Please choose an application with a shorter path."}));
    EXPECT_EQ(run.linesOf("exec"), std::vector<std::string>{"exec\tno-such-mixer\t2"});
    EXPECT_EQ(korvan::readSettings(editor.sandbox.windir + "/korvan.ini")["configuration/mixer"], "no-such-mixer");
}

// The built-in mixer is the first of the mixers this system has; alsamixer needs the desktop's
// terminal, and runs in it with its arguments as words.
TEST(Tools, the_built_in_mixer_is_the_first_one_this_system_has) {
    struct Case {
        std::vector<std::string> installed;
        std::string mixer;       // the settings' value after the run
        std::string arguments;   // what the started program got, one a line
    };
    const std::vector<Case> cases = {
        {{}, "pavucontrol", ""},
        {{"qasmixer", "alsamixer", "x-terminal-emulator"}, "qasmixer", "started\n"},
        {{"alsamixer"}, "pavucontrol", ""},
        {{"alsamixer", "x-terminal-emulator"}, "x-terminal-emulator -e alsamixer", "-e\nalsamixer\n"},
        {{"pavucontrol", "qasmixer"}, "pavucontrol", "started\n"},
    };
    for (const Case& c : cases) {
        Editor editor;
        std::string bank = editor.bank("bank.cbk", {"--count", "1"});
        std::string tools = editor.sandbox.path("tools");
        fs::create_directory(tools);
        std::string record = editor.sandbox.path("started.txt");
        for (const std::string& program : c.installed) recorder(editor.sandbox, "tools/" + program, record);
        e2e::Run run = editor.run(loadFirst + "key F12\n", {bank}, {{"PATH", tools}});
        std::string label = c.installed.empty() ? "none" : c.installed[0];
        EXPECT_EQ(korvan::readSettings(editor.sandbox.windir + "/korvan.ini")["configuration/mixer"], c.mixer) << label;
        EXPECT_EQ(run.linesOf("exec").empty() ? "" : e2e::fields(run.linesOf("exec")[0])[1], c.mixer) << label;
        if (!c.arguments.empty()) {
            EXPECT_EQ(awaitFile(record), c.arguments) << label;
        } else {
            EXPECT_EQ(korvan::messages(run), std::vector<std::string>{"Unable to run specified application!"}) << label;
        }
    }
}

// While the editor runs, another value is stored under the key; a cancelled chooser takes it.
TEST(Tools, a_cancelled_chooser_reads_the_stored_path_again) {
    for (const Application& a : applications) {
        Editor editor;
        std::string bank = editor.bank("bank.cbk", {"--count", "1"});
        std::string ini = editor.sandbox.windir + "/korvan.ini";
        e2e::writeFile(ini, "[configuration]\ncbklister=no-such-lister\nmixer=no-such-mixer\n");
        std::string record = editor.sandbox.path("started.txt");
        std::string program = recorder(editor.sandbox, "stored", record);
        std::string script = loadFirst + "wait 2000\nkey " + a.key + "\nfile cancel\nkey " + a.key + "\n";
        e2e::Run run = editor.runWith(script, {bank}, "title\tZantraKorvan\tZantra Korvan - ", [&] {
            e2e::writeFile(ini, "[configuration]\n" + std::string(a.settingsKey) + "=" + program + "\n");
        });
        EXPECT_EQ(korvan::messages(run), std::vector<std::string>{"Unable to run specified application!"}) << a.key;
        EXPECT_TRUE(run.has("exec\t" + program + "\t33")) << a.key;
        EXPECT_EQ(awaitFile(record), "started\n") << a.key;
    }
}

// The viewer setting is split as a shell splits words; a viewer that cannot start, or that fails at
// once (xdg-open without a browser), gets the message; one that is running or ended well, none.
TEST(Help, contents_opens_the_help_document_in_the_viewer_or_says_it_cannot) {
    Editor editor;
    std::string bank = editor.bank("bank.cbk", {"--count", "1"});
    std::string record = editor.sandbox.path("viewed.txt");
    fs::create_directory(editor.sandbox.path("My Viewers"));
    std::string viewer = recorder(editor.sandbox, "My Viewers/viewer \"1\"", record);
    std::string failing = editor.sandbox.path("failing");
    e2e::writeFile(failing, "#!/bin/sh\necho no browser >&2\nexit 3\n");
    chmod(failing.c_str(), 0755);
    std::string lasting = editor.sandbox.path("lasting");
    e2e::writeFile(lasting, "#!/bin/sh\nexec sleep 5\n");
    chmod(lasting.c_str(), 0755);
    std::string bin = e2e::binary("korvan").substr(0, e2e::binary("korvan").rfind('/'));
    std::string page = bin + "/../share/zantra/help/index.html";

    struct Case {
        std::string setting;  // $ZANTRA_HELPVIEWER
        bool shown;
        std::string viewed;   // the viewer's arguments, one a line
    };
    std::string quoted = "'" + editor.sandbox.path("My Viewers") + "/viewer \"1\"'";
    const std::vector<Case> cases = {
        {quoted, true, page + "\n"},
        {"\"" + editor.sandbox.path("My Viewers") + "/viewer \\\"1\\\"\" --new-window 'a b'\\ c", true,
         "--new-window\na b c\n" + page + "\n"},
        {lasting, true, ""},
        {"no-such-viewer", false, ""},
        {failing, false, ""},
        {quoted + " 'unclosed", false, ""},
    };
    for (const Case& c : cases) {
        fs::remove(record);
        e2e::Run run = editor.run(loadFirst + "key F1\n", {bank}, {{"ZANTRA_HELPVIEWER", c.setting}});
        EXPECT_TRUE(run.has(std::string("help\tkorvan.hlp\tindex\t") + (c.shown ? "ok" : "fail"))) << c.setting;
        if (c.shown) {
            EXPECT_EQ(run.linesOf("msgbox"), std::vector<std::string>{}) << c.setting;
        } else {
            EXPECT_EQ(run.linesOf("msgbox"),
                      std::vector<std::string>{"msgbox\tZantra Korvan\tUnable to start Windows help!\tnone\tok\tok"})
                << c.setting;
            EXPECT_TRUE(run.linesOf("beep").empty());
        }
        if (!c.viewed.empty()) {
            EXPECT_EQ(awaitFile(record), c.viewed) << c.setting;
        }
    }
    // The help pages beside bin/: in the build tree a link to the sources' document.
    EXPECT_NE(e2e::readFile(page).find("Zantra Korvan"), std::string::npos);
}

TEST(About, the_about_box_names_the_program_and_its_version_and_closes_with_ok_or_escape) {
    for (const char* close : {"push 1", "push 2"}) {
        Editor editor;
        std::string bank = editor.bank("bank.cbk", {"--count", "1"});
        e2e::Run run = editor.run(loadFirst + "menu 102\ndialog About Korvan: state; " + close + "\n", {bank});
        // 196 x 82 dialog units of 1.5 pixels.
        std::vector<std::string> window;
        for (const auto& line : run.linesOf("state"))
            if (line.find("\tAbout Korvan\twindow\t") != std::string::npos) window = e2e::fields(line);
        ASSERT_EQ(window.size(), 9u) << close;
        EXPECT_EQ(window[6] + "x" + window[7], "294x123");
        EXPECT_TRUE(run.has("state\tAbout Korvan\tcontrol\t2000\tSTATIC\tZantra Korvan\t"));
        EXPECT_TRUE(run.has("state\tAbout Korvan\tcontrol\t2001\tSTATIC\tVersion 1.01\t"));
        EXPECT_TRUE(run.has("enddialog\tAbout Korvan\t0")) << close;
    }
}

}  // namespace
