// Input as Qt delivers it (mouse and key events on a window's widgets) becomes the layer's messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform.h"
#include "window_internal.h"
#include "../qt_application.h"

const ResourceTable programResources = {};

namespace {

std::vector<std::string> received;

LRESULT CALLBACK RECORDWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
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
        KillTimer(hwnd, wParam);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

class QtInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        application = startLayerApplication("qt_input_test");
        WNDCLASS wc{};
        wc.lpfnWndProc = RECORDWND;
        wc.lpszClassName = "Record";
        RegisterClass(&wc);
    }

    void SetUp() override {
        received.clear();
        hwnd = CreateWindow("Record", "Record", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                            nullptr, nullptr);
        ASSERT_TRUE(hwnd);
        pump();
        received.clear();
    }

    void TearDown() override { DestroyWindow(hwnd); }

    static void pump() {
        MSG msg;
        QCoreApplication::processEvents();
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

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
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(received, (std::vector<std::string>{"close"}));
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(QtInput, a_real_message_box_keeps_posted_messages_and_timers_going_and_gives_the_button) {
    PostMessage(hwnd, WM_USER, 0, 0);
    SetTimer(hwnd, 1, 20, nullptr);
    QTimer::singleShot(300, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    int answer = MessageBox(hwnd, "Go on?", "Record", MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(answer, IDYES);
    EXPECT_EQ(received, (std::vector<std::string>{"posted", "timer"}));
}

// A press that holds the capture would never see its release: the holder is told when its window is hidden
// or minimised, by the program or by the desktop, or when a modal loop starts.
TEST_F(QtInput, a_capture_goes_when_its_window_is_hidden_or_minimised_or_a_modal_loop_starts) {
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
                 if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                     box->button(QMessageBox::Ok)->click();
             });
             MessageBox(top, "Stop?", "Record", MB_OK);
         }},
    };
    for (const Case& c : cases) {
        HWND top = CreateWindow("Record", "Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
        HWND child = CreateWindow("Record", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, nullptr, nullptr, nullptr);
        pump();
        SetCapture(child);
        received.clear();
        c.action(top, child);
        pump();
        EXPECT_EQ(GetCapture(), nullptr) << c.what;
        EXPECT_EQ(received, (std::vector<std::string>{"capture lost"})) << c.what;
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

}  // namespace
