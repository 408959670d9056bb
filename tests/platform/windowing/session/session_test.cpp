// The end of the session: the session manager's question is wired at start, and WM_QUERYENDSESSION goes
// to the top-level windows oldest first until one refuses.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e.h"
#include "platform.h"
#include "window_internal.h"
#include "../../qt_application.h"

const ResourceTable programResources = {};

namespace automation {
bool endSessionStep(HWND defaultWindow, const std::vector<std::string>& words, std::string& error);
}

namespace {

// What each window answers, by its title; a window titled "destroyer" destroys the window after it.
std::vector<std::string> asked;
std::vector<HWND> created;

LRESULT CALLBACK ANSWERWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_QUERYENDSESSION) return DefWindowProc(hwnd, message, wParam, lParam);
    char title[32];
    GetWindowText(hwnd, title, sizeof title);
    asked.push_back(title);
    if (std::string(title) == "destroyer")
        for (size_t i = 0; i + 1 < created.size(); ++i)
            if (created[i] == hwnd) DestroyWindow(created[i + 1]);
    return std::string(title) != "refuses";
}

class Session : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sandbox = new e2e::Sandbox;
        transcript = sandbox->path("transcript.txt");
        setenv("ZANTRA_TRANSCRIPT", transcript.c_str(), 1);
        application = startLayerApplication("session_test");
        WNDCLASS wc{};
        wc.lpfnWndProc = ANSWERWND;
        wc.lpszClassName = "Answer";
        RegisterClass(&wc);
    }
    static void TearDownTestSuite() { delete sandbox; }

    void SetUp() override { e2e::writeFile(transcript, ""); }
    void TearDown() override {
        for (HWND hwnd : created)
            if (IsWindow(hwnd)) DestroyWindow(hwnd);
        created.clear();
        asked.clear();
    }

    static e2e::Sandbox* sandbox;
    static std::string transcript;
    static QApplication* application;
};

e2e::Sandbox* Session::sandbox = nullptr;
std::string Session::transcript;
QApplication* Session::application = nullptr;

TEST_F(Session, the_session_managers_question_is_connected_when_the_application_is_made) {
    // A connection made from the signal to anything is one the layer made: the test made none.
    EXPECT_TRUE(QObject::disconnect(application, &QGuiApplication::commitDataRequest, nullptr, nullptr));
}

TEST_F(Session, every_window_is_asked_oldest_first_until_one_refuses) {
    struct Case {
        std::vector<std::string> windows;
        std::vector<std::string> asked;
        const char* outcome;
    } cases[] = {
        {{"first", "second", "third"}, {"first", "second", "third"}, "ok"},
        {{"first", "refuses", "third"}, {"first", "refuses"}, "cancel"},
        {{"refuses", "second"}, {"refuses"}, "cancel"},
        // A window that an earlier answer destroyed is not asked and does not count as a refusal.
        {{"destroyer", "second", "third"}, {"destroyer", "third"}, "ok"},
    };
    for (const Case& c : cases) {
        for (const std::string& title : c.windows)
            created.push_back(CreateWindow("Answer", title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100, 50, nullptr,
                                           nullptr, nullptr, nullptr));
        e2e::writeFile(transcript, "");
        std::string error;
        EXPECT_TRUE(automation::endSessionStep(nullptr, {"endsession"}, error)) << error;
        EXPECT_EQ(asked, c.asked) << c.windows[0];
        EXPECT_EQ(e2e::readFile(transcript), std::string("endsession\t") + c.outcome + "\n") << c.windows[0];
        TearDown();
    }
}

TEST_F(Session, the_step_takes_no_words) {
    std::string error;
    EXPECT_FALSE(automation::endSessionStep(nullptr, {"endsession", "now"}, error));
    EXPECT_EQ(error, "expected: endsession");
    EXPECT_EQ(e2e::readFile(transcript), "");
}

}  // namespace
