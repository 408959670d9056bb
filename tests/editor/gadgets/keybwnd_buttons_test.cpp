// The Keyboard's buttons in process, against a main window that records the commands it receives: what
// each button sends, and the play button's choice of a file first.
//
// The test is a program of the layer: its WinMain runs the tests, so the layer starts as it does for
// the editor, and the buttons get their mouse messages through the public API.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "gadgets/gadgets.h"
#include "shell/midifile.h"
#include "resources/resources.h"
#include "shell/startup.h"
#include "shell/state.h"

namespace {

// Offscreen, before the layer's main starts Qt: the test draws the same anywhere, and lists its
// cases at build time without a display.
const int offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0);

std::vector<int> commands;
bool fileChosenOnSelect;  // whether command 120 ends with a chosen file (else: cancelled)

LRESULT CALLBACK RECORDWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        commands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == CMD_SELECT_MIDI_FILE && fileChosenOnSelect) strcpy(chosenMidiFile, "/tmp/song.mid");
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

// The left button pressed or released at (3, 3) of a window, as its procedure receives it.
void press(HWND window) { SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3)); }
void release(HWND window) { SendMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(3, 3)); }

struct KeyboardButtons : ::testing::Test {
    static void SetUpTestSuite() {
        registerWindowClasses(nullptr);
        WNDCLASS wc{};
        wc.lpfnWndProc = RECORDWND;
        wc.lpszClassName = "RecordMain";
        RegisterClass(&wc);
    }
    void SetUp() override {
        mainWindow = CreateWindow("RecordMain", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                  nullptr, nullptr, nullptr);
        keyboard = CreateWindow(KEYBOARD_CLASS, NULL, WS_CHILD | WS_VISIBLE, 70, 10, 454, 60, mainWindow, NULL, nullptr,
                                NULL);
        pump();
        commands.clear();
        chosenMidiFile[0] = 0;
    }
    void TearDown() override {
        DestroyWindow(mainWindow);
        pump();
        mainWindow = nullptr;
        for (HWND& panel : panelHandle) panel = 0;
    }
    void click(HWND button) {
        press(button);
        release(button);
        pump();
    }
    HWND keyboard = nullptr;
};

TEST_F(KeyboardButtons, each_button_sends_its_command_to_the_main_window) {
    struct Case {
        HWND* button;
        std::vector<int> sent;
    } cases[] = {
        {&fileButtonHandle, {CMD_SELECT_MIDI_FILE}},
        {&nameButtonHandle, {CMD_NAME}},
        {&mixerButtonHandle, {CMD_RUN_MIXER}},
        {&panelButtonHandle[LINKS_PANEL], {CMD_LINKS_RANGES}},
        {&panelButtonHandle[SS_PANEL], {CMD_SAMPLED_SOURCES}},
        {&panelButtonHandle[MS_PANEL], {CMD_MODULATION_SOURCES}},
        {&panelButtonHandle[MOD1_PANEL], {CMD_PRIMARY_MODULATIONS}},
        {&panelButtonHandle[MOD2_PANEL], {CMD_SECONDARY_MODULATIONS}},
        {&panelButtonHandle[GENERAL_PANEL], {CMD_GENERAL_SETTINGS}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(*c.button);
        commands.clear();
        click(*c.button);
        EXPECT_EQ(commands, c.sent);
    }
}

TEST_F(KeyboardButtons, the_play_button_asks_for_a_file_first_and_plays_nothing_when_the_choice_is_cancelled) {
    struct Case {
        const char* chosenBefore;
        bool chosenOnSelect;
        std::vector<int> sent;
    } cases[] = {
        {"", false, {CMD_SELECT_MIDI_FILE}},
        {"", true, {CMD_SELECT_MIDI_FILE, CMD_PLAY_MIDI_FILE}},
        {"/tmp/earlier.mid", false, {CMD_PLAY_MIDI_FILE}},
    };
    for (const Case& c : cases) {
        strcpy(chosenMidiFile, c.chosenBefore);
        fileChosenOnSelect = c.chosenOnSelect;
        commands.clear();
        click(playButtonHandle);
        EXPECT_EQ(commands, c.sent) << c.chosenBefore << " " << c.chosenOnSelect;
    }
}

}  // namespace

// The command line holds the test runner's options, one word each, as argv would.
int WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    std::vector<std::string> words{"keybwnd_buttons_tests"};
    std::istringstream line(commandLine);
    for (std::string word; line >> word;) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    int argc = (int)argv.size();
    argv.push_back(nullptr);  // argv[argc], which the runner moves with the words it takes out
    ::testing::InitGoogleTest(&argc, argv.data());
    return RUN_ALL_TESTS();
}
