// Script steps of the dialog manager and the controls: a person's use of a list, a button, an edit
// field or a scroll bar, with the notifications that use gives.
//
//   select WINDOW ID INDEX      dblclick WINDOW ID INDEX      check WINDOW ID      push WINDOW ID
//   type WINDOW ID TEXT         scroll WINDOW ID lineup|linedown|pageup|pagedown|track N|thumb N
//   drag WINDOW ID ROW [WINDOW] ID ROW   a row of a list of LBS_DRAGROWS dropped on a row of a list
//   rows WINDOW ID              a list box's rows into the transcript: row <window> <id> <index> <text>
//
// In a dialog's answer WINDOW is left out: a step whose second word is a number means the dialog.
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "automation.h"
#include "codepage.h"
#include "controls/controls.h"
#include "services.h"

using namespace controls;

namespace {

// Script words are turned into messages to one control, sent as a person's use of it would be. A
// step first runs findControl, which settles the window, looks up the control and leaves next at
// the first word of the step's own arguments. It then checks the control's class and its remaining
// words before it sends anything, so a malformed step changes nothing. Failures return false with
// the reason in error. The messages are sent and not posted, so the control has dealt with them
// when the step returns.
bool parseNumber(const std::string& word, int& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    long number = std::strtol(word.c_str(), &end, 10);
    // Text left after the number, as in "12a", is refused. Where long is wider than int, a number
    // too big for long is clamped by strtol and then fails this range test as well.
    if (*end || number < -2147483647L - 1 || number > 2147483647L) return false;
    value = static_cast<int>(number);
    return true;
}

// WINDOW ID at the start of a step's words; next is left at the first word after them.
bool findControl(HWND defaultWindow, const std::vector<std::string>& words, size_t& next, HWND& control,
                 std::string& error) {
    int id = 0;
    HWND window = nullptr;
    // A numeric second word is taken as the control identifier, so "push 5" leaves next at 2,
    // while "push main 5" goes through the other branch and leaves it at 3. Callers rely on next
    // to find their own arguments.
    if (words.size() >= 2 && parseNumber(words[1], id)) {
        window = defaultWindow;
        next = 2;
        if (!window) {
            error = "no window named";
            return false;
        }
    } else {
        if (words.size() < 3) {
            error = "needs a window and a control identifier";
            return false;
        }
        window = automation::resolveWindow(words[1]);
        if (!window) {
            error = "no window " + words[1];
            return false;
        }
        if (!parseNumber(words[2], id)) {
            error = "not a control identifier: " + words[2];
            return false;
        }
        next = 3;
    }
    control = GetDlgItem(window, id);
    if (!control) {
        error = "no control " + std::to_string(id);
        return false;
    }
    // A control that a person could not see or use is refused, here and in the next test. Both
    // apply to the steps that just read, such as rows, too.
    if (!(styleOf(control) & WS_VISIBLE)) {
        error = "control " + std::to_string(id) + " is hidden";
        return false;
    }
    if (!IsWindowEnabled(control)) {
        error = "control " + std::to_string(id) + " is disabled";
        return false;
    }
    return true;
}

bool rowIndex(const std::vector<std::string>& words, size_t next, int& index, std::string& error) {
    if (next >= words.size() || !parseNumber(words[next], index)) {
        error = "needs a row index";
        return false;
    }
    // The index must be the last word, so a step with extra words fails before it has any effect.
    if (next + 1 < words.size()) {
        error = "too many words";
        return false;
    }
    return true;
}

// Picks a row in a combo box or a list box, each through its own message. Both answer with a
// negative number for a row they refuse, and that answer becomes the step's error, so the index
// needs no check against the row count here.
bool selectStep(HWND defaultWindow, const std::vector<std::string>& words, std::string& error) {
    HWND control = nullptr;
    size_t next = 0;
    int index = 0;
    if (!findControl(defaultWindow, words, next, control, error) || !rowIndex(words, next, index, error)) return false;
    LRESULT result;
    if (isClass(control, "COMBOBOX"))
        result = SendMessage(control, CBM_USERSELECT, static_cast<WPARAM>(index), 0);
    else if (isClass(control, "LISTBOX"))
        result = SendMessage(control, LBM_USERSELECT, static_cast<WPARAM>(index), 0);
    else {
        error = "control " + std::to_string(GetDlgCtrlID(control)) + " is not a list";
        return false;
    }
    if (result < 0) {
        error = "the list has no row " + std::to_string(index);
        return false;
    }
    return true;
}

bool dblclickStep(HWND defaultWindow, const std::vector<std::string>& words, std::string& error) {
    HWND control = nullptr;
    size_t next = 0;
    int index = 0;
    if (!findControl(defaultWindow, words, next, control, error) || !rowIndex(words, next, index, error)) return false;
    if (!isClass(control, "LISTBOX")) {
        error = "control " + std::to_string(GetDlgCtrlID(control)) + " is not a list box";
        return false;
    }
    // The last argument tells a double click, 1, from the plain selection of selectStep, 0.
    if (SendMessage(control, LBM_USERSELECT, static_cast<WPARAM>(index), 1) < 0) {
        error = "the list has no row " + std::to_string(index);
        return false;
    }
    return true;
}

// The target's window may be left out: the source's is meant. Its row may be the count of rows, the
// empty part below the last.
bool dragStep(HWND defaultWindow, const std::vector<std::string>& words, std::string& error) {
    HWND source = nullptr;
    size_t next = 0;
    int row = 0;
    if (!findControl(defaultWindow, words, next, source, error)) return false;
    if (next >= words.size() || !parseNumber(words[next], row)) {
        error = "needs a row index";
        return false;
    }
    // The words after the source row are rebuilt as a step of their own, so findControl can read
    // the target too. "drag main 5 2 6 0" gives "drag 6 0", and "drag main 5 2 other 6 0" gives
    // "drag other 6 0". The first word is a filler, as findControl starts at the second.
    std::vector<std::string> rest{"drag"};
    rest.insert(rest.end(), words.begin() + static_cast<long>(next) + 1, words.end());
    HWND sourceWindow = GetParent(source);
    HWND target = nullptr;
    size_t after = 0;
    int id = 0;
    // Three words with a number in second place mean that the target's window was left out. The
    // source's parent then stands in as the default window, which also works when the script named
    // the source's window and there is no default.
    if (rest.size() == 3 && parseNumber(rest[1], id)) {
        if (!findControl(sourceWindow, rest, after, target, error)) return false;
    } else if (!findControl(defaultWindow, rest, after, target, error)) {
        return false;
    }
    int targetRow = 0;
    if (!rowIndex(rest, after, targetRow, error)) return false;
    if (!isClass(source, "LISTBOX") || !isClass(target, "LISTBOX")) {
        error = "drags go from a list box to a list box";
        return false;
    }
    // The message carries a pointer to this local, which is valid just until SendMessage returns.
    // It must not be posted instead.
    DROPROW drop{source, row, target, targetRow};
    if (SendMessage(source, LBM_USERDRAG, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&drop)) < 0) {
        error = "no drag of row " + std::to_string(row) + " to row " + std::to_string(targetRow);
        return false;
    }
    return true;
}

bool rowsStep(HWND defaultWindow, const std::vector<std::string>& words, std::string& error) {
    HWND control = nullptr;
    size_t next = 0;
    if (!findControl(defaultWindow, words, next, control, error)) return false;
    if (next < words.size()) {
        error = "too many words";
        return false;
    }
    if (!isClass(control, "LISTBOX")) {
        error = "control " + std::to_string(GetDlgCtrlID(control)) + " is not a list box";
        return false;
    }
    // next is 3 when the step named its window, and 2 when the dialog was meant.
    std::string window = next == 3 ? words[1] : "dialog";
    std::string id = std::to_string(GetDlgCtrlID(control));
    int count = static_cast<int>(SendMessage(control, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        // A negative length, the list's error answer, counts as 0. One byte is added for the
        // terminating null that LB_GETTEXT writes: a row of 5 characters gets a buffer of 6.
        std::string text(static_cast<size_t>(std::max<LRESULT>(0, SendMessage(control, LB_GETTEXTLEN, row, 0))) + 1, '\0');
        SendMessage(control, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
        // Cuts the text at its first null, so the terminator does not reach the transcript.
        text.resize(std::char_traits<char>::length(text.c_str()));
        automation::transcribe({"row", window, id, std::to_string(row), text});
    }
    return true;
}

// Shared by check and push. With checkBox set, just the kinds that hold a check are accepted;
// without it any button is, check boxes included, but never a group box.
bool clickButton(HWND defaultWindow, const std::vector<std::string>& words, std::string& error, bool checkBox) {
    HWND control = nullptr;
    size_t next = 0;
    if (!findControl(defaultWindow, words, next, control, error)) return false;
    if (next < words.size()) {
        error = "too many words";
        return false;
    }
    // The low four bits of a button's style hold its kind; the other bits are flags and would
    // spoil the comparison.
    DWORD kind = styleOf(control) & 0x0F;
    bool isButton = isClass(control, "BUTTON") && kind != BS_GROUPBOX;
    bool isCheck = isButton && holdsCheck(kind);
    if (checkBox ? !isCheck : !isButton) {
        error = "control " + std::to_string(GetDlgCtrlID(control)) + (checkBox ? " is not a check box" : " is not a button");
        return false;
    }
    SendMessage(control, BM_CLICK, 0, 0);
    return true;
}

bool checkStep(HWND defaultWindow, const std::vector<std::string>& words, std::string& error) {
    return clickButton(defaultWindow, words, error, true);
}

bool pushStep(HWND defaultWindow, const std::vector<std::string>& words, std::string& error) {
    return clickButton(defaultWindow, words, error, false);
}

// The script is UTF-8; the programs' text is 8-bit, in their code page.
std::string toCodePage(const std::string& text) {
    return wm::fromDesktopText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

bool typeStep(HWND defaultWindow, const std::vector<std::string>& words, std::string& error) {
    HWND control = nullptr;
    size_t next = 0;
    if (!findControl(defaultWindow, words, next, control, error)) return false;
    if (!isClass(control, "EDIT")) {
        error = "control " + std::to_string(GetDlgCtrlID(control)) + " is not an edit field";
        return false;
    }
    std::string text;
    // Words are joined again with single spaces: "type 5 a b" starts at next = 2 and gives "a b".
    // With no words left the text is empty, which clears the field below.
    for (size_t i = next; i < words.size(); ++i) text += (i > next ? " " : "") + words[i];
    text = toCodePage(text);
    SetFocus(control);
    // 0 to -1 selects the whole text, so the first character typed replaces what was there.
    SendMessage(control, EM_SETSEL, 0, -1);
    // Nothing to type over the selection: it is deleted, as a person clears a field.
    if (text.empty()) SendMessage(control, WM_CHAR, VK_BACK, 1);
    for (char c : text) {
        // A character's notification may lead the program to destroy the field, so this is asked
        // before each one. The step still counts as done.
        if (!IsWindow(control)) break;
        // The cast keeps bytes above 0x7F positive: where char is signed, 0xE9 would otherwise be
        // widened to a huge WPARAM.
        SendMessage(control, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    return true;
}

bool scrollStep(HWND defaultWindow, const std::vector<std::string>& words, std::string& error) {
    HWND control = nullptr;
    size_t next = 0;
    if (!findControl(defaultWindow, words, next, control, error)) return false;
    if (!isClass(control, "SCROLLBAR")) {
        error = "control " + std::to_string(GetDlgCtrlID(control)) + " is not a scroll bar";
        return false;
    }
    if (next >= words.size()) {
        error = "needs lineup, linedown, pageup, pagedown, track N or thumb N";
        return false;
    }
    int minimum = 0, maximum = 0;
    GetScrollRange(control, SB_CTL, &minimum, &maximum);
    // With equal ends there is no position to move to, so each action is refused, the line and
    // page ones too.
    if (minimum == maximum) {
        error = "the scroll bar has no range";
        return false;
    }
    const std::string& action = words[next];
    int position = GetScrollPos(control, SB_CTL);
    // Pairs of scroll code and position, gathered first and sent in this order at the end.
    std::vector<std::pair<int, int>> codes;
    if (action == "lineup" || action == "linedown" || action == "pageup" || action == "pagedown") {
        if (next + 1 != words.size()) {
            error = "too many words";
            return false;
        }
        int code = action == "lineup" ? SB_LINEUP : action == "linedown" ? SB_LINEDOWN : action == "pageup" ? SB_PAGEUP : SB_PAGEDOWN;
        // The position sent is the one before the move.
        codes = {{code, position}, {SB_ENDSCROLL, position}};
    } else if (action == "track" || action == "thumb") {
        int target = 0;
        if (next + 2 != words.size() || !parseNumber(words[next + 1], target)) {
            error = action + " needs a position";
            return false;
        }
        // The ends are compared through min and max, so a range whose minimum is above its maximum
        // works too. Both ends are allowed: with 0 to 100, 100 passes and 101 fails.
        if (target < std::min(minimum, maximum) || target > std::max(minimum, maximum)) {
            error = "position " + std::to_string(target) + " is outside " + std::to_string(minimum) + " to " + std::to_string(maximum);
            return false;
        }
        // A drag reports where the thumb is; letting go reports where it ended, then the end of scrolling.
        codes = {{SB_THUMBTRACK, target}};
        // "track 40" stops after the one message, as a thumb still held; "thumb 40" sends three,
        // each with 40.
        if (action == "thumb") codes.insert(codes.end(), {{SB_THUMBPOSITION, target}, {SB_ENDSCROLL, target}});
    } else {
        error = "unknown scroll action " + action;
        return false;
    }
    for (auto [code, at] : codes) {
        // The program may destroy the bar in answer to one message, and the rest are then dropped.
        if (!IsWindow(control)) break;
        SendMessage(control, SBM_USERSCROLL, static_cast<WPARAM>(code), at);
    }
    return true;
}

}  // namespace

// A step's first word selects its function here. The names must match the words that the scripts
// use.
void registerControlSteps() {
    automation::registerStep("select", selectStep);
    automation::registerStep("dblclick", dblclickStep);
    automation::registerStep("check", checkStep);
    automation::registerStep("push", pushStep);
    automation::registerStep("type", typeStep);
    automation::registerStep("scroll", scrollStep);
    automation::registerStep("drag", dragStep);
    automation::registerStep("rows", rowsStep);
}
