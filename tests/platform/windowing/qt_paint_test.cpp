// What Qt shows of a window is its backing image, also where child windows cut its exposed region into
// several rectangles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform.h"
#include "window_internal.h"
#include "../qt_application.h"

const ResourceTable programResources = {};

namespace {

// A "Red" window is red left of x = 100 and green from there; a "Yellow" window is yellow, a "Blue" one
// blue.
LRESULT CALLBACK FILLWND(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
    char className[32];
    GetClassName(hwnd, className, sizeof className);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(className[0] == 'R'   ? RGB(255, 0, 0)
                                    : className[0] == 'Y' ? RGB(255, 255, 0)
                                                          : RGB(0, 0, 255));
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

// One application for the tests of the process, with the filled windows' classes.
void startApplication() {
    static bool started = false;
    if (started) return;
    started = true;
    startLayerApplication("qt_paint_test");
    for (const char* className : {"Red", "Yellow", "Blue"}) {
        WNDCLASS wc{};
        wc.lpfnWndProc = FILLWND;
        wc.lpszClassName = className;
        RegisterClass(&wc);
    }
}

// The process's mapped memory in MiB.
long mappedMiB() {
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return pages * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// What Qt's backing store holds of a top-level window's client area: what it flushes to the screen.
QImage storedPicture(HWND hwnd) {
    QPaintDevice* device = hwnd->frame->backingStore()->paintDevice();
    if (!device || device->devType() != QInternal::Image) return QImage();
    QRect place(hwnd->client->pos(), hwnd->client->size());
    return static_cast<QImage*>(device)->copy(place).convertToFormat(QImage::Format_RGB32);
}

TEST(QtPaint, the_client_widget_shows_the_backing_image_around_and_beside_child_windows) {
    startApplication();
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

// Controls draw into their window's image, also where they overlap, and the window's image is a view
// of its backing store. What is shown, both when Qt paints the window anew (grab) and what its store
// holds for the screen, stays what each window drew: the window's repaint leaves its controls alone, a
// control's drawing outside WM_PAINT stays, a covered control's repaint leaves what covers it alone, and
// where a control is hidden, moved away or uncovered, what was under it shows again; also after the
// store is made anew (a resize), a minimise and a hide.
TEST(QtPaint, controls_keep_their_pixels_through_repaints_hides_moves_covers_and_a_resize) {
    startApplication();
    HWND parent = CreateWindow("Red", "Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_TRUE(parent);
    HWND a = CreateWindow("Blue", nullptr, WS_CHILD | WS_VISIBLE, 20, 30, 50, 40, parent, nullptr, nullptr, nullptr);
    HWND b = CreateWindow("Blue", nullptr, WS_CHILD | WS_VISIBLE, 120, 60, 30, 20, parent, nullptr, nullptr, nullptr);
    HWND under = CreateWindow("Blue", nullptr, WS_CHILD | WS_VISIBLE, 200, 100, 40, 40, parent, nullptr, nullptr,
                              nullptr);
    HWND over = CreateWindow("Yellow", nullptr, WS_CHILD | WS_VISIBLE, 220, 120, 40, 40, parent, nullptr, nullptr,
                             nullptr);
    ASSERT_TRUE(a && b && under && over);
    UpdateWindow(parent);
    EXPECT_EQ(a->sharedIn, parent) << "a control that nothing overlaps draws into its window's image";
    EXPECT_EQ(under->sharedIn, parent) << "a control under another draws into its window's image too";
    EXPECT_EQ(over->sharedIn, parent);

    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), yellow = qRgb(255, 255, 0),
               black = qRgb(0, 0, 0);
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::pair<QPoint, QRgb>> shown;
    } steps[] = {
        {"first paint", [] {},
         {{{10, 35}, red}, {{45, 50}, blue}, {{130, 70}, blue}, {{210, 110}, blue}, {{230, 130}, yellow},
          {{255, 155}, yellow}, {{250, 105}, green}}},
        {"the window repaints", [&] { InvalidateRect(parent, nullptr, TRUE); },
         {{{45, 50}, blue}, {{69, 69}, blue}, {{70, 50}, red}, {{130, 70}, blue}, {{230, 130}, yellow}}},
        {"a control draws outside its paint",
         [&] {
             HDC dc = GetDC(a);
             PatBlt(dc, 5, 5, 10, 10, BLACKNESS);
             ReleaseDC(a, dc);
             InvalidateRect(parent, nullptr, TRUE);
         },
         {{{30, 40}, black}, {{45, 50}, blue}, {{19, 40}, red}}},
        {"a control hidden", [&] { ShowWindow(a, SW_HIDE); }, {{{30, 40}, red}, {{45, 50}, red}}},
        {"and shown again", [&] { ShowWindow(a, SW_SHOWNA); }, {{{30, 40}, blue}, {{45, 50}, blue}}},
        {"a control moved", [&] { MoveWindow(b, 20, 120, 30, 20, TRUE); },
         {{{130, 70}, green}, {{35, 130}, blue}, {{15, 130}, red}}},
        {"a control moved over one drawing into the image", [&] { MoveWindow(over, 40, 50, 40, 40, TRUE); },
         {{{45, 55}, yellow}, {{25, 35}, blue}, {{75, 85}, yellow}, {{230, 130}, blue}}},
        {"the one under it repaints", [&] { InvalidateRect(a, nullptr, TRUE); },
         {{{45, 55}, yellow}, {{25, 35}, blue}, {{69, 69}, yellow}}},
        {"and the one over it moved back", [&] { MoveWindow(over, 220, 120, 40, 40, TRUE); },
         {{{45, 55}, blue}, {{75, 85}, red}, {{230, 130}, yellow}}},
        {"the control above hidden", [&] { ShowWindow(over, SW_HIDE); },
         {{{230, 130}, blue}, {{255, 155}, green}, {{210, 110}, blue}}},
        {"the window resized", [&] { MoveWindow(parent, 0, 0, 320, 220, TRUE); },
         {{{45, 50}, blue}, {{35, 130}, blue}, {{230, 130}, blue}, {{310, 210}, green}, {{10, 35}, red}}},
        {"the window minimised and restored",
         [&] {
             ShowWindow(parent, SW_MINIMIZE);
             QCoreApplication::processEvents();
             ShowWindow(parent, SW_RESTORE);
         },
         {{{45, 50}, blue}, {{230, 130}, blue}, {{310, 210}, green}, {{10, 35}, red}}},
        {"the window hidden and shown again",
         [&] {
             ShowWindow(parent, SW_HIDE);
             QCoreApplication::processEvents();
             ShowWindow(parent, SW_SHOW);
         },
         {{{30, 40}, blue}, {{45, 50}, blue}, {{230, 130}, blue}, {{10, 35}, red}}},
        {"a control draws outside its paint after the show",
         [&] {
             HDC dc = GetDC(a);
             PatBlt(dc, 5, 5, 10, 10, BLACKNESS);
             ReleaseDC(a, dc);
         },
         {{{30, 40}, black}, {{45, 50}, blue}, {{19, 40}, red}}},
    };
    for (const Step& step : steps) {
        step.act();
        UpdateWindow(parent);
        QCoreApplication::processEvents();
        QImage shown = parent->client->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage stored = storedPicture(parent);
        EXPECT_TRUE(parent->inStore) << step.what << ": the window's image is its backing store's";
        for (const auto& [at, colour] : step.shown) {
            EXPECT_EQ(shown.pixel(at), colour) << step.what << " at " << at.x() << "," << at.y();
            EXPECT_EQ(stored.pixel(at), colour) << step.what << " at " << at.x() << "," << at.y() << " in the store";
        }
    }
    DestroyWindow(parent);
}

// A large window's image is given back with the window; a window wider than any image can be has
// none, and draws nothing, rather than holding memory it cannot use.
TEST(QtPaint, a_large_backing_image_goes_with_its_window_and_an_impossible_one_is_not_made) {
    startApplication();
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Plain";
    ASSERT_TRUE(RegisterClass(&wc));
    long before = mappedMiB();
    for (int i = 0; i < 8; ++i) {
        HWND large = CreateWindow("Plain", "Large", WS_OVERLAPPEDWINDOW, 0, 0, 2000, 1500, nullptr, nullptr, nullptr,
                                  nullptr);
        ASSERT_TRUE(large);
        HDC dc = GetDC(large);
        EXPECT_TRUE(PatBlt(dc, 0, 0, 2000, 1500, BLACKNESS));
        EXPECT_EQ(large->image.width(), 2000);
        ReleaseDC(large, dc);
        DestroyWindow(large);
    }
    EXPECT_LT(mappedMiB() - before, 32) << "the images of eight 2000 x 1500 windows (11 MiB each) stay mapped";

    HWND parent = CreateWindow("Plain", "Parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                               nullptr);
    before = mappedMiB();
    HWND wide = CreateWindow("Plain", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 600000000, 1, parent, nullptr, nullptr,
                             nullptr);
    ASSERT_TRUE(wide);
    HDC dc = GetDC(wide);
    PatBlt(dc, 0, 0, 100, 1, BLACKNESS);
    ReleaseDC(wide, dc);
    EXPECT_TRUE(wide->image.isNull());
    EXPECT_LT(mappedMiB() - before, 32) << "memory was mapped for an image that cannot be";
    DestroyWindow(parent);
}

}  // namespace
