// Bitmaps and icons from the program's resources, created bitmaps, stock icons.
#include <QImage>

#include "gdi/internal.h"
#include "gdi_support.h"

namespace {

// Loads bitmaps and icons by number or stock name and reads back their size, pixels and
// transparency, partly by drawing them on a Canvas and partly through gdi::bitmapImage and
// gdi::iconImage. Pictures are compared as strings with one letter per pixel: '#' is black, '.'
// white, 'r' red and 'g' light grey.
TEST(Bitmap, loadbitmap_paints_the_resource_rows_through_its_palette) {
    HBITMAP face = LoadBitmap(nullptr, MAKEINTRESOURCE(2));
    ASSERT_NE(face, nullptr);
    BITMAP info{};
    GetObject(face, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 3);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, face);
    Canvas target(4, 3);
    BitBlt(target.dc, 0, 0, 4, 3, memory, 0, 0, SRCCOPY);
    EXPECT_PICTURE(target, "#..r", ".##.", "r..#");
    // The bitmap must leave the DC before it is deleted, since a selected bitmap cannot be
    // deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(face);
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(99)), nullptr);
}

TEST(Bitmap, bitmapimage_gives_the_pixels_of_a_bitmap) {
    HBITMAP face = LoadBitmap(nullptr, MAKEINTRESOURCE(2));
    QImage* image = gdi::bitmapImage(face);
    ASSERT_NE(image, nullptr);
    // The value is ARGB, opaque red: the 'r' that ends the top row "#..r".
    EXPECT_EQ(image->pixel(3, 0), 0xFFFF0000u);
    DeleteObject(face);
    // A deleted handle must no longer lead to an image.
    EXPECT_EQ(gdi::bitmapImage(face), nullptr);
}

TEST(Icon, drawicon_shows_what_lies_below_its_transparent_pixels) {
    HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(1));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(1)), icon);  // icons are shared
    Canvas canvas(5, 4, RGB(192, 192, 192));
    DrawIcon(canvas.dc, 1, 1, icon);
    // The icon starts at (1, 1), so the top row and left column are bare canvas; each further 'g'
    // is a transparent pixel.
    EXPECT_PICTURE(canvas, "ggggg", "ggg#g", "gg###", "gggrg");
}

TEST(Icon, stock_icons_are_thirty_two_pixels_square_and_partly_transparent) {
    for (LPCSTR name : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        HICON icon = LoadIcon(nullptr, name);
        ASSERT_NE(icon, nullptr);
        const QImage* image = gdi::iconImage(icon);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width(), 32);
        EXPECT_EQ(image->height(), 32);
        // The corner must be fully transparent and the middle fully opaque.
        EXPECT_EQ(qAlpha(image->pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image->pixel(16, 16)), 255);
    }
    Canvas canvas(32, 32, RGB(192, 192, 192));
    DrawIcon(canvas.dc, 0, 0, LoadIcon(nullptr, IDI_HAND));
    EXPECT_EQ(canvas.at(0, 0), RGB(192, 192, 192));
    EXPECT_EQ(canvas.at(4, 16), RGB(255, 0, 0));
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(5)), nullptr);
}

}  // namespace
