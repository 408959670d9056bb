// The window manager's script steps: command, menu, key, the mouse steps, wheel, state, snapshot, wait, sysclose.
//
// Input steps go in where the real input does (the queue, before hit test, capture and
// accelerators); state reads windows, menus and controls through the public API.
#include <QImage>
#include <QPainter>

#include <strings.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstring>

#include "automation.h"
#include "automation_steps.h"
#include "controls/controls.h"
#include "window_internal.h"

namespace {

using Words = std::vector<std::string>;

// Script steps are checked word by word and then carried out as posted commands, injected key,
// mouse and wheel input, transcript lines or saved pictures. The window steps get their target
// from windowArgument: the default window when there is one, otherwise the next word. A step that
// fails returns false with the reason in error. command, menu and sysclose post their message, so
// its effects come after the step has returned. wait is the step that dispatches the queue itself,
// and its parser is shared with the idle loop.
bool parseInt(const std::string& text, int& value) {
    // The whole word must be a number that fits an int: "5x", "+5" and an overflow are all
    // refused. A minus sign is accepted, so callers check the range themselves.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The WINDOW word of a step, or the default window (a dialog's own steps leave it out).
bool windowArgument(HWND defaultWindow, const Words& words, size_t& next, HWND& hwnd, std::string& name,
                    std::string& error) {
    // With a default window no word is used up and next stays where it was. The window's title,
    // cut to fit the buffer, then serves as its name in errors and in the transcript.
    if (defaultWindow) {
        hwnd = defaultWindow;
        char title[256];
        GetWindowText(hwnd, title, sizeof title);
        name = title;
        return true;
    }
    if (next >= words.size()) {
        error = "WINDOW missing";
        return false;
    }
    name = words[next++];
    hwnd = automation::resolveWindow(name);
    if (!hwnd) {
        error = "unknown window \"" + name + "\"";
        return false;
    }
    return true;
}

// next must not be past the end of words, because words[next] is read whenever the two differ.
// windowArgument keeps to this, as it moves next just after checking that a word is there.
bool noMoreWords(const Words& words, size_t next, std::string& error) {
    if (next == words.size()) return true;
    error = "unexpected \"" + words[next] + "\"";
    return false;
}

bool commandStep(HWND, const Words& words, std::string& error) {
    int id = 0;
    // The identifier must fit 16 bits, since WM_COMMAND carries it in the low word of wParam; a
    // larger one would spill into the notification code.
    if (words.size() != 2 || !parseInt(words[1], id) || id < 0 || id > 0xFFFF) {
        error = "expected: command N";
        return false;
    }
    HWND main = wm::mainWindow();
    if (!main) {
        error = "unknown window \"main\"";
        return false;
    }
    // Posted without a look at the menu, so this also reaches commands that have no menu item or a
    // grayed one. menu is the step that checks.
    PostMessage(main, WM_COMMAND, static_cast<WPARAM>(id), 0);
    return true;
}

bool menuStep(HWND, const Words& words, std::string& error) {
    int id = 0;
    if (words.size() != 2 || !parseInt(words[1], id) || id < 0 || id > 0xFFFF) {
        error = "expected: menu N";
        return false;
    }
    HWND main = wm::mainWindow();
    if (!main) {
        error = "unknown window \"main\"";
        return false;
    }
    UINT flags = 0;
    std::string text;
    if (!wm::findMenuItem(GetMenu(main), static_cast<UINT>(id), flags, text)) {
        error = "no menu item " + words[1];
        return false;
    }
    // The menu is opened first, as a person would, so the program can update it.
    wm::initMenuFor(main, static_cast<UINT>(id));
    // The program may have removed or grayed the item while the menu opened, so the flags of the
    // first lookup no longer count and the item is looked up again.
    if (!wm::findMenuItem(GetMenu(main), static_cast<UINT>(id), flags, text)) {
        error = "no menu item " + words[1];
        return false;
    }
    if (flags & (MF_GRAYED | MF_DISABLED)) {
        error = "menu item " + words[1] + " is grayed";
        return false;
    }
    PostMessage(main, WM_COMMAND, static_cast<WPARAM>(id), 0);
    return true;
}

// A key that scripts give by name. character is 0 for a key that types nothing.
struct KeyName {
    const char* name;
    int virtualKey;
    int character;
};

const KeyName keyNames[] = {
    {"Esc", VK_ESCAPE, 0x1B},     {"Escape", VK_ESCAPE, 0x1B}, {"Enter", VK_RETURN, '\r'},
    {"Return", VK_RETURN, '\r'},  {"Tab", VK_TAB, '\t'},       {"Space", VK_SPACE, ' '},
    {"Backspace", VK_BACK, 8},    {"Delete", VK_DELETE, 0},    {"Insert", VK_INSERT, 0},
    {"Home", VK_HOME, 0},         {"End", VK_END, 0},          {"PageUp", VK_PRIOR, 0},
    {"PageDown", VK_NEXT, 0},     {"Left", VK_LEFT, 0},        {"Right", VK_RIGHT, 0},
    {"Up", VK_UP, 0},             {"Down", VK_DOWN, 0},
};

bool keyStep(HWND, const Words& words, std::string& error) {
    if (words.size() != 2) {
        error = "expected: key [Ctrl+|Shift+|Alt+]KEY";
        return false;
    }
    std::string rest = words[1];
    bool ctrl = false, shift = false, alt = false;
    // Takes off one prefix a turn, in any order and any case: "Shift+Ctrl+a" sets both flags and
    // leaves "a".
    for (;;) {
        if (strncasecmp(rest.c_str(), "Ctrl+", 5) == 0) ctrl = true, rest = rest.substr(5);
        else if (strncasecmp(rest.c_str(), "Shift+", 6) == 0) shift = true, rest = rest.substr(6);
        else if (strncasecmp(rest.c_str(), "Alt+", 4) == 0) alt = true, rest = rest.substr(4);
        else break;
    }
    int vk = 0, character = 0;
    int number = 0;
    if (rest.size() == 1 && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
        vk = upper;
        // Ctrl with a letter gives its control code, so Ctrl+C is 'C' - 'A' + 1 = 3. Ctrl is
        // tested before Shift, so Ctrl+Shift+C gives 3 as well.
        character = ctrl ? upper - 'A' + 1 : shift ? upper : std::tolower(upper);
    } else if (rest.size() == 1 && std::isdigit(static_cast<unsigned char>(rest[0]))) {
        vk = rest[0];
        character = ctrl ? 0 : rest[0];
    } else if ((rest[0] == 'F' || rest[0] == 'f') && parseInt(rest.substr(1), number) && number >= 1 &&
               number <= 12) {
        // Relies on the function keys' codes being consecutive: F5 is VK_F1 + 4. A lone "F" never
        // gets here, as the letter branch takes it.
        vk = VK_F1 + number - 1;
    } else {
        for (const KeyName& key : keyNames)
            if (strcasecmp(key.name, rest.c_str()) == 0) {
                vk = key.virtualKey;
                // Ctrl takes the character away from the named keys, Escape excepted.
                character = ctrl && key.character != 0x1B ? 0 : key.character;
            }
    }
    // Still 0 when nothing matched, also for a word such as "Ctrl+" that has nothing after its
    // prefixes.
    if (!vk) {
        error = "unknown key \"" + rest + "\"";
        return false;
    }
    automation::injectKey(vk, character, ctrl, shift, alt);
    return true;
}

// Serves the seven mouse verbs, told apart by the first word. All the words are checked before any
// input is injected, so a bad step never leaves a button pressed.
bool mouseStep(HWND defaultWindow, const Words& words, std::string& error) {
    const std::string& verb = words[0];
    size_t next = 1;
    HWND hwnd = nullptr;
    std::string name;
    if (!windowArgument(defaultWindow, words, next, hwnd, name, error)) return false;
    int x = 0, y = 0;
    // The count is tested first, so the words read after it exist. The coordinates are kept to
    // signed 16 bits because mouse messages pack both into one lParam; negative ones are allowed.
    if (next + 2 > words.size() || !parseInt(words[next], x) || !parseInt(words[next + 1], y) || x < -32768 ||
        x > 32767 || y < -32768 || y > 32767) {
        error = "expected: " + verb + " WINDOW X Y [ctrl] [shift]";
        return false;
    }
    next += 2;
    bool ctrl = false, shift = false;
    for (; next < words.size(); ++next) {
        if (words[next] == "ctrl") ctrl = true;
        else if (words[next] == "shift") shift = true;
        else {
            error = "unexpected \"" + words[next] + "\"";
            return false;
        }
    }
    if (!IsWindowVisible(hwnd)) {
        error = "window \"" + name + "\" is hidden";
        return false;
    }
    using automation::MouseAction;
    // A leading r selects button 1, as in rclick, rpress and rrelease. "release" begins with r too
    // and has to be excluded by name.
    int button = verb[0] == 'r' && verb != "release" ? 1 : 0;
    if (verb == "click" || verb == "rclick") {
        automation::injectMouse(hwnd, x, y, button, MouseAction::press, ctrl, shift);
        automation::injectMouse(hwnd, x, y, button, MouseAction::release, ctrl, shift);
    } else if (verb == "press" || verb == "rpress") {
        automation::injectMouse(hwnd, x, y, button, MouseAction::press, ctrl, shift);
    } else if (verb == "release" || verb == "rrelease") {
        automation::injectMouse(hwnd, x, y, button, MouseAction::release, ctrl, shift);
    } else {
        // move is the one registered verb left, so a verb added to the registration without a
        // branch here would act as a move.
        automation::injectMouse(hwnd, x, y, 0, MouseAction::move, ctrl, shift);
    }
    return true;
}

// wheel WINDOW X Y NOTCHES: the wheel turned at a point of the window, as a person turns it there.
bool wheelStep(HWND defaultWindow, const Words& words, std::string& error) {
    size_t next = 1;
    HWND hwnd = nullptr;
    std::string name;
    if (!windowArgument(defaultWindow, words, next, hwnd, name, error)) return false;
    int x = 0, y = 0, notches = 0;
    // The count must match exactly, as this step takes no ctrl or shift. Zero notches is refused
    // because it would turn nothing.
    if (next + 3 != words.size() || !parseInt(words[next], x) || !parseInt(words[next + 1], y) ||
        !parseInt(words[next + 2], notches) || x < -32768 || x > 32767 || y < -32768 || y > 32767 || notches == 0 ||
        notches < -100 || notches > 100) {
        error = "expected: wheel WINDOW X Y NOTCHES (1 to 100 down, -1 to -100 up)";
        return false;
    }
    if (!IsWindowVisible(hwnd)) {
        error = "window \"" + name + "\" is hidden";
        return false;
    }
    automation::injectWheel(hwnd, x, y, notches);
    return true;
}

// The value that state prints last for a control. A list without a selection gives -1; a class not
// handled here, or a button that holds no check, gives an empty string.
std::string controlValue(HWND control, const std::string& className) {
    if (strcasecmp(className.c_str(), "SCROLLBAR") == 0) return std::to_string(GetScrollPos(control, SB_CTL));
    if (strcasecmp(className.c_str(), "COMBOBOX") == 0)
        return std::to_string(static_cast<int>(SendMessage(control, CB_GETCURSEL, 0, 0)));
    if (strcasecmp(className.c_str(), "LISTBOX") == 0)
        return std::to_string(static_cast<int>(SendMessage(control, LB_GETCURSEL, 0, 0)));
    if (strcasecmp(className.c_str(), "BUTTON") == 0) {
        if (controls::holdsCheck(GetWindowLong(control, GWL_STYLE) & 0x0F))
            return std::to_string(static_cast<int>(SendMessage(control, BM_GETCHECK, 0, 0)));
    }
    return "";
}

bool stateStep(HWND defaultWindow, const Words& words, std::string& error) {
    size_t next = 1;
    HWND hwnd = nullptr;
    std::string name;
    if (!windowArgument(defaultWindow, words, next, hwnd, name, error) || !noMoreWords(words, next, error))
        return false;
    // GetWindowText and the other calls take any handle, but the rectangle and the children need
    // the window's own record.
    Window* w = wm::fromHandle(hwnd);
    if (!w) {
        error = "unknown window \"" + name + "\"";
        return false;
    }
    char text[512];
    GetWindowText(hwnd, text, sizeof text);
    // Printed as left, top, width and height: a left of 10 and a right of 110 give a width of 100.
    const RECT& r = w->rect;
    automation::transcribe({"state", name, "window", text, std::to_string(r.left), std::to_string(r.top),
                            std::to_string(r.right - r.left), std::to_string(r.bottom - r.top),
                            IsWindowVisible(hwnd) ? "visible" : "hidden"});
    for (const wm::MenuItemState& item : wm::menuItems(GetMenu(hwnd)))
        automation::transcribe({"state", name, "menu", std::to_string(item.id), item.text,
                                item.checked ? "checked" : "unchecked", item.grayed ? "grayed" : "enabled"});
    // A copy, because the messages sent to the controls run window procedures that may create or
    // destroy children, which would upset a loop over the list itself. The check in the loop skips
    // children that have ended since. Just direct children are listed.
    std::vector<HWND> children = w->children;
    for (HWND child : children) {
        if (!wm::fromHandle(child)) continue;
        char className[256];
        GetClassName(child, className, sizeof className);
        GetWindowText(child, text, sizeof text);
        automation::transcribe({"state", name, "control", std::to_string(GetDlgCtrlID(child)), className, text,
                                controlValue(child, className)});
    }
    return true;
}

bool snapshotStep(HWND defaultWindow, const Words& words, std::string& error) {
    size_t next = 1;
    HWND hwnd = nullptr;
    std::string name;
    if (!windowArgument(defaultWindow, words, next, hwnd, name, error)) return false;
    // Five characters are the least: one for the name and four for the ending. The length test
    // also has to come first, as size() - 4 would wrap round for a shorter word.
    if (next + 1 != words.size() || words[next].size() < 5 ||
        strcasecmp(words[next].c_str() + words[next].size() - 4, ".png") != 0) {
        error = "expected: snapshot WINDOW PATH.png";
        return false;
    }
    const std::string& path = words[next];
    QImage picture;
    if (!automation::clientPicture(hwnd, picture)) {
        error = "window \"" + name + "\" ended while it painted";
        return false;
    }
    // A window with an empty client area gives a null picture, which is reported as a failed
    // write.
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(path.c_str()), "PNG")) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool waitStep(HWND, const Words& words, std::string& error) {
    int milliseconds = 0;
    if (!automation::parseWaitStep(words, milliseconds, error)) return false;
    // Inside a dialog's steps time passes here, with the queue dispatched meanwhile.
    DWORD until = wm::now() + static_cast<DWORD>(milliseconds);
    MSG msg;
    // The signed difference keeps this right when the 32-bit clock wraps: with until at 5 and the
    // clock at 0xFFFFFFFB the difference is 10, so the wait goes on. It holds because the longest
    // wait is far below half the clock's range.
    while (static_cast<int32_t>(until - wm::now()) > 0) {
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT has been taken off the queue here, so it is posted again with its exit code
            // for the loop outside, and the wait ends early. Dropping it would keep the program
            // running.
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        } else {
            // Sleeps a millisecond when the queue is empty, so that waiting does not keep a
            // processor busy.
            usleep(1000);
        }
    }
    return true;
}

bool syscloseStep(HWND defaultWindow, const Words& words, std::string& error) {
    size_t next = 1;
    HWND hwnd = nullptr;
    std::string name;
    if (!windowArgument(defaultWindow, words, next, hwnd, name, error) || !noMoreWords(words, next, error))
        return false;
    PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}

}  // namespace

namespace automation {

namespace {

// Draws a window's stored image and then its visible children over it, each with its own children.
// Child rectangles are relative to the parent, so offsets add up: a child at 10,20 with a child of
// its own at 5,5 puts that one at 15,25. A hidden child hides everything inside it.
void compose(QPainter& painter, HWND hwnd, QPoint at) {
    Window* w = wm::fromHandle(hwnd);
    if (!w) return;
    painter.drawImage(at, w->image, QRect(QPoint(0, 0), wm::clientSize(w)));
    for (HWND child : w->children)
        if (Window* c = wm::fromHandle(child); c && (c->style & WS_VISIBLE))
            compose(painter, child, at + QPoint(c->rect.left, c->rect.top));
}

}  // namespace

bool clientPicture(HWND hwnd, QImage& picture) {
    wm::checkStore(wm::fromHandle(wm::topLevelOf(hwnd)));
    wm::paintNow(hwnd, true);
    // Looked up after the painting, since that runs the program's code and may destroy the window.
    // A pointer taken earlier could be dangling.
    Window* w = wm::fromHandle(hwnd);
    if (!w) return false;
    QSize size = wm::clientSize(w);
    // Clears what the caller passed in, so an empty client area returns true with a null picture.
    // A painter could not be opened on an image of that size.
    picture = QImage();
    if (size.isEmpty()) return true;
    picture = QImage(size, QImage::Format_RGB32);
    // A new QImage has undefined content, so whatever the windows' images do not cover is made
    // white.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    compose(painter, hwnd, QPoint(0, 0));
    return true;
}

bool parseWaitStep(const std::vector<std::string>& words, int& milliseconds, std::string& error) {
    // The limit is ten minutes. The idle loop and waitStep both come through here and so accept
    // the same steps.
    if (words.size() != 2 || !parseInt(words[1], milliseconds) || milliseconds < 0 || milliseconds > 600000) {
        error = "expected: wait MS (0 to 600000)";
        return false;
    }
    return true;
}

void registerBuiltinSteps() {
    registerStep("command", commandStep);
    registerStep("menu", menuStep);
    registerStep("key", keyStep);
    // One function serves all of these verbs and reads the verb from the step's first word.
    for (const char* verb : {"click", "rclick", "press", "release", "rpress", "rrelease", "move"})
        registerStep(verb, mouseStep);
    registerStep("wheel", wheelStep);
    registerStep("state", stateStep);
    registerStep("snapshot", snapshotStep);
    registerStep("wait", waitStep);
    registerStep("sysclose", syscloseStep);
    registerStep("endsession", endSessionStep);
    registerStep("events", eventsStep);
}

}  // namespace automation
