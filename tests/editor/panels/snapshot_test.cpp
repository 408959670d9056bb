// A picture of each panel, checked at a few pixels that prove the layout: texts inside their controls,
// scroll bars and lists where their templates put them.
#include <gtest/gtest.h>

#include <QImage>

#include "panels_e2e.h"

using korvan::Editor;

namespace {

// A rectangle in dialog units; "Arial" 8 makes one unit 1.5 pixels each way.
struct Units {
    int x, y, cx, cy;
};
QRect pixels(const Units& u) {
    int left = u.x * 3 / 2, top = u.y * 3 / 2;
    return QRect(left, top, (u.x + u.cx) * 3 / 2 - left, (u.y + u.cy) * 3 / 2 - top);
}

bool isInk(QRgb pixel) { return qRed(pixel) < 64 && qGreen(pixel) < 64 && qBlue(pixel) < 64; }
bool isFace(QRgb pixel) { return pixel == qRgb(192, 192, 192); }

int inkIn(const QImage& image, const QRect& rect) {
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) ink += isInk(image.pixel(x, y));
    return ink;
}
bool allFace(const QImage& image, const QRect& rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (!isFace(image.pixel(x, y))) return false;
    return true;
}

struct Panel {
    const char* title;
    const char* key;
    std::vector<Units> inked;    // a text, or a control's arrow, lies inside each
    std::vector<Units> bounded;  // a control that starts at its template's left edge: plain face just left of it
};

TEST(PanelSnapshots, each_panel_draws_its_texts_inside_their_controls_and_its_controls_where_the_template_puts_them) {
    const Panel panelTable[] = {
        // Volume's value label and its bar's left arrow; the bar and the sample list start at their edges.
        {"Sampled Sources", "F6", {{126, 76, 18, 8}, {54, 75, 6, 10}}, {{54, 75, 70, 10}, {8, 14, 100, 12}}},
        {"Links and Ranges", "F5", {{43, 16, 50, 8}, {94, 16, 16, 8}}, {{40, 30, 72, 12}, {116, 14, 38, 12}}},
        {"Modulation Sources", "F7", {{128, 181, 22, 8}, {60, 180, 6, 10}}, {{60, 180, 66, 10}, {146, 42, 70, 10}}},
        {"Primary Modulations", "F8", {{326, 18, 20, 8}, {240, 17, 6, 10}}, {{240, 17, 84, 10}, {104, 31, 130, 12}}},
        {"Secondary Modulations", "F9", {{6, 123, 8, 8}, {18, 121, 130, 12}}, {{18, 121, 130, 12}, {156, 16, 140, 12}}},
        {"General settings", "F10", {{188, 33, 20, 8}, {98, 32, 6, 10}}, {{98, 32, 88, 10}, {60, 92, 70, 12}}},
    };
    for (const Panel& panel : panelTable) {
        Editor editor;
        std::string bank = editor.bank("one.cbk", {"--count", "2", "--param", "0:61=100"});
        std::string picture = editor.sandbox.path("panel.png");
        e2e::Run run = editor.run(panels::afterLoading(0, "key " + std::string(panel.key) + "\nsnapshot \"" +
                                                              panel.title + "\" " + picture + "\n"),
                                  {bank});
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        QImage image(QString::fromStdString(picture));
        ASSERT_FALSE(image.isNull()) << panel.title;
        image = image.convertToFormat(QImage::Format_RGB32);
        for (const Units& u : panel.inked)
            EXPECT_GT(inkIn(image, pixels(u)), 0) << panel.title << " at " << u.x << "," << u.y;
        for (const Units& u : panel.bounded) {
            QRect control = pixels(u);
            EXPECT_TRUE(allFace(image, QRect(control.left() - 2, control.top(), 2, control.height())))
                << panel.title << " left of " << u.x << "," << u.y;
            EXPECT_FALSE(allFace(image, QRect(control.left(), control.top(), 2, control.height())))
                << panel.title << " at " << u.x << "," << u.y;
        }
    }
}

}  // namespace
