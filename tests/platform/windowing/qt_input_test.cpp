// Input as Qt delivers it (mouse and key events on a window's widgets) becomes the layer's messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "codepage.h"
#include "services.h"
#include "platform.h"
#include "window_internal.h"
#include "../qt_application.h"

// Turns synthetic Qt mouse, key and close events into layer messages and checks what a window
// procedure was given. Events go to a window's client or frame widget, pump() lets Qt and then the
// message queue run dry, and RECORDWND appends a text line for each message it knows to one shared
// vector, which the tests compare whole. Tests clear that vector after their preparations, so the
// comparison covers just the action under test. Further tests answer message boxes from timers,
// because the call blocks, and follow 8-bit text through key events, titles and the clipboard in
// both directions.
const ResourceTable programResources = {};

namespace {

// Shared by all windows of the class "Record", parent and child alike; a line does not say which
// window got the message.
std::vector<std::string> received;

// Returning 0 for WM_CLOSE without calling DefWindowProc keeps the window alive, which the close
// button test relies on. Messages without a case, WM_SYSCOMMAND among them, get the default
// handling.
LRESULT CALLBACK RECORDWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        // The last number is the set of button and modifier flags: the left button (1) with Shift
        // (4) gives 5, as in "down 12 34 5".
        received.push_back(std::string(message == WM_LBUTTONDOWN ? "down " : "up ") +
                           std::to_string(GET_X_LPARAM(lParam)) + " " + std::to_string(GET_Y_LPARAM(lParam)) + " " +
                           std::to_string(wParam));
        return 0;
    case WM_KEYDOWN:
        received.push_back("key " + std::to_string(wParam));
        return 0;
    case WM_CHAR:
        received.push_back("char " + std::to_string(wParam));
        return 0;
    case WM_CLOSE:
        received.push_back("close");
        return 0;
    case WM_COMMAND:
        received.push_back("command " + std::to_string(wParam));
        return 0;
    case WM_USER:
        received.push_back("posted");
        return 0;
    case WM_CAPTURECHANGED:
        received.push_back("capture lost");
        return 0;
    case WM_TIMER:
        received.push_back("timer");
        // A timer repeats until it is killed; stopping it at its first tick leaves exactly one
        // "timer" line however long the test's modal loop runs.
        KillTimer(hwnd, wParam);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

class QtInput : public ::testing::Test {
protected:
    // Runs once, before the first test of this fixture. The application has to exist before any
    // widget does, and "Record" has to be registered before SetUp creates a window of it.
    static void SetUpTestSuite() {
        application = startLayerApplication("qt_input_test");
        registerControlClasses();
        WNDCLASS wc{};
        wc.lpfnWndProc = RECORDWND;
        wc.lpszClassName = "Record";
        RegisterClass(&wc);
    }

    // Gives each test a visible window of its own. The first clear drops what the previous test's
    // window left behind, the second what creating and showing this one recorded. A failed
    // assertion here keeps the test body from running.
    void SetUp() override {
        received.clear();
        hwnd = CreateWindow("Record", "Record", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                            nullptr, nullptr);
        ASSERT_TRUE(hwnd);
        pump();
        received.clear();
    }

    void TearDown() override { DestroyWindow(hwnd); }

    // Qt's events go first, since handling them can put messages in the queue that the loop then
    // takes. TranslateMessage adds the character message behind a key message, so the same loop
    // also delivers it: "key 65", then "char 97".
    static void pump() {
        MSG msg;
        QCoreApplication::processEvents();
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    // The window keeps ownership of both widgets; the pointers are not to be used after
    // DestroyWindow.
    QWidget* client() { return hwnd->client.get(); }
    QWidget* frame() { return hwnd->frame.get(); }

    static QApplication* application;
    HWND hwnd = nullptr;
};

QApplication* QtInput::application = nullptr;

TEST_F(QtInput, mouse_events_on_the_client_widget_arrive_at_client_coordinates) {
    QPointF at(12, 34);
    QMouseEvent press(QEvent::MouseButtonPress, at, client()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::ShiftModifier);
    // At a release the button is already up, so Qt's set of held buttons is empty and the recorded
    // flags are 0.
    QMouseEvent release(QEvent::MouseButtonRelease, at, client()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(client(), &press);
    QCoreApplication::sendEvent(client(), &release);
    pump();
    EXPECT_EQ(received, (std::vector<std::string>{"down 12 34 5", "up 12 34 0"}));
}

TEST_F(QtInput, keys_reach_the_focus_window_with_their_characters_tab_included) {
    SetFocus(hwnd);
    received.clear();
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    // The events go to the frame, not to the client widget; the layer picks the window with the
    // focus. F2 carries no text and so yields a key line alone, while Tab yields both 9s instead
    // of moving the focus.
    QCoreApplication::sendEvent(frame(), &f2);
    QCoreApplication::sendEvent(frame(), &a);
    QCoreApplication::sendEvent(frame(), &tab);
    pump();
    EXPECT_EQ(received, (std::vector<std::string>{"key 113", "key 65", "char 97", "key 9", "char 9"}));
}

TEST_F(QtInput, the_window_close_button_asks_the_procedure_through_its_system_command) {
    QCloseEvent close;
    QCoreApplication::sendEvent(frame(), &close);
    pump();
    // The event is refused because the decision belongs to the window procedure; accepting it
    // would let Qt close the widget under a window that still exists.
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(received, (std::vector<std::string>{"close"}));
    EXPECT_TRUE(IsWindow(hwnd));
}

// The box that the layer draws: a dialog of its own owned by the window, with the icon, the text and the
// buttons asked for; a push of one of them is the answer.
HWND shownMessageBox() {
    // The caption alone decides, so the message boxes in these tests are all titled "Record". With
    // no active window the caption stays empty and the result is null.
    HWND box = GetActiveWindow();
    char caption[64] = {};
    if (box) GetWindowText(box, caption, sizeof caption);
    return std::string(caption) == "Record" ? box : nullptr;
}

TEST_F(QtInput, a_real_message_box_keeps_posted_messages_and_timers_going_and_gives_the_button) {
    // Both are set going before the box opens, and nothing is pumped after it closes, so only the
    // box's own modal loop can deliver them. The 20 ms timer is due well before the answer at 300
    // ms.
    PostMessage(hwnd, WM_USER, 0, 0);
    SetTimer(hwnd, 1, 20, nullptr);
    std::vector<std::string> buttons;
    HWND owner = nullptr;
    QTimer::singleShot(300, [&] {
        HWND box = shownMessageBox();
        if (!box) return;
        owner = GetWindow(box, GW_OWNER);
        for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
            char text[16] = {};
            // An id the box has no button for leaves the text empty and is skipped, so the list
            // holds just the buttons present, in the order of the ids above.
            if (HWND button = GetDlgItem(box, id)) GetWindowText(button, text, sizeof text);
            if (*text) buttons.push_back(text);
        }
        // Posted, not sent, so the box handles it from its loop after this callback has returned.
        // It goes to the box, hence no "command" line in the record.
        PostMessage(box, WM_COMMAND, IDYES, 0);
    });
    int answer = MessageBox(hwnd, "Go on?", "Record", MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(answer, IDYES);
    EXPECT_EQ(owner, hwnd);
    EXPECT_EQ(buttons, (std::vector<std::string>{"&Yes", "&No"}));
    EXPECT_EQ(received, (std::vector<std::string>{"posted", "timer"}));
}

// Esc and the close button answer Cancel where the box has it, No on a Yes and No box, OK on an OK box.
TEST_F(QtInput, a_message_box_closed_without_a_choice_answers_as_its_buttons_allow) {
    struct Case {
        UINT type;
        int answer;
    } cases[] = {{MB_OK, IDOK}, {MB_YESNO, IDNO}, {MB_YESNOCANCEL, IDCANCEL}, {MB_OKCANCEL, IDCANCEL}};
    // The same cancel command is posted to each box, also to those without a Cancel button; the
    // box has to translate it, for example to IDNO for MB_YESNO. The timer is started first
    // because MessageBox does not return until answered.
    for (const Case& c : cases) {
        QTimer::singleShot(100, [] {
            if (HWND box = shownMessageBox()) PostMessage(box, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(MessageBox(hwnd, "Leave?", "Record", c.type | MB_ICONEXCLAMATION), c.answer) << c.type;
    }
}

// A press that holds the capture would never see its release: the holder is told when its window is hidden
// or minimised, by the program or by the desktop, or when a modal loop starts.
TEST_F(QtInput, a_capture_goes_when_its_window_is_hidden_or_minimised_or_a_modal_loop_starts) {
    // Each action gets the top-level window and its child, which holds the capture; the lambdas
    // capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* what;
        void (*action)(HWND top, HWND child);
    } cases[] = {
        {"the child hidden", [](HWND, HWND child) { ShowWindow(child, SW_HIDE); }},
        {"the top-level window minimised", [](HWND top, HWND) { ShowWindow(top, SW_MINIMIZE); }},
        {"minimised by the desktop", [](HWND top, HWND) { top->frame->setWindowState(Qt::WindowMinimized); }},
        {"a message box",
         [](HWND top, HWND) {
             QTimer::singleShot(100, [] {
                 if (HWND box = shownMessageBox()) PostMessage(box, WM_COMMAND, IDOK, 0);
             });
             MessageBox(top, "Stop?", "Record", MB_OK);
         }},
    };
    for (const Case& c : cases) {
        HWND top = CreateWindow("Record", "Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
        HWND child = CreateWindow("Record", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, nullptr, nullptr, nullptr);
        pump();
        // Taken after the pump, so the messages of creating and showing are done, and cleared
        // afterwards, so the one expected line is the loss that the action causes. A second notice
        // would fail the comparison too.
        SetCapture(child);
        received.clear();
        c.action(top, child);
        pump();
        EXPECT_EQ(GetCapture(), nullptr) << c.what;
        EXPECT_EQ(received, (std::vector<std::string>{"capture lost"})) << c.what;
        // Destroys the child with it, so the next case starts without windows of this one.
        DestroyWindow(top);
        pump();
    }
    // Hiding another window leaves the capture alone.
    HWND other = CreateWindow("Record", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                              nullptr, nullptr);
    SetCapture(hwnd);
    ShowWindow(other, SW_HIDE);
    EXPECT_EQ(GetCapture(), hwnd);
    ReleaseCapture();
    DestroyWindow(other);
}

// The programs' 8-bit text is Windows-1252 on its way to and from the desktop: typed, pasted, copied and
// in window titles.
TEST(CodePage, every_code_maps_to_its_character_and_back_and_characters_without_a_code_have_none) {
    // The round trip covers all 256 codes, also those Windows-1252 leaves undefined: 0x81 stands
    // for U+0081. U+0080 has no code, because 0x80 is the euro sign.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(wm::codeOfCharacter(wm::characterOfCode(static_cast<unsigned char>(code))), code) << code;
    struct Case {
        char32_t character;
        int code;
    } cases[] = {{U'A', 0x41}, {U'\u20AC', 0x80}, {U'\u0178', 0x9F}, {U'\u00FC', 0xFC}, {U'\u00A0', 0xA0},
                 {U'\u0081', 0x81}, {U'\u0080', -1}, {U'\u4E2D', -1}, {U'\U0001F3B9', -1}};
    for (const Case& c : cases) EXPECT_EQ(wm::codeOfCharacter(c.character), c.code) << static_cast<unsigned>(c.character);
    // A character without a code becomes a question mark here. The literal is split before the "e"
    // because a hex escape takes every hex digit that follows, and \xDFe would be one number.
    EXPECT_EQ(wm::fromDesktopText(QString::fromUtf8("Grüße € 中")), "Gr\xFC\xDF" "e \x80 ?");
    EXPECT_EQ(wm::toDesktopText("Gr\xFC\xDF" "e \x80"), QString::fromUtf8("Grüße €"));
}

TEST_F(QtInput, typed_characters_arrive_in_the_code_page_and_titles_show_it) {
    SetFocus(hwnd);
    received.clear();
    // The character comes from the event's text, not its key: the euro sign arrives as 0x80, which
    // is 128, and ü as 0xFC, which is 252.
    QKeyEvent euro(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("€"));
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Udiaeresis, Qt::NoModifier, QString::fromUtf8("ü"));
    QKeyEvent foreign(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("中"));
    for (QKeyEvent* key : {&euro, &umlaut, &foreign}) QCoreApplication::sendEvent(frame(), key);
    pump();
    // The layer knows neither key's virtual key; the character without a code is not typed.
    EXPECT_EQ(received, (std::vector<std::string>{"key 0", "char 128", "key 0", "char 252"}));
    SetWindowText(hwnd, "Gr\xFC\xDF" "e \x80");
    EXPECT_EQ(frame()->windowTitle(), QString::fromUtf8("Grüße €"));
}

TEST_F(QtInput, an_edit_field_pastes_the_desktops_clipboard_line_and_copied_text_reaches_the_desktop) {
    HWND field = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 150, 20, hwnd, nullptr, nullptr,
                              nullptr);
    ASSERT_TRUE(field);
    // The limit counts characters of the field: "far longer than twelve" is cut to "far longer t",
    // 12 with its spaces.
    SendMessage(field, EM_LIMITTEXT, 12, 0);
    struct Case {
        const char* clipboard;  // UTF-8
        const char* field;      // the field's text afterwards, 8-bit
    } cases[] = {
        {"Grüße €\nsecond line", "Gr\xFC\xDF" "e \x80"},
        {"tab\there", "tabhere"},
        {"far longer than twelve", "far longer t"},
    };
    // The field's text after Ctrl+V into it, emptied.
    auto pasted = [&] {
        // Emptied first, so the whole limit is free for the paste and nothing of the previous case
        // remains.
        SetWindowText(field, "");
        SetFocus(field);
        QKeyEvent control(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QKeyEvent v(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "\x16");
        QKeyEvent vUp(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, "\x16");
        QKeyEvent controlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        // The releases follow in reverse order, so neither V nor Control counts as held in the
        // next round.
        for (QKeyEvent* key : {&control, &v, &vUp, &controlUp}) QCoreApplication::sendEvent(frame(), key);
        pump();
        char text[64] = {};
        GetWindowText(field, text, sizeof text);
        return std::string(text);
    };
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        EXPECT_EQ(pasted(), c.field) << c.clipboard;
    }
    // Each block replaces the one before, which the layer frees; a block without its zero ends at its end.
    // Other programs get the text as UTF-8 bytes, made when they ask; the field pastes the program's own
    // text from its block, up to the line's end.
    struct Copy {
        // The size includes the closing zero where there is one: "first\n" is 6 bytes and a zero,
        // 7. "no zero" is given 7 for its 7 letters, so its block has no end mark.
        const char* bytes;  // 8-bit
        DWORD size;
        const char* desktop;  // UTF-8
        const char* pasted;   // 8-bit
    } copies[] = {
        {"first\n", 7, "first\n", "first"},
        {"\x80 \xFC", 4, "€ ü", "\x80 \xFC"},
        {"no zero", 7, "no zero", "no zero"},
        {"\x81\x9F\xFF", 4, "\xC2\x81Ÿÿ", "\x81\x9F\xFF"},
    };
    for (const Copy& c : copies) {
        ASSERT_TRUE(OpenClipboard(hwnd));
        // True in the first round only. Later rounds set their data without emptying, which shows
        // that SetClipboardData by itself replaces the block before.
        if (c.bytes == copies[0].bytes) EmptyClipboard();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, c.size);
        // A moveable block has an address only while locked; it is unlocked again before it is
        // handed over.
        memcpy(GlobalLock(block), c.bytes, c.size);
        GlobalUnlock(block);
        // On success the clipboard owns the block, so the test must not free it.
        EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
        CloseClipboard();
        const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(offered);
        EXPECT_EQ(offered->formats(), QStringList{"text/plain"}) << c.desktop;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(c.desktop)) << c.desktop;
        // The raw bytes are compared as well: "€ ü" is 3 bytes in the code page but 6 in UTF-8,
        // and the block's closing zero is not part of them.
        EXPECT_EQ(offered->data("text/plain"), QByteArray(c.desktop)) << c.desktop;
        EXPECT_EQ(pasted(), c.pasted) << c.desktop;
    }
    // An emptied clipboard offers other programs nothing.
    ASSERT_TRUE(OpenClipboard(hwnd));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->formats().isEmpty());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    DestroyWindow(field);
}

}  // namespace
