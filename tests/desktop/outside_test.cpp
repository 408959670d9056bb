// Every window, dialog and message box of the suite, opened as a person opens it (a command's keys, a
// menu's mnemonics, a fault the program meets) and looked at through the X server alone: viewable, its
// whole frame on the screen, the active window, the actions the window manager allows as its style says,
// and its client area pixel for pixel as the program's own picture of it. Rows run in order on one start
// of a program, each closing its window before the next opens, on openbox and on icewm.
#include <gtest/gtest.h>

#include <signal.h>

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "desktop_editor.h"
#include "x_outside.h"

namespace {

using desktop::Desktop;
using desktop::DesktopEditor;
using desktop::XView;
using Clock = std::chrono::steady_clock;

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// What the window's style lets the window manager offer.
enum class Style {
    Fixed,          // a dialog or message box: moved and closed, never resized, maximised or minimised
    FixedMinimise,  // a fixed window with a minimise box
    Sizable,        // an overlapped window: every action
    SizableDialog,  // Qt's own file chooser: resized and closed; minimise and maximise as the manager has dialogs
};

struct Row {
    const char* what;
    // Keys that open it (xdotool names), "main: " or "librarian: " first when they go to that window, made
    // active as by a click on its title; empty: the step before opened it.
    const char* open;
    const char* title;  // its caption, as a pattern
    Style style;
    bool active;        // whether it takes the activation as it opens
    bool drawn;         // drawn by the layer, so that the program's own picture exists (not Qt's file chooser)
    const char* close;  // keys that close it again, or "click X Y" in it; empty: it stays for the next rows
    // The window may be one shown before the step that opens this row (a dialog back after its message
    // box, the main window after its gadgets); otherwise it is a new one.
    bool shownBefore = false;
};

bool allows(const std::vector<std::string>& actions, const std::string& name) {
    return std::any_of(actions.begin(), actions.end(), [&](const std::string& a) { return a.rfind(name, 0) == 0; });
}

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

size_t snapshotLines(const std::string& transcript) {
    size_t count = 0;
    std::istringstream lines(e2e::readFile(transcript));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("snapshots\t", 0) == 0) ++count;
    return count;
}

// The message boxes the transcript names, in order: text, icon, buttons and the answer given.
std::vector<std::string> boxes(const std::string& transcript) {
    std::vector<std::string> found;
    std::istringstream lines(e2e::readFile(transcript));
    for (std::string line; std::getline(lines, line);) {
        auto f = e2e::fields(line);
        if (f.size() == 6 && f[0] == "msgbox") found.push_back(f[2] + "\t" + f[3] + "\t" + f[4] + "\t" + f[5]);
    }
    return found;
}

// The process that owns a window, from its _NET_WM_PID.
pid_t owner(const Desktop& desk, unsigned long window) {
    std::string text = desk.property(window, "_NET_WM_PID");
    size_t equals = text.find('=');
    return equals == std::string::npos ? -1 : std::atoi(text.c_str() + equals + 1);
}

// The program's own picture of the window (asked for with SIGUSR1) against the X server's pixels of its
// client area, the part of the top-level X window below the menu bar. Empty when they are equal; else
// what differs. A picture is taken again when the screen had not caught up with a paint yet.
std::string pixelDifference(DesktopEditor& e, const XView& x, unsigned long window) {
    pid_t pid = owner(e.desk, window);
    if (pid <= 0) return "no _NET_WM_PID";
    std::string last;
    for (int attempt = 0; attempt < 5; ++attempt) {
        size_t before = snapshotLines(e.transcript);
        if (kill(pid, SIGUSR1) != 0) return "the program is gone";
        auto deadline = Clock::now() + std::chrono::seconds(10);
        while (snapshotLines(e.transcript) == before && Clock::now() < deadline) pause(20);
        QImage own(QString::fromStdString(e.snapshots + "/" + std::to_string(window) + ".png"));
        if (own.isNull()) return "the program wrote no picture of the window";
        own = own.convertToFormat(QImage::Format_RGB32);
        XView::Box area = x.area(window);
        if (own.width() != area.width || own.height() > area.height)
            return "the picture is " + std::to_string(own.width()) + " by " + std::to_string(own.height()) +
                   ", the window " + std::to_string(area.width) + " by " + std::to_string(area.height);
        Desktop::Picture shown = x.pixels(window, 0, area.height - own.height(), own.width(), own.height());
        int differing = 0;
        std::string first;
        for (int row = 0; row < own.height() && shown.width; ++row)
            for (int column = 0; column < own.width(); ++column) {
                unsigned mine = own.pixel(column, row) & 0xFFFFFF, theirs = shown.at(column, row);
                if (mine == theirs) continue;
                if (!differing++) {
                    std::ostringstream out;
                    out << std::hex << "first at (" << std::dec << column << ", " << row << "): own " << std::hex
                        << mine << ", shown " << theirs;
                    first = out.str();
                }
            }
        if (!shown.width) first = "no pixels from the X server";
        if (!differing && shown.width) return "";
        last = std::to_string(differing) + " pixels differ, " + first;
        pause(200);
    }
    return last;
}

std::vector<unsigned long> shownWindows(const Desktop& desk, const std::string& namePattern) {
    std::vector<unsigned long> ids;
    std::istringstream found(desk.tool({"xdotool", "search", "--onlyvisible", "--name", namePattern}));
    for (unsigned long id = 0; found >> id;) ids.push_back(id);
    return ids;
}

// The newest shown window whose name matches and that is not one of those shown before, waiting up to
// 10 s (a message box has its program's name, as the main window may have; a program's windows take
// rising ids). A row of a fixed window takes only a window that keeps its size: never the main window.
unsigned long newWindow(const Desktop& desk, const XView& x, const Row& row, const std::vector<unsigned long>& before) {
    auto deadline = Clock::now() + std::chrono::seconds(10);
    bool fixed = row.style == Style::Fixed || row.style == Style::FixedMinimise;
    do {
        unsigned long newest = 0;
        for (unsigned long id : shownWindows(desk, row.title))
            if (std::find(before.begin(), before.end(), id) == before.end() && (!fixed || x.keepsItsSize(id)))
                newest = std::max(newest, id);
        if (newest) return newest;
        pause(50);
    } while (Clock::now() < deadline);
    return 0;
}

bool becomesActive(const XView& x, unsigned long window) {
    auto deadline = Clock::now() + std::chrono::seconds(3);
    do {
        if (x.active() == window) return true;
        pause(50);
    } while (Clock::now() < deadline);
    return false;
}

// The checks of one row on a window already found.
void expectRow(DesktopEditor& e, const XView& x, const Row& row, unsigned long window, const std::string& manager) {
    EXPECT_TRUE(x.viewable(window));
    if (row.drawn) {
        EXPECT_EQ(pixelDifference(e, x, window), "");
    }
    XView::Box frame = x.frame(window), screen = x.screen();
    EXPECT_TRUE(frame.x >= 0 && frame.y >= 0 && frame.x + frame.width <= screen.width &&
                frame.y + frame.height <= screen.height)
        << "the frame (" << frame.x << ", " << frame.y << ", " << frame.width << " by " << frame.height
        << ") is not all on the screen";
    if (row.active) {
        EXPECT_TRUE(becomesActive(x, window)) << "the active window is " << x.active() << ", not " << window;
    }
    std::vector<std::string> actions = x.allowedActions(window);
    EXPECT_TRUE(allows(actions, "MOVE") && allows(actions, "CLOSE")) << joined(actions);
    bool sizable = row.style == Style::Sizable || row.style == Style::SizableDialog;
    EXPECT_EQ(allows(actions, "RESIZE"), sizable) << joined(actions);
    if (row.style == Style::SizableDialog) return;
    EXPECT_EQ(allows(actions, "MAXIMIZE"), sizable) << joined(actions);
    // openbox lets every window of the dialog type be minimised, whatever its hints say.
    bool minimisable = row.style != Style::Fixed || manager == "openbox";
    EXPECT_EQ(allows(actions, "MINIMIZE"), minimisable) << joined(actions);
}

// Keys as a row gives them: "main:" or "librarian:" makes that window active first, as a click on its title
// does, and the keys after it go there; "click X Y" clicks at that point of the window's area.
void pressKeys(const Desktop& desk, const XView& x, const std::string& keys) {
    std::istringstream words(keys);
    std::string pending;
    unsigned long window = 0;
    auto send = [&] {
        if (!pending.empty()) desk.key(pending);
        pending.clear();
    };
    for (std::string word; words >> word;) {
        const char* title = word == "main:" ? "^Zantra Korvan - " : word == "librarian:" ? "^Librarian" : nullptr;
        if (word == "click") {
            send();
            int left = 0, top = 0;
            words >> left >> top;
            XView::Box area = x.area(window);
            desk.click(area.x + left, area.y + top);
        } else if (title) {
            send();
            window = desk.waitForWindow(title);
            desk.activate(window);
            becomesActive(x, window);
        } else {
            pending += (pending.empty() ? "" : " ") + word;
        }
    }
    send();
}

// Runs the rows in order on the running program; a row whose window does not show ends the table. The
// first row takes none of the windows shown already.
void runRows(DesktopEditor& e, const std::vector<Row>& rows, const std::string& windowManager,
             std::vector<unsigned long> shown = {}) {
    XView x(e.desk.displayName());
    ASSERT_TRUE(x.connected());
    std::vector<unsigned long> before = shown;  // the windows of the row's name shown before the step that opens it
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(std::string(row.what) + " on " + windowManager);
        if (*row.open) {
            before = shownWindows(e.desk, row.title);
            pressKeys(e.desk, x, row.open);
        }
        if (row.shownBefore) before.clear();
        unsigned long window = newWindow(e.desk, x, row, before);
        ASSERT_TRUE(window) << row.title << " did not show";
        expectRow(e, x, row, window, windowManager);
        before = i + 1 < rows.size() ? shownWindows(e.desk, rows[i + 1].title) : std::vector<unsigned long>{};
        if (*row.close) {
            int left = 0, top = 0;
            if (std::sscanf(row.close, "click %d %d", &left, &top) == 2) {
                XView::Box area = x.area(window);
                e.desk.click(area.x + left, area.y + top);
            } else {
                e.desk.key(row.close);
            }
            ASSERT_TRUE(e.desk.windowGone(window)) << row.close << " did not close it";
            // As a person does, the next key comes once another window has taken the activation.
            auto deadline = Clock::now() + std::chrono::seconds(3);
            while (Clock::now() < deadline && (x.active() == window || !x.active() || !x.viewable(x.active())))
                pause(20);
        }
    }
}

class Outside : public testing::TestWithParam<const char*> {};

// The editor from its start at Load Patch: the main window, its panels, dialogs and gadgets.
const std::vector<Row> editorRows = {
    {"Load Patch at the start", "", "^Load Patch$", Style::Fixed, true, true, "Return"},
    {"the main window", "", "^Zantra Korvan - ", Style::Sizable, true, true, ""},
    {"the main window with the six test gadgets", "alt+e k alt+e v alt+e j alt+e s alt+e m alt+e a",
     "^Zantra Korvan - ", Style::Sizable, true, true, "", true},
    {"Patch Name", "ctrl+n", "^Patch Name$", Style::Fixed, true, true, "Escape"},
    {"Load Patch by its key", "F3", "^Load Patch$", Style::Fixed, true, true, "Escape"},
    {"Links and Ranges", "F5", "^Links and Ranges$", Style::Fixed, true, true, "F5"},
    {"Sampled Sources", "F6", "^Sampled Sources$", Style::Fixed, true, true, "F6"},
    {"Modulation Sources", "F7", "^Modulation Sources$", Style::Fixed, true, true, "F7"},
    {"Primary Modulations", "F8", "^Primary Modulations$", Style::Fixed, true, true, "F8"},
    {"Secondary Modulations", "F9", "^Secondary Modulations$", Style::Fixed, true, true, "F9"},
    {"General settings", "F10", "^General settings$", Style::Fixed, true, true, "F10"},
    {"the MIDI monitor", "ctrl+k", "^MIDI Monitor$", Style::Fixed, true, true, "ctrl+k"},
    {"Upload Gap", "alt+v u", "^Upload Gap$", Style::Fixed, true, true, "Escape"},
    {"Midi In Configuration", "alt+o c", "^Midi In Configuration$", Style::Fixed, true, true, "Return"},
    {"Midi Out Configuration after it", "", "^Midi Out Configuration$", Style::Fixed, true, true, "Return"},
    {"About", "alt+h a", "^About Korvan$", Style::Fixed, true, true, "Return"},
    {"the librarian", "ctrl+j", "^Librarian", Style::FixedMinimise, true, true, "alt+F4"},
    {"Mutation Degree", "alt+s d", "^Mutation Degree$", Style::Fixed, true, true, "Escape"},
    {"Locked Sections", "alt+s l", "^Locked Sections$", Style::Fixed, true, true, "Escape"},
    {"Blend with Patch", "alt+s b", "^Blend with Patch$", Style::Fixed, true, true, "Escape"},
    {"Hill-Climb", "alt+s h", "^Hill-Climb$", Style::Fixed, true, true, "alt+F4"},
    {"Controller Mappings", "alt+c m", "^Controller Mappings$", Style::Fixed, true, true, "Return"},
    {"Learn with no control moved: its message box", "ctrl+r", "^Zantra Korvan$", Style::Fixed, true, true, "Return"},
    {"the CBK file chooser (Qt's own dialog, sized by the user)", "F2", "^Select CBK file$", Style::SizableDialog, true, false, "Escape"},
    {"Run Mixer that cannot start: its message box", "F12", "^Zantra Korvan$", Style::Fixed, true, true, "Return"},
    {"the application chooser after it (Qt's own dialog)", "", "^Select Mixer Application$", Style::SizableDialog,
     true, false, "Escape"},
    {"help without a viewer: its message box", "F1", "^Zantra Korvan$", Style::Fixed, true, true, "Return"},
    {"the lister started by List Selected CBK: its message when the viewer fails", "ctrl+l", "^Zantra Lumet$",
     Style::Fixed, true, true, "Return"},
    // The editor holds the mouse while the uploader runs: Esc is the uploader's Cancel here.
    {"the uploader started by Post Selected CBK: its progress window", "ctrl+p", "^Zantra Dorvex$", Style::Fixed, true,
     true, "Escape"},
    {"the uploader's message after Cancel", "", "^Zantra Dorvex$", Style::Fixed, true, true, "Return"},
};

// The viewers fail at once and the mixer is missing, so that they say so; an input device, and a gap that
// keeps the uploader's window up.
TEST_P(Outside, the_editor_windows_and_dialogs) {
    DesktopEditor e(GetParam(), "", false);
    ASSERT_TRUE(e.desk.ready());
    e2e::writeFile(e.sandbox.path("devices.txt"), korvan::outputDevice("Virtual Wave Blaster", e.sandbox.path("capture.mid")) +
                                                      "in 2 202 \"Virtual Keys\"\n");
    e2e::writeFile(e.sandbox.windir + "/korvan.ini",
                   "[configuration]\nmidiout=201\nmidiin=202\nuploadgap=1000\nmixer=/nonexistent/mixer\n"
                   "[options]\nwarnings=0\n");
    setenv("ZANTRA_NOTEPAD", "false", 1);
    setenv("ZANTRA_HELPVIEWER", "false", 1);
    e.start();
    unsetenv("ZANTRA_NOTEPAD");
    unsetenv("ZANTRA_HELPVIEWER");
    runRows(e, editorRows, GetParam());
    unsigned long main = e.desk.waitForWindow("^Zantra Korvan - ");
    EXPECT_EQ(e.close(main), 0);
}

// After a patch whose link names a preset the bank lacks is loaded: the dialogs' range errors, the dialogs that follow a choice, and the change
// question, each message box closed back to the window it belongs to.
const std::vector<Row> editorMessageRows = {
    {"Load Patch at the start", "", "^Load Patch$", Style::Fixed, true, true, "Return"},
    {"a link the bank lacks: Links and Ranges' message box", "F5", "^Zantra Korvan$", Style::Fixed, true, true,
     "Return"},
    {"Links and Ranges after it", "", "^Links and Ranges$", Style::Fixed, true, true, "F5", true},
    {"Upload Gap", "alt+v u", "^Upload Gap$", Style::Fixed, true, true, ""},
    {"Upload Gap's range error", "f Return", "^Zantra Korvan$", Style::Fixed, true, true, "Return"},
    {"Upload Gap after the error", "", "^Upload Gap$", Style::Fixed, true, true, "Escape", true},
    {"Mutation Degree", "alt+s d", "^Mutation Degree$", Style::Fixed, true, true, ""},
    {"Mutation Degree's range error", "0 0 0 0 Return", "^Zantra Korvan$", Style::Fixed, true, true, "Return"},
    {"Mutation Degree after the error", "", "^Mutation Degree$", Style::Fixed, true, true, "Escape", true},
    {"Blend with Patch", "alt+s b", "^Blend with Patch$", Style::Fixed, true, true, "Return"},
    {"Blend, after the patch is chosen", "", "^Blend$", Style::Fixed, true, true, "Escape"},
    {"the MIDI file chooser (Qt's own dialog)", "alt+e e", "^Select MIDI file$", Style::SizableDialog, true, false,
     "Escape"},
    {"the librarian", "ctrl+j", "^Librarian", Style::FixedMinimise, true, true, ""},
    {"the librarian's Open Other Bank chooser (Qt's own dialog)", "main: alt+l o", "^Open Other Bank$",
     Style::SizableDialog, true, false, "Escape"},
    {"the librarian's Export Patch chooser", "main: alt+l e", "^Export Patch$", Style::SizableDialog, true, false,
     "Escape"},
    {"the librarian's Import Patches chooser", "main: alt+l m", "^Import Patches$", Style::SizableDialog, true, false,
     "Escape"},
    {"the librarian's first chooser of Save .syx as New Bank", "main: alt+l n", "^Open Patches$", Style::SizableDialog,
     true, false, "Escape"},
    {"its question when it closes with a changed bank", "librarian: ctrl+Down alt+F4", "^Zantra Korvan$", Style::Fixed, true, true,
     "n"},
    {"Patch Name, for a change with the warning on", "alt+o w ctrl+n", "^Patch Name$", Style::Fixed, true, true,
     "x Return"},
    {"the change question at Alt+F4", "alt+F4", "^Zantra Korvan$", Style::Fixed, true, true, "Escape"},
};

TEST_P(Outside, the_editor_message_boxes_and_the_dialogs_after_a_choice) {
    DesktopEditor e(GetParam(), "", false);
    ASSERT_TRUE(e.desk.ready());
    e2e::makeBank(e.bank, {"--count", "5", "--link", "0:1=5000"});
    e.start();
    runRows(e, editorMessageRows, GetParam());
    unsigned long main = e.desk.waitForWindow("^Zantra Korvan - ");
    ASSERT_TRUE(main);
    e.desk.activate(main);
    e.desk.key("alt+F4");
    ASSERT_TRUE(e.desk.waitForWindow("^Zantra Korvan$"));
    e.desk.key("n");
    EXPECT_EQ(e.editor.wait(20), 0);
}

// The save boxes, on a bank of different sounds: Save Patch As's question, chosen from the main window's
// menu while a click has selected another sound in the bank window (the box belongs to the bank window,
// but takes the activation from the main window, which has it again after the box); then Save Patch when
// the bank file has gone since the load: its error box, and the editor goes on.
const std::vector<Row> editorSaveRows = {
    {"Load Patch at the start", "", "^Load Patch$", Style::Fixed, true, true, "Return"},
    {"the librarian", "ctrl+j", "^Librarian", Style::FixedMinimise, true, true, ""},
    {"Save Patch As's question over another sound, chosen from the main window",
     "librarian: click 60 77 main: alt+l a", "^Zantra Korvan$", Style::Fixed, true, true, "n"},
    // Partly under the bank window, which stays above its owner: X holds no pixels of the hidden part.
    {"the main window after it", "", "^Zantra Korvan - ", Style::Sizable, true, false, "", true},
    {"the librarian, closed", "librarian:", "^Librarian", Style::FixedMinimise, true, true, "alt+F4", true},
};

TEST_P(Outside, the_editor_save_boxes) {
    DesktopEditor e(GetParam(), "", false);
    ASSERT_TRUE(e.desk.ready());
    e2e::makeBank(e.bank, {"--demo", "--count", "6"});
    std::string before = e2e::readFile(e.bank);
    e.start();
    runRows(e, editorSaveRows, GetParam());
    EXPECT_EQ(boxes(e.transcript), std::vector<std::string>{
                                       "This slot holds another sound. Do you want to replace it?\tquestion\tyesno\tno"});
    EXPECT_EQ(e2e::readFile(e.bank), before) << "No keeps the slot's sound";
    unsigned long main = e.desk.waitForWindow("^Zantra Korvan - ");
    ASSERT_TRUE(main);
    ASSERT_EQ(std::remove(e.bank.c_str()), 0);
    runRows(e, {{"Save Patch's error for a bank that has gone", "main: ctrl+F2", "^Zantra Korvan$", Style::Fixed, true,
                 true, "Return"}},
            GetParam());
    EXPECT_EQ(e.close(main), 0);
}

// The MIDI boxes, on one start with 64 controller mappings in the settings: Learn after a click on a
// panel's scroll bar, and a controller that is not mapped yet played on the input (the box that all 64 are
// in use, over the panel); then the output and the input unplugged while the editor uses them (the box
// of each, once), and the editor goes on. The ports are virtual devices that are there while their plug
// files exist; what is appended to the input's feed file arrives on it.
TEST_P(Outside, the_editor_midi_boxes) {
    DesktopEditor e(GetParam(), "", false);
    ASSERT_TRUE(e.desk.ready());
    std::string output = e.sandbox.path("synth-plugged"), input = e.sandbox.path("keys-plugged");
    std::string feed = e.sandbox.path("keys.mid");
    e2e::writeFile(output, "");
    e2e::writeFile(input, "");
    e2e::writeFile(e.sandbox.path("devices.txt"),
                   korvan::outputDevice("Virtual Wave Blaster", e.capture, 2, 201, "present=" + output) +
                       "in 2 202 \"Virtual Keys\" present=" + input + " feed=" + feed + "\n");
    // Controllers 0 to 63 of channel 1 on Volume.
    std::string mappings = "[controllers]\nmappings=64\n";
    for (int i = 1; i <= 64; ++i) mappings += "mapping" + std::to_string(i) + "=1 " + std::to_string(i - 1) + " 61\n";
    std::string settings = e.sandbox.windir + "/korvan.ini";
    e2e::writeFile(settings, "[configuration]\nmidiout=201\nmidiin=202\n[options]\nwarnings=0\n" + mappings);
    e.start();
    runRows(e, {{"Load Patch at the start", "", "^Load Patch$", Style::Fixed, true, true, "Return"}}, GetParam());
    unsigned long main = e.desk.waitForWindow("^Zantra Korvan - ");
    ASSERT_TRUE(main);
    ASSERT_EQ(e.captured(3).size(), 3u) << "the load's program change, volume and patch are out first";

    // Volume's bar lies at (54, 75) in dialog units of 1.5 pixels, 70 by 10 of them: its left arrow.
    runRows(e, {{"Sampled Sources", "main: F6", "^Sampled Sources$", Style::Fixed, true, true, ""}}, GetParam());
    unsigned long panel = e.desk.waitForWindow("^Sampled Sources$");
    Desktop::Geometry at = e.desk.geometry(panel);
    e.desk.click(at.x + 86, at.y + 120);
    ASSERT_EQ(e.captured(4).size(), 4u) << "the click sent the patch";
    e.desk.key("ctrl+r");
    // Learn ticks its item; the controller's message comes a moment later, as a hand turns a knob.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::ofstream(feed, std::ios::binary | std::ios::app) << "\xB0\x40\x7F";
    runRows(e, {{"all 64 controller mappings in use", "", "^Zantra Korvan$", Style::Fixed, true, true, "Return"}},
            GetParam());

    ASSERT_EQ(std::remove(output.c_str()), 0);
    runRows(e, {{"the output gone", "", "^Zantra Korvan$", Style::Fixed, true, true, "Return"}}, GetParam());
    ASSERT_EQ(std::remove(input.c_str()), 0);
    runRows(e, {{"the input gone", "", "^Zantra Korvan$", Style::Fixed, true, true, "Return"}}, GetParam());
    EXPECT_EQ(e.close(main), 0);
    // The device boxes once a loss; no mapping was made or lost.
    EXPECT_EQ(boxes(e.transcript),
              (std::vector<std::string>{
                  "All 64 controller mappings are in use! Remove one first.\texclamation\tok\tok",
                  "MIDI output device is gone! Korvan goes on without it and uses it again when it is back.\texclamation\tok\tok",
                  "MIDI input device is gone! Korvan goes on without it and uses it again when it is back.\texclamation\tok\tok"}));
    std::string kept = e2e::readFile(settings);
    EXPECT_NE(kept.find(mappings), std::string::npos) << kept;
}

// A bank that is no bank and no MIDI output at all: the boxes of the start, then the bank chooser and
// the question after it is cancelled.
const std::vector<Row> editorFaultRows = {
    {"no MIDI output at the start", "", "^Zantra Korvan$", Style::Fixed, true, true, "Return"},
    {"a bank that is no bank", "", "^Zantra Korvan$", Style::Fixed, true, true, "Return"},
    {"the bank chooser after it (Qt's own dialog)", "", "^Select CBK file$", Style::SizableDialog, true, false,
     "Escape"},
    {"the question after the chooser is cancelled", "", "^Zantra Korvan$", Style::Fixed, true, true, "n"},
};

TEST_P(Outside, the_editor_boxes_of_a_bad_start) {
    DesktopEditor e(GetParam(), "", false);
    ASSERT_TRUE(e.desk.ready());
    e2e::makeBank(e.bank, {"--count", "5", "--size", "100"});
    e2e::writeFile(e.sandbox.path("devices.txt"), "");
    e.start();
    runRows(e, editorFaultRows, GetParam());
    EXPECT_NE(e.editor.wait(20), -1) << "No ends the editor";
}

// An unsaved change kept when the editor was ended by a signal: the question at the next start, before
// Load Patch (the main window shows only after the start's dialogs).
TEST_P(Outside, the_editor_recovery_question_after_an_ending_signal) {
    DesktopEditor e(GetParam());
    ASSERT_TRUE(e.desk.ready());
    runRows(e,
            {{"Load Patch at the start", "", "^Load Patch$", Style::Fixed, true, true, "Return"},
             {"Patch Name, for a change", "ctrl+n", "^Patch Name$", Style::Fixed, true, true, "x Return"}},
            GetParam());
    kill(e.editor.pid(), SIGTERM);
    ASSERT_EQ(e.editor.wait(20), 0);
    e.start();
    runRows(e,
            {{"the recovery question at the next start", "", "^Zantra Korvan$", Style::Fixed, true, true, "n"},
             {"Load Patch after it", "", "^Load Patch$", Style::Fixed, true, true, "Return"}},
            GetParam());
    unsigned long main = e.desk.waitForWindow("^Zantra Korvan - ");
    ASSERT_TRUE(main);
    EXPECT_EQ(e.close(main), 0);
}

// The lister: its bank chooser when started without a bank, and its message when the viewer fails.
TEST_P(Outside, the_lister_windows) {
    DesktopEditor e(GetParam(), "", false);
    ASSERT_TRUE(e.desk.ready());
    e.start("lumet");
    runRows(e, {{"Lumet's bank chooser (Qt's own dialog)", "", "^Zantra Lumet$", Style::SizableDialog, true, false, "Escape"}},
            GetParam());
    EXPECT_NE(e.editor.wait(20), -1);
    setenv("ZANTRA_NOTEPAD", "false", 1);
    e.start("lumet", {e.bank});
    unsetenv("ZANTRA_NOTEPAD");
    runRows(e, {{"Lumet's message when the viewer fails", "", "^Zantra Lumet$", Style::Fixed, true, true, "Return"}},
            GetParam());
    EXPECT_EQ(e.editor.wait(20), 1);
}

// The uploader: its progress window, paced by a gap so that it stays, its Cancel button and the message
// after it; then a bank that is no bank; then its output unplugged while the progress window is up.
TEST_P(Outside, the_uploader_windows) {
    DesktopEditor e(GetParam(), "", false);
    ASSERT_TRUE(e.desk.ready());
    e2e::writeFile(e.sandbox.windir + "/korvan.ini", "[configuration]\nmidiout=201\nuploadgap=1000\n");
    e.start("dorvex", {e.bank});
    // Cancel at (110, 56), 80 by 22.
    runRows(e,
            {{"Dorvex's progress window", "", "^Zantra Dorvex$", Style::Fixed, true, true, "click 150 67"},
             {"Dorvex's message after Cancel", "", "^Zantra Dorvex$", Style::Fixed, true, true, "Return"}},
            GetParam());
    EXPECT_NE(e.editor.wait(20), -1);
    std::string broken = e.sandbox.path("broken.cbk");
    e2e::makeBank(broken, {"--count", "3", "--bad", "1"});
    e.start("dorvex", {broken});
    runRows(e, {{"Dorvex's message for a broken bank", "", "^Zantra Dorvex$", Style::Fixed, true, true, "Return"}},
            GetParam());
    EXPECT_NE(e.editor.wait(20), -1);
    std::string plug = e.sandbox.path("synth-plugged");
    e2e::writeFile(plug, "");
    e2e::writeFile(e.sandbox.path("devices.txt"),
                   korvan::outputDevice("Virtual Wave Blaster", e.capture, 2, 201, "present=" + plug));
    e.start("dorvex", {e.bank});
    runRows(e, {{"Dorvex's progress window", "", "^Zantra Dorvex$", Style::Fixed, true, true, ""}}, GetParam());
    std::vector<unsigned long> progress = shownWindows(e.desk, "^Zantra Dorvex$");
    ASSERT_EQ(std::remove(plug.c_str()), 0);
    runRows(e, {{"Dorvex's message when the output has gone", "", "^Zantra Dorvex$", Style::Fixed, true, true, "Return"}},
            GetParam(), progress);
    EXPECT_NE(e.editor.wait(20), -1);
    EXPECT_EQ(boxes(e.transcript).back(), "Unable to post! (E18)\texclamation\tok\tok");
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, Outside, testing::Values("openbox", "icewm"));

}  // namespace
