// Device contexts and objects: selection, deletion, attributes, stock objects, system colours.
#include "gdi/internal.h"
#include "gdi_support.h"

#include <QImage>

namespace {

// Checks contexts and objects by the handles and values that calls return and by pixels read back.
// Nearly every test builds its own DC and objects, so none depends on the order in which they run.
// The tests of selection follow a handle through its whole life: selected, swapped out, deleted,
// then offered again, where null means refusal. The Surface test draws on an image owned by the
// caller instead of a bitmap, and the Rect test needs no DC at all.
TEST(Objects, selectobject_returns_the_previous_object_of_the_same_kind) {
    Canvas canvas(2, 2);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // Nothing but the bitmap has been selected in this DC yet, so the first pen and the first
    // brush push out the defaults, black pen and white brush.
    EXPECT_EQ(SelectObject(canvas.dc, red), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(canvas.dc, blue), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(BLACK_PEN)), red);
    EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH)), blue);
    // Both objects were swapped out just above, so they are deleted while no DC holds them.
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(blue));
    EXPECT_EQ(SelectObject(canvas.dc, red), nullptr);  // a deleted handle is no object any more
}

TEST(Objects, deleting_stock_objects_does_nothing) {
    Canvas canvas(2, 2);
    for (int index : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN,
                      NULL_PEN, ANSI_VAR_FONT, SYSTEM_FONT}) {
        HGDIOBJ object = GetStockObject(index);
        ASSERT_NE(object, nullptr) << index;
        DeleteObject(object);
        // The result of the delete is not checked. What counts is that the index still gives the
        // same handle and that the handle can still be selected.
        EXPECT_EQ(GetStockObject(index), object);
        EXPECT_NE(SelectObject(canvas.dc, object), nullptr) << index;
    }
}

TEST(Objects, an_object_deleted_while_selected_keeps_drawing_until_it_is_deselected) {
    Canvas canvas(3, 1);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(canvas.dc, red);
    // The delete succeeds although the pen is selected, and the line drawn after it must still
    // come out red.
    EXPECT_TRUE(DeleteObject(red));
    MoveTo(canvas.dc, 0, 0);
    // LineTo leaves out its end point, so this covers x 0 and 1, and the check reads x 1.
    LineTo(canvas.dc, 2, 0);
    EXPECT_EQ(canvas.at(1, 0), RGB(255, 0, 0));
    // Choosing another pen takes the deleted one out of the DC; from then on its handle is
    // refused.
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(canvas.dc, red), nullptr);
}

TEST(Objects, a_bitmap_sits_in_one_memory_dc_at_a_time_and_never_in_a_window_dc) {
    Canvas canvas(2, 2);
    HDC other = CreateCompatibleDC(canvas.dc);
    // The bitmap is still selected in the canvas's own DC, so a second memory DC must refuse it.
    EXPECT_EQ(SelectObject(other, canvas.bitmap), nullptr);
    QImage image(4, 4, QImage::Format_RGB32);
    HDC window = gdi::createSurfaceDC(&image, nullptr);
    HBITMAP loose = CreateCompatibleBitmap(canvas.dc, 2, 2);
    // The bitmap is not selected anywhere at this point, so the refusal comes from the kind of DC
    // alone. The same bitmap goes into a memory DC on the next line.
    EXPECT_EQ(SelectObject(window, loose), nullptr);
    HGDIOBJ initial = SelectObject(other, loose);
    EXPECT_NE(initial, nullptr);
    // Putting the first bitmap back frees the other one, so it is not selected when it is deleted.
    SelectObject(other, initial);
    DeleteObject(loose);
    gdi::deleteSurfaceDC(window);
    DeleteDC(other);
}

TEST(Objects, a_new_memory_dc_holds_a_one_by_one_monochrome_bitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP mine = CreateCompatibleBitmap(dc, 5, 3);
    // Selecting a bitmap hands back the one the DC was created with, which is how the test gets
    // hold of it.
    HGDIOBJ initial = SelectObject(dc, mine);
    BITMAP info{};
    EXPECT_EQ(GetObject(initial, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(GetObject(mine, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 5);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmPlanes, 1);
    // With no buffer, GetObject answers the number of bytes the structure needs.
    EXPECT_EQ(GetObject(mine, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    SelectObject(dc, initial);
    DeleteObject(mine);
    DeleteDC(dc);
}

TEST(Objects, getobject_of_a_font_gives_its_logfont) {
    HFONT font = CreateFont(12, 0, 0, 0, 500, 0, 0, 0, 0, 0, 0, PROOF_QUALITY, 0, "Arial");
    LOGFONT logFont{};
    EXPECT_EQ(GetObject(font, sizeof logFont, &logFont), static_cast<int>(sizeof logFont));
    EXPECT_EQ(logFont.lfHeight, 12);
    EXPECT_EQ(logFont.lfWeight, 500);
    EXPECT_STREQ(logFont.lfFaceName, "Arial");
    DeleteObject(font);
}

TEST(State, attribute_setters_return_the_previous_value) {
    Canvas canvas(1, 1);
    EXPECT_EQ(SetTextColor(canvas.dc, RGB(1, 1, 1)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkMode(canvas.dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetTextAlign(canvas.dc, TA_RIGHT), static_cast<UINT>(TA_LEFT | TA_TOP));
    // The second call answers what the first one set, not the default again.
    EXPECT_EQ(SetTextColor(canvas.dc, RGB(3, 3, 3)), RGB(1, 1, 1));
    EXPECT_EQ(SetBkMode(canvas.dc, OPAQUE), TRANSPARENT);
    EXPECT_EQ(SetTextAlign(canvas.dc, TA_CENTER), static_cast<UINT>(TA_RIGHT));
}

struct SystemColorCase {
    int index;
    COLORREF color;
};

TEST(SystemColors, have_the_classic_values_and_brushes_of_the_same_colour) {
    const SystemColorCase cases[] = {
        {COLOR_BTNFACE, RGB(192, 192, 192)}, {COLOR_BTNSHADOW, RGB(128, 128, 128)},
        {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}, {COLOR_WINDOW, RGB(255, 255, 255)},
        {COLOR_WINDOWTEXT, RGB(0, 0, 0)}, {COLOR_BTNTEXT, RGB(0, 0, 0)}, {COLOR_GRAYTEXT, RGB(128, 128, 128)},
    };
    Canvas canvas(2, 1);
    for (const SystemColorCase& c : cases) {
        EXPECT_EQ(GetSysColor(c.index), c.color) << c.index;
        RECT left{0, 0, 1, 1}, right{1, 0, 2, 1};
        FillRect(canvas.dc, &left, GetSysColorBrush(c.index));
        // A system colour can stand in for a brush handle as its index plus one; the added one
        // keeps index 0 apart from a null handle. The left pixel is filled with the real brush,
        // the right one with this form.
        FillRect(canvas.dc, &right, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(c.index + 1)));
        EXPECT_EQ(canvas.at(0, 0), c.color) << c.index;
        EXPECT_EQ(canvas.at(1, 0), c.color) << c.index;
        DeleteObject(GetSysColorBrush(c.index));
    }
}

TEST(Surface, a_window_dc_draws_on_the_callers_image) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    HDC dc = gdi::createSurfaceDC(&image, nullptr);
    // Right and bottom are exclusive: the box covers x 1 and 2 of row 1, so the pixel at x 3 must
    // stay white.
    RECT box{1, 1, 3, 2};
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    EXPECT_FALSE(DeleteDC(dc));  // a window's DC is released, not deleted
    // The refused DeleteDC has left the DC in place, so it still has to be released here. The
    // image belongs to the test and is read afterwards.
    gdi::deleteSurfaceDC(dc);
    EXPECT_EQ(image.pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(image.pixel(2, 1), 0xFF000000u);
    EXPECT_EQ(image.pixel(3, 1), 0xFFFFFFFFu);
    // A COLORREF keeps red in its lowest byte and a QRgb keeps it above green and blue, so this
    // also shows that the channels are not swapped.
    EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u);
}

TEST(Rect, helpers_treat_right_and_bottom_as_exclusive) {
    RECT a, b, c;
    SetRect(&a, 0, 0, 4, 4);
    SetRect(&b, 2, 2, 6, 6);
    EXPECT_TRUE(IntersectRect(&c, &a, &b));
    EXPECT_EQ(c.left, 2);
    EXPECT_EQ(c.right, 4);
    EXPECT_TRUE(PtInRect(&a, POINT{3, 3}));
    EXPECT_FALSE(PtInRect(&a, POINT{4, 0}));
    // The second rectangle now starts at x 4, where the first one ends, so they touch without
    // sharing a pixel.
    SetRect(&b, 4, 0, 8, 4);
    EXPECT_FALSE(IntersectRect(&c, &a, &b));
    EXPECT_TRUE(IsRectEmpty(&c));
    // Inflating {0, 0, 4, 4} by 1 and 2 gives {-1, -2, 5, 6}; moving it by 1 and 1 then gives {0,
    // -1, 6, 7}.
    InflateRect(&a, 1, 2);
    OffsetRect(&a, 1, 1);
    EXPECT_EQ(edges(a), (std::array<LONG, 4>{0, -1, 6, 7}));
}

}  // namespace
