// What Qt shows of a window is its backing image, also where child windows cut its exposed region into
// several rectangles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <cstdlib>

#include "platform.h"
#include "window_internal.h"

const ResourceTable programResources = {};

namespace {

// A "Red" window is red left of x = 100 and green from there; a "Blue" window is blue.
LRESULT CALLBACK FILLWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
    char className[32];
    GetClassName(hwnd, className, sizeof className);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(className[0] == 'R' ? RGB(255, 0, 0) : RGB(0, 0, 255));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    if (className[0] == 'R') {
        RECT right = {100, 0, client.right, client.bottom};
        HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        FillRect(dc, &right, green);
        DeleteObject(green);
    }
    EndPaint(hwnd, &paint);
    return 0;
}

TEST(QtPaint, the_client_widget_shows_the_backing_image_around_and_beside_child_windows) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "qt_paint_test";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    wm::startQueue();
    for (const char* className : {"Red", "Blue"}) {
        WNDCLASS wc{};
        wc.lpfnWndProc = FILLWND;
        wc.lpszClassName = className;
        ASSERT_TRUE(RegisterClass(&wc));
    }
    HWND parent = CreateWindow("Red", "Paint", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_TRUE(parent);
    // Two children: the parent's exposed region is no longer one rectangle.
    CreateWindow("Blue", nullptr, WS_CHILD | WS_VISIBLE, 20, 30, 50, 40, parent, nullptr, nullptr, nullptr);
    CreateWindow("Blue", nullptr, WS_CHILD | WS_VISIBLE, 120, 60, 30, 20, parent, nullptr, nullptr, nullptr);
    UpdateWindow(parent);
    QCoreApplication::processEvents();

    QImage shown = parent->client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
    struct Probe {
        int x, y;
        QRgb colour;
    } probes[] = {{0, 0, red},   {10, 35, red},  {45, 50, blue}, {69, 69, blue}, {70, 50, red},
                  {100, 65, green}, {130, 70, blue}, {160, 70, green}, {45, 75, red}, {299, 199, green}};
    for (const Probe& p : probes) EXPECT_EQ(shown.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    DestroyWindow(parent);
}

}  // namespace
