// The menu bar in process, as Qt delivers input to it: its pixels, and its pop-ups on a desktop
// (no script), opened by a press or by Alt with a mnemonic.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform.h"
#include "window_internal.h"
#include "../../qt_application.h"

namespace {

// A bar of four titles: &File, &Edit, &Tools (grayed), Wi&ndow.
const MenuItemDef barItems[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, 11, "&Open\bF2"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_CHECKED, 12, "&Checked"},
    {MF_STRING | MF_GRAYED | MF_END, 13, "&Grayed"},
    {MF_POPUP, 0, "&Edit"},
    {MF_STRING | MF_END, 20, "&Item"},
    {MF_POPUP | MF_GRAYED, 0, "&Tools"},
    {MF_STRING | MF_END, 20, "&Item"},
    {MF_POPUP | MF_END, 0, "Wi&ndow"},
    {MF_STRING | MF_END, 20, "&Item"},
};
const MenuResource menus[] = {{MAKEINTRESOURCE(1), barItems, static_cast<int>(std::size(barItems))}};

}  // namespace

const ResourceTable programResources = {menus, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

namespace {

std::vector<std::string> received;
HMENU bar;
std::function<void(HWND)> atInitMenuPopup;  // what the procedure does at WM_INITMENUPOPUP, when set

LRESULT CALLBACK RECORDWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        received.push_back("nccreate");
        return TRUE;
    case WM_CREATE:
        received.push_back("create");
        return 0;
    case WM_INITMENU:
        received.push_back(reinterpret_cast<HMENU>(wParam) == bar ? "init bar" : "init other");
        return 0;
    case WM_INITMENUPOPUP:
        received.push_back("popup " + std::to_string(LOWORD(lParam)) +
                           (reinterpret_cast<HMENU>(wParam) == GetSubMenu(bar, LOWORD(lParam)) ? "" : " (not its)"));
        if (atInitMenuPopup) atInitMenuPopup(hwnd);
        return 0;
    case WM_COMMAND:
        received.push_back("command " + std::to_string(wParam));
        return 0;
    case WM_SIZE:
        received.push_back("size " + std::to_string(LOWORD(lParam)) + " " + std::to_string(HIWORD(lParam)));
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// The font the bar is to use, "Arial" 8 points at 96 pixels an inch, and the extent of text in it.
int extent(const std::string& text) {
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(hdc, font);
    SIZE size{};
    GetTextExtentPoint(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(hdc, previous);
    DeleteDC(hdc);
    DeleteObject(font);
    return size.cx;
}

bool isQtMenuWidget(QWidget* widget) { return qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget); }

class MenuBarQt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        application = startLayerApplication("menubar_qt_test");
        WNDCLASS wc{};
        wc.lpfnWndProc = RECORDWND;
        wc.lpszClassName = "Record";
        RegisterClass(&wc);
    }

    // As a program ends: the window manager, the queue, then the application, which takes the Qt
    // pop-ups of the menus still alive with it.
    static void TearDownTestSuite() {
        wm::stopWindowManager();
        wm::stopQueue();
        delete application;
        application = nullptr;
    }

    // The window with the bar of the resources, as a program makes its main window.
    void SetUp() override {
        received.clear();
        hwnd = CreateWindow("Record", "Record", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 100, nullptr,
                            LoadMenu(nullptr, MAKEINTRESOURCE(1)), nullptr, nullptr);
        ASSERT_TRUE(hwnd);
        bar = GetMenu(hwnd);
        ASSERT_TRUE(bar);
        created = received;
        received.clear();
        SetFocus(hwnd);
        pump();
        // Whatever goes wrong, no pop-up stays open to hang the test.
        QTimer::singleShot(5000, [] {
            while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        });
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

    // The title rectangles as laid out from the font: 6 pixels each side of the text.
    static std::vector<std::pair<int, int>> expectedTitles() {
        std::vector<std::pair<int, int>> spans;
        int x = 0;
        for (const char* text : {"File", "Edit", "Tools", "Window"}) {
            int width = extent(text) + 12;
            spans.emplace_back(x, x + width);
            x += width;
        }
        return spans;
    }

    void pressBar(int x) {
        QPointF at(x, 10);
        QMouseEvent press(QEvent::MouseButtonPress, at, hwnd->menuBar->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(hwnd->menuBar, &press);
    }

    void altKey(Qt::Key key, const char* text) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::AltModifier, text);
        QCoreApplication::sendEvent(hwnd->frame.get(), &down);
    }

    // Runs then while the next pop-up is open (it gets the pop-up), after the input that opens it.
    static void whenOpen(const std::function<void(QMenu*)>& then) {
        QTimer::singleShot(50, [then] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            EXPECT_TRUE(popup) << "no pop-up is open";
            if (popup) then(popup);
        });
    }

    static void key(QWidget* to, Qt::Key key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(to, &down);
    }

    static QApplication* application;
    HWND hwnd = nullptr;
    std::vector<std::string> created;  // what the procedure received while the window was made
};

QApplication* MenuBarQt::application = nullptr;

TEST_F(MenuBarQt, the_client_area_lies_below_the_bar_and_loses_its_height_to_it) {
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.bottom, 100 - wm::menuBarPixels);
    // The size comes after the creation, once, with the bar's height taken off.
    EXPECT_EQ(created, (std::vector<std::string>{"nccreate", "create", "size 300 80"}));
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    EXPECT_EQ(origin.y, 60 + wm::menuBarPixels);
    EXPECT_EQ(hwnd->menuBar->geometry(), QRect(0, 0, 300, wm::menuBarPixels));
    EXPECT_EQ(hwnd->client->geometry(), QRect(0, wm::menuBarPixels, 300, 100 - wm::menuBarPixels));
}

TEST_F(MenuBarQt, the_bar_paints_its_titles_in_place_with_the_mnemonics_underlined_and_the_grayed_one_gray) {
    const QImage& picture = hwnd->menuBar->picture();
    ASSERT_EQ(picture.size(), QSize(300, wm::menuBarPixels));
    const QRgb face = qRgb(192, 192, 192);
    auto spans = expectedTitles();
    for (int i = 0; i < 4; ++i) {
        RECT rect = hwnd->menuBar->titleRect(i);
        EXPECT_EQ(std::make_pair(static_cast<int>(rect.left), static_cast<int>(rect.right)), spans[i]) << i;
    }
    // Ink only within the titles' texts; black in the enabled ones, none darker than gray in the grayed one.
    int darkest[4] = {255, 255, 255, 255};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            QRgb pixel = picture.pixel(x, y);
            if (pixel == face) continue;
            int title = -1;
            for (int i = 0; i < 4; ++i)
                if (x >= spans[i].first + 5 && x < spans[i].second - 5) title = i;
            ASSERT_GE(title, 0) << "ink at " << x << "," << y;
            darkest[title] = std::min(darkest[title], qGray(pixel));
        }
    EXPECT_LT(darkest[0], 64);
    EXPECT_LT(darkest[1], 64);
    EXPECT_GE(darkest[2], 100);
    EXPECT_LT(darkest[3], 64);
    // Below the baseline (none of these letters descends) only the underline is drawn: under F of
    // File and under n of Window.
    TEXTMETRIC metrics{};
    HDC hdc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    HGDIOBJ previous = SelectObject(hdc, font);
    GetTextMetrics(hdc, &metrics);
    SelectObject(hdc, previous);
    DeleteDC(hdc);
    DeleteObject(font);
    int baseline = (wm::menuBarPixels - metrics.tmHeight) / 2 + metrics.tmAscent;
    auto underlined = [&](int from, int to) {
        int first = -1, last = -1;
        for (int y = baseline; y < picture.height(); ++y)
            for (int x = from; x < to; ++x)
                if (qGray(picture.pixel(x, y)) < 64) {
                    if (first < 0 || x < first) first = x;
                    last = std::max(last, x);
                }
        return std::make_pair(first, last);
    };
    auto file = underlined(spans[0].first, spans[0].second);
    int fileText = spans[0].first + 6;
    EXPECT_GE(file.first, fileText - 1);
    EXPECT_LE(file.second, fileText + extent("F"));
    EXPECT_GE(file.second - file.first, extent("F") / 2);
    auto window = underlined(spans[3].first, spans[3].second);
    int n = spans[3].first + 6 + extent("Wi");
    EXPECT_GE(window.first, n - 1);
    EXPECT_LE(window.second, n + extent("n"));
    EXPECT_GE(window.second - window.first, extent("n") / 2);
}

TEST_F(MenuBarQt, nothing_of_qt_menus_is_built_until_a_popup_opens) {
    hwnd->frame->show();
    hwnd->menuBar->picture();
    pump();
    for (QWidget* widget : QApplication::allWidgets()) EXPECT_FALSE(isQtMenuWidget(widget));
}

TEST_F(MenuBarQt, a_press_on_a_title_opens_its_popup_under_it_highlighted_and_its_item_posts_the_command) {
    auto spans = expectedTitles();
    bool seen = false;
    whenOpen([&](QMenu* popup) {
        seen = true;
        EXPECT_EQ(popup->pos(), hwnd->menuBar->mapToGlobal(QPoint(0, wm::menuBarPixels)));
        EXPECT_EQ(hwnd->menuBar->picture().pixel(2, 2), qRgb(0, 0, 128));  // the title is highlighted
        QList<QAction*> items = popup->actions();
        ASSERT_EQ(items.size(), 4);
        EXPECT_EQ(items[0]->text(), "&Open\tF2");  // the key hint after a tab, right-aligned by Qt
        EXPECT_TRUE(items[1]->isSeparator());
        EXPECT_TRUE(items[2]->isChecked());
        EXPECT_FALSE(items[3]->isEnabled());
        // A click on the grayed item chooses nothing and leaves the pop-up open.
        QPointF grayed = popup->actionGeometry(items[3]).center();
        QMouseEvent press(QEvent::MouseButtonPress, grayed, popup->mapToGlobal(grayed), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, grayed, popup->mapToGlobal(grayed), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(popup, &press);
        QCoreApplication::sendEvent(popup, &release);
        EXPECT_TRUE(popup->isVisible());
        QPointF open = popup->actionGeometry(items[0]).center();
        QMouseEvent openPress(QEvent::MouseButtonPress, open, popup->mapToGlobal(open), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
        QMouseEvent openRelease(QEvent::MouseButtonRelease, open, popup->mapToGlobal(open), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(popup, &openPress);
        QCoreApplication::sendEvent(popup, &openRelease);
        EXPECT_FALSE(popup->isVisible());
    });
    received.clear();
    pressBar(spans[0].first + 1);
    pump();
    pump();
    EXPECT_TRUE(seen);
    EXPECT_EQ(received, (std::vector<std::string>{"init bar", "popup 0", "command 11"}));
    EXPECT_EQ(hwnd->menuBar->picture().pixel(2, 2), qRgb(192, 192, 192));
}

TEST_F(MenuBarQt, alt_with_a_mnemonic_opens_its_popup_and_left_right_and_the_pointer_go_over_to_others) {
    auto spans = expectedTitles();
    std::vector<std::string> active;
    auto pressTitle = [&](QMenu* popup, int title, QEvent::Type type) {
        QPoint at = hwnd->menuBar->mapToGlobal(QPoint(spans[title].first + 2, 10));
        bool press = type == QEvent::MouseButtonPress;
        QMouseEvent event(type, popup->mapFromGlobal(at), at, press ? Qt::LeftButton : Qt::NoButton,
                          press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(popup, &event);
    };
    whenOpen([&](QMenu* window) {
        // Opened from the keyboard, with its first item selected.
        active.push_back(window->activeAction() ? window->activeAction()->text().toStdString() : "none");
        whenOpen([&](QMenu* file) {
            whenOpen([&](QMenu* edit) {
                whenOpen([&](QMenu* fileAgain) {
                    pressTitle(fileAgain, 0, QEvent::MouseButtonPress);  // a press on the open title closes it
                });
                key(edit, Qt::Key_Left);
            });
            pressTitle(file, 1, QEvent::MouseMove);  // the pointer onto Edit
        });
        key(window, Qt::Key_Right);  // from Window round the end to File
    });
    received.clear();
    altKey(Qt::Key_N, "n");
    pump();
    pump();
    EXPECT_EQ(active, (std::vector<std::string>{"&Item"}));
    EXPECT_EQ(received, (std::vector<std::string>{"init bar", "popup 3", "popup 0", "popup 1", "popup 0"}));
    EXPECT_FALSE(QApplication::activePopupWidget());
}

TEST_F(MenuBarQt, a_popup_has_the_face_size_and_navy_highlight_of_the_bar) {
    bool seen = false;
    whenOpen([&](QMenu* popup) {
        seen = true;
        QFont face = popup->font();
        EXPECT_EQ(face.family(), "Arial");
        EXPECT_EQ(face.pixelSize(), 11);
        // The first item under the pointer is drawn highlighted, as the bar's open title is.
        QList<QAction*> items = popup->actions();
        ASSERT_FALSE(items.isEmpty());
        popup->setActiveAction(items[0]);
        QRect item = popup->actionGeometry(items[0]);
        QImage shown = popup->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown.pixel(item.left() + 3, item.center().y()), qRgb(0, 0, 128));
        EXPECT_EQ(hwnd->menuBar->picture().pixel(2, 2), qRgb(0, 0, 128));
        popup->close();
    });
    pressBar(expectedTitles()[0].first + 1);
    pump();
    pump();
    EXPECT_TRUE(seen);
}

TEST_F(MenuBarQt, the_grayed_title_does_not_open_and_right_steps_over_it) {
    auto spans = expectedTitles();
    received.clear();
    pressBar(spans[2].first + 2);
    pump();
    altKey(Qt::Key_T, "t");
    pump();
    EXPECT_TRUE(received.empty());
    whenOpen([&](QMenu* edit) {
        whenOpen([&](QMenu* window) { key(window, Qt::Key_Escape); });
        key(edit, Qt::Key_Right);
    });
    pressBar(spans[1].first + 2);
    pump();
    EXPECT_EQ(received, (std::vector<std::string>{"init bar", "popup 1", "popup 3"}));
}

// The program may destroy the window or its menu in any message that comes while a pop-up is
// open (a timer, a posted message): the pop-up closes, nothing of the bar is used after it has gone,
// and a bar that stays shows no title as open.
TEST_F(MenuBarQt, the_window_its_menu_or_the_bar_may_go_while_a_popup_is_open) {
    auto spans = expectedTitles();
    struct Case {
        const char* what;
        std::function<void(HWND)> change;
        bool atInit;  // in the procedure's WM_INITMENUPOPUP, before the pop-up shows
    } cases[] = {
        {"DestroyWindow", [](HWND w) { DestroyWindow(w); }, false},
        {"DestroyMenu", [](HWND w) { DestroyMenu(GetMenu(w)); }, false},
        {"DestroyMenu of the open pop-up", [](HWND w) { DestroyMenu(GetSubMenu(GetMenu(w), 0)); }, false},
        {"DestroyMenu at WM_INITMENUPOPUP", [](HWND w) { DestroyMenu(GetMenu(w)); }, true},
        {"DestroyWindow at WM_INITMENUPOPUP", [](HWND w) { DestroyWindow(w); }, true},
    };
    for (const Case& c : cases) {
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        bool seen = false;
        if (c.atInit) {
            atInitMenuPopup = [&c](HWND w) {
                const Case& once = c;
                atInitMenuPopup = nullptr;
                once.change(w);
            };
        } else {
            whenOpen([&](QMenu* popup) {
                seen = true;
                QPointer<QMenu> guard = popup;
                c.change(hwnd);
                EXPECT_TRUE(!guard || !guard->isVisible()) << c.what << ": the pop-up stays open";
            });
        }
        pressBar(spans[0].first + 1);
        pump();
        pump();
        EXPECT_TRUE(seen || c.atInit) << c.what;
        EXPECT_FALSE(QApplication::activePopupWidget()) << c.what;
        atInitMenuPopup = nullptr;
        if (Window* w = wm::fromHandle(hwnd); w && w->menuBar) {
            QImage picture = w->menuBar->picture();
            EXPECT_EQ(picture.pixel(2, 2), qRgb(192, 192, 192)) << c.what << ": a title is still shown open";
        }
    }
}

// The same for a pop-up of TrackPopupMenu: the menu or its owner may go while it is open.
TEST_F(MenuBarQt, a_tracked_popup_menu_or_its_owner_may_go_while_it_is_open) {
    for (bool destroyWindow : {false, true}) {
        if (destroyWindow) {
            TearDown();
            SetUp();
        }
        HMENU context = CreatePopupMenu();
        AppendMenu(context, MF_STRING, 40, "&Context");
        bool seen = false;
        whenOpen([&](QMenu* popup) {
            seen = true;
            QPointer<QMenu> guard = popup;
            if (destroyWindow) DestroyWindow(hwnd);
            else DestroyMenu(context);
            EXPECT_TRUE(!guard || !guard->isVisible()) << "the pop-up stays open";
        });
        EXPECT_TRUE(TrackPopupMenu(context, 0, 100, 100, 0, hwnd, nullptr));
        EXPECT_TRUE(seen);
        EXPECT_FALSE(QApplication::activePopupWidget());
        // The menu lives on after its owner, and a destroyed one answers no more.
        EXPECT_EQ(CheckMenuItem(context, 40, MF_BYCOMMAND | MF_UNCHECKED), destroyWindow ? 0u : static_cast<DWORD>(-1));
        if (destroyWindow) DestroyMenu(context);
    }
}

}  // namespace
