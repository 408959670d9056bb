// Message boxes and beeps: a Qt message box on a desktop; under a script the box takes its answer
// from the script and is written to the transcript.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <vector>

#include "automation.h"
#include "codepage.h"
#include "window_internal.h"

namespace {

const char* iconName(UINT type) {
    switch (type & 0xF0) {
    case MB_ICONHAND: return "hand";
    case MB_ICONQUESTION: return "question";
    case MB_ICONEXCLAMATION: return "exclamation";
    case MB_ICONASTERISK: return "asterisk";
    default: return "none";
    }
}

QMessageBox::Icon qtIcon(UINT type) {
    switch (type & 0xF0) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QString qtText(const char* text) { return wm::toDesktopText(text); }

// The buttons' names in the transcript and the answers each set takes; the first answer is the default.
struct ButtonSet {
    UINT buttons;
    const char* name;
    std::vector<std::string> answers;
};
const ButtonSet buttonSets[] = {
    {MB_OK, "ok", {"ok"}},
    {MB_OKCANCEL, "okcancel", {"cancel", "ok"}},
    {MB_YESNO, "yesno", {"no", "yes"}},
    {MB_YESNOCANCEL, "yesnocancel", {"no", "yes", "cancel"}},
};

const ButtonSet& buttonSetOf(UINT type) {
    for (const ButtonSet& set : buttonSets)
        if (set.buttons == (type & 0x0F)) return set;
    return buttonSets[0];
}

int scriptedAnswer(const std::string& caption, const std::string& text, UINT type) {
    const ButtonSet& set = buttonSetOf(type);
    std::string answer;
    if (automation::takeMessageBoxAnswer(answer)) {
        // "no" also answers OK and Cancel's box, as its Cancel.
        if (set.buttons == MB_OKCANCEL && answer == "no") answer = "cancel";
        if (std::find(set.answers.begin(), set.answers.end(), answer) == set.answers.end()) {
            automation::scriptProblem(answer, "not an answer for this message box; it takes its default");
            answer.clear();
        }
    }
    if (answer.empty()) answer = set.answers.front();
    automation::transcribe({"msgbox", caption, text, iconName(type), set.name, answer});
    if (answer == "yes") return IDYES;
    if (answer == "no") return IDNO;
    if (answer == "cancel") return IDCANCEL;
    return IDOK;
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::string captionText = caption ? caption : "Error";
    std::string bodyText = text ? text : "";
    wm::releaseCaptureWithin(nullptr);
    if (automation::active()) {
        automation::enterModal();
        int result = scriptedAnswer(captionText, bodyText, type);
        automation::leaveModal();
        return result;
    }
    Window* ownerWindow = wm::fromHandle(wm::topLevelOf(owner));
    QMessageBox box(qtIcon(type), qtText(captionText.c_str()), qtText(bodyText.c_str()), QMessageBox::NoButton,
                    ownerWindow ? ownerWindow->frame.get() : nullptr);
    UINT buttons = type & 0x0F;
    if (buttons == MB_YESNO) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else if (buttons == MB_YESNOCANCEL) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (buttons == MB_OKCANCEL) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    int result = QMessageBox::Ok;
    HWND focus = GetFocus();
    wm::runQtModal([&] { result = box.exec(); });
    if (focus && IsWindow(focus)) SetFocus(focus);
    switch (result) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return buttons == MB_YESNO ? IDNO : IDOK;
    }
}

BOOL MessageBeep(UINT type) {
    const char* name = "ok";
    if (type != 0xFFFFFFFFu) {
        switch (type & 0xF0) {
        case MB_ICONHAND: name = "hand"; break;
        case MB_ICONQUESTION: name = "question"; break;
        case MB_ICONEXCLAMATION: name = "exclamation"; break;
        case MB_ICONASTERISK: name = "asterisk"; break;
        default: break;
        }
    }
    automation::transcribe({"beep", name});
    if (!automation::active()) QApplication::beep();
    return TRUE;
}
