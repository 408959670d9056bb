// Message boxes and beeps: on a desktop a box drawn as the layer's dialogs are; under a script the box
// takes its answer from the script and is written to the transcript.
#include <QApplication>

#include <algorithm>
#include <string>
#include <vector>

#include "automation.h"
#include "codepage.h"
#include "window_internal.h"
#include "controls/controls.h"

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


// The box as the layer draws its dialogs: the platform's face, the icon drawn here, the text, and the
// buttons in a row under them, the first one the default. It keeps its size, offers the close button
// alone and is modal to its owner (or to the program's main window when it has none).
constexpr int iconSide = 32;
constexpr int textId = 0xFFFF;
const char* const iconClassName = "ZantraMessageIcon";

struct Drawing {
    COLORREF fill, ink;
};

void drawIconShape(HDC dc, UINT icon) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    auto brush = [&](COLORREF colour) { return CreateSolidBrush(colour); };
    HBRUSH face = nullptr;
    const char* sign = "";
    COLORREF signColour = RGB(255, 255, 255);
    switch (icon) {
    case MB_ICONHAND:  // a red disc with a white cross
        face = brush(RGB(255, 0, 0));
        SelectObject(dc, face);
        Ellipse(dc, 1, 1, 31, 31);
        break;
    case MB_ICONEXCLAMATION: {  // a yellow triangle with a black exclamation mark
        face = brush(RGB(255, 255, 0));
        SelectObject(dc, face);
        POINT corners[3] = {{16, 1}, {31, 30}, {1, 30}};
        Polygon(dc, corners, 3);
        sign = "!";
        signColour = RGB(0, 0, 0);
        break;
    }
    case MB_ICONQUESTION:  // a white speech balloon with a blue question mark
    case MB_ICONASTERISK:  // a white speech balloon with a blue letter i
    default: {
        face = brush(RGB(255, 255, 255));
        SelectObject(dc, face);
        Ellipse(dc, 1, 1, 31, 27);
        POINT tail[3] = {{8, 22}, {6, 31}, {15, 25}};
        Polygon(dc, tail, 3);
        sign = icon == MB_ICONQUESTION ? "?" : "i";
        signColour = RGB(0, 0, 255);
        break;
    }
    }
    if (icon == MB_ICONHAND) {
        HPEN white = CreatePen(PS_SOLID, 3, RGB(255, 255, 255));
        HGDIOBJ previous = SelectObject(dc, white);
        MoveTo(dc, 10, 10);
        LineTo(dc, 22, 22);
        MoveTo(dc, 22, 10);
        LineTo(dc, 10, 22);
        SelectObject(dc, previous);
        DeleteObject(white);
    } else {
        HFONT font = CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ previous = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, signColour);
        RECT area{0, icon == MB_ICONEXCLAMATION ? 7 : 3, iconSide, icon == MB_ICONEXCLAMATION ? 30 : 26};
        DrawText(dc, sign, 1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, previous);
        DeleteObject(font);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    if (face) DeleteObject(face);
}

LRESULT CALLBACK MESSAGEICONWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH faceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &client, faceBrush);
    DeleteObject(faceBrush);
    drawIconShape(dc, static_cast<UINT>(GetWindowLong(hwnd, GWL_ID)));
    EndPaint(hwnd, &paint);
    return 0;
}

UINT boxButtons;  // of the box that runs; one runs at a time

BOOL CALLBACK MESSAGEBOXDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        boxButtons = static_cast<UINT>(lParam);
        // Centred on the owner, or on the screen, and kept on it.
        RECT box, around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        GetWindowRect(dialog, &box);
        if (HWND owner = GetWindow(dialog, GW_OWNER); owner && IsWindowVisible(owner) && !IsIconic(owner))
            GetWindowRect(owner, &around);
        int width = box.right - box.left, height = box.bottom - box.top;
        int x = around.left + (around.right - around.left - width) / 2;
        int y = around.top + (around.bottom - around.top - height) / 2;
        x = std::max(0, std::min(x, static_cast<int>(GetSystemMetrics(SM_CXSCREEN)) - width));
        y = std::max(0, std::min(y, static_cast<int>(GetSystemMetrics(SM_CYSCREEN)) - height));
        SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }
    case WM_COMMAND: {
        UINT buttons = boxButtons;
        int id = LOWORD(wParam);
        // Esc and the close button: Cancel where there is one, else the box's "no" answer.
        if (id == IDCANCEL && buttons == MB_YESNO) id = IDNO;
        if (id == IDCANCEL && buttons == MB_OK) id = IDOK;
        if (id == IDOK || id == IDCANCEL || id == IDYES || id == IDNO) EndDialog(dialog, id);
        return TRUE;
    }
    }
    return FALSE;
}

int drawnMessageBox(HWND owner, const std::string& caption, const std::string& text, UINT type) {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = MESSAGEICONWND;
        wc.lpszClassName = iconClassName;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        return RegisterClass(&wc) != 0;
    }();
    UINT icon = type & 0xF0;
    UINT buttons = type & 0x0F;
    if (icon != MB_ICONHAND && icon != MB_ICONQUESTION && icon != MB_ICONEXCLAMATION && icon != MB_ICONASTERISK) icon = 0;
    if (!registered) icon = 0;

    // The text's lines as the dialog font measures them (1.5 pixels a dialog unit each way).
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ previous = SelectObject(screen, font);
    RECT measured{0, 0, 420, 0};
    DrawText(screen, text.c_str(), static_cast<int>(text.size()), &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(screen, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    auto units = [](LONG pixels) { return static_cast<int>((pixels * 2 + 2) / 3); };
    int textWidth = std::max(units(measured.right) + 4, 40), textHeight = std::max(units(measured.bottom), 8);

    struct Button {
        int id;
        const char* text;
    };
    std::vector<Button> row;
    if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) row = {{IDYES, "&Yes"}, {IDNO, "&No"}};
    else row = {{IDOK, "OK"}};
    if (buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL) row.push_back({IDCANCEL, "Cancel"});

    const int margin = 7, iconUnits = icon ? 22 : 0, gap = 6, buttonWidth = 40, buttonHeight = 14;
    int contentHeight = std::max(textHeight, icon ? 22 : 0);
    int rowWidth = static_cast<int>(row.size()) * buttonWidth + (static_cast<int>(row.size()) - 1) * gap;
    int width = std::max(margin + iconUnits + (icon ? 8 : 0) + textWidth + margin, rowWidth + 2 * margin);
    int height = margin + contentHeight + 9 + buttonHeight + margin;

    std::vector<DialogItemDef> items;
    if (icon)
        items.push_back({iconClassName, "", static_cast<int>(icon), margin, margin, iconUnits, iconUnits, WS_VISIBLE});
    int textTop = margin + (contentHeight - textHeight) / 2;
    items.push_back({"STATIC", text.c_str(), textId, margin + iconUnits + (icon ? 8 : 0), textTop, textWidth, textHeight,
                     SS_LEFT | SS_NOPREFIX});
    int left = (width - rowWidth) / 2;
    for (size_t i = 0; i < row.size(); ++i)
        items.push_back({"BUTTON", row[i].text, row[i].id, left + static_cast<int>(i) * (buttonWidth + gap),
                         height - margin - buttonHeight, buttonWidth, buttonHeight,
                         static_cast<DWORD>((i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP)});
    DialogResource box{nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, width, height,
                       caption.c_str(), "Arial", 8, items.data(), static_cast<int>(items.size())};
    HWND top = owner ? wm::topLevelOf(owner) : nullptr;
    if (!top) top = GetActiveWindow();
    if (!top) top = wm::mainWindow();
    UINT outer = boxButtons;  // a box asked for while another one waits
    int result = controls::runModalDialog(nullptr, box, top, MESSAGEBOXDLG, static_cast<LPARAM>(buttons));
    boxButtons = outer;
    if (result == IDYES || result == IDNO || result == IDCANCEL || result == IDOK) return result;
    return buttons == MB_YESNO ? IDNO : buttons == MB_OK ? IDOK : IDCANCEL;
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
    HWND focus = GetFocus();
    int result = drawnMessageBox(owner, captionText, bodyText, type);
    if (focus && IsWindow(focus)) SetFocus(focus);
    // With a transcript, the box and the user's answer, as under a script.
    const char* answer = result == IDYES ? "yes" : result == IDNO ? "no" : result == IDCANCEL ? "cancel" : "ok";
    automation::transcribe({"msgbox", captionText, bodyText, iconName(type), buttonSetOf(type).name, answer});
    return result;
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
