// Every window, dialog and message box of the suite, opened as a person opens it (a command's keys, a
// menu's mnemonics, a fault the program meets) and looked at through the X server alone: viewable, its
// whole frame on the screen, the active window, the actions the window manager allows as its style says,
// and its client area pixel for pixel as the program's own picture of it. Rows run in order on one start
// of a program, each closing its window before the next opens, on openbox and on icewm.
#include <gtest/gtest.h>

#include <signal.h>

#include <QImage>

#include <algorithm>
#include <chrono>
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
    const char* open;   // keys that open it (xdotool names); empty: the step before opened it
    const char* title;  // its caption, as a pattern
    Style style;
    bool active;        // whether it takes the activation as it opens
    bool drawn;         // drawn by the layer, so that the program's own picture exists (not Qt's file chooser)
    const char* close;  // keys that close it again; empty: it stays for the next rows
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

// Runs the rows in order on the running program; a row whose window does not show ends the table.
void runRows(DesktopEditor& e, const std::vector<Row>& rows, const std::string& windowManager) {
    XView x(e.desk.displayName());
    ASSERT_TRUE(x.connected());
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.what) + " on " + windowManager);
        if (*row.open) e.desk.key(row.open);
        unsigned long window = e.desk.waitForWindow(row.title);
        ASSERT_TRUE(window) << row.title << " did not show";
        expectRow(e, x, row, window, windowManager);
        if (*row.close) {
            e.desk.key(row.close);
            ASSERT_TRUE(e.desk.windowGone(window)) << row.close << " did not close it";
        }
    }
}

class Outside : public testing::TestWithParam<const char*> {};

// The editor from its start at Load Patch: the main window, its panels, dialogs and gadgets.
const std::vector<Row> editorRows = {
    {"Load Patch at the start", "", "^Load Patch$", Style::Fixed, true, true, "Return"},
    {"the main window", "", "^Zantra Korvan - ", Style::Sizable, true, true, ""},
    {"the main window with the six test gadgets", "alt+e k alt+e v alt+e j alt+e s alt+e m alt+e a",
     "^Zantra Korvan - ", Style::Sizable, true, true, ""},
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
    {"Midi Out Configuration", "alt+o c", "^Midi Out Configuration$", Style::Fixed, true, true, "Return"},
    {"About", "alt+h a", "^About Korvan$", Style::Fixed, true, true, "Return"},
    {"the librarian", "ctrl+j", "^Librarian", Style::FixedMinimise, true, true, "alt+F4"},
    {"Mutation Degree", "alt+s d", "^Mutation Degree$", Style::Fixed, true, true, "Escape"},
    {"Locked Sections", "alt+s l", "^Locked Sections$", Style::Fixed, true, true, "Escape"},
    {"Blend with Patch", "alt+s b", "^Blend with Patch$", Style::Fixed, true, true, "Escape"},
    {"Hill-Climb", "alt+s h", "^Hill-Climb$", Style::Fixed, true, true, "alt+F4"},
    {"Controller Mappings", "alt+c m", "^Controller Mappings$", Style::Fixed, true, true, "Return"},
    {"Learn with no control moved: its message box", "ctrl+r", "^Zantra Korvan$", Style::Fixed, true, true, "Return"},
    {"the CBK file chooser (Qt's own dialog, sized by the user)", "F2", "^Select CBK file$", Style::SizableDialog, true, false, "Escape"},
};

TEST_P(Outside, the_editor_windows_and_dialogs) {
    DesktopEditor e(GetParam());
    ASSERT_TRUE(e.desk.ready());
    runRows(e, editorRows, GetParam());
    unsigned long main = e.desk.waitForWindow("^Zantra Korvan - ");
    EXPECT_EQ(e.close(main), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, Outside, testing::Values("openbox", "icewm"));

}  // namespace
