// Lines, pen styles and widths, rectangles, ellipses and polygons, pixel by pixel.
#include "gdi_support.h"

namespace {

// Draws lines, rectangles, ellipses and polygons on small canvases and compares them with exact
// pixels, pictures or bounds. The parameterised tests take their input from case tables: LineCase
// lists the pixels a line must set, WidePenCase gives a whole picture, and EllipseTest gets only a
// box and checks general properties of the shape. Two rules run through the expectations: a line
// leaves out its end point, and the right and bottom edges of a box lie outside the shape.
struct LineCase {
    const char* name;
    POINT from, to;
    std::vector<POINT> pixels;  // in drawing order; the end point is never among them
};

class LineTest : public testing::TestWithParam<LineCase> {};

// Checks that each listed pixel is black and then that the number of black pixels equals the
// length of the list, so a stray pixel fails the test too.
TEST_P(LineTest, sets_the_pixels_of_the_line_and_leaves_out_its_end_point) {
    const LineCase& line = GetParam();
    Canvas canvas(12, 12);
    MoveTo(canvas.dc, line.from.x, line.from.y);
    LineTo(canvas.dc, line.to.x, line.to.y);
    for (const POINT& p : line.pixels) EXPECT_EQ(canvas.at(p.x, p.y), RGB(0, 0, 0)) << p.x << "," << p.y;
    EXPECT_EQ(canvas.count(RGB(0, 0, 0)), static_cast<int>(line.pixels.size()));
    EXPECT_EQ(canvas.at(line.to.x, line.to.y), RGB(255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineTest,
    testing::Values(LineCase{"rightwards", {1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
                    LineCase{"leftwards", {5, 1}, {1, 1}, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
                    LineCase{"downwards", {2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}}},
                    LineCase{"upwards", {2, 3}, {2, 0}, {{2, 3}, {2, 2}, {2, 1}}},
                    LineCase{"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
                    LineCase{"antidiagonal", {3, 0}, {0, 3}, {{3, 0}, {2, 1}, {1, 2}}},
                    LineCase{"shallow", {0, 2}, {6, 0}, {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 0}}},
                    LineCase{"steep", {1, 0}, {2, 6}, {{1, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}, {2, 5}}},
                    LineCase{"empty", {4, 4}, {4, 4}, {}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(Line, a_steep_release_line_runs_in_two_columns_and_stops_short_of_its_end) {
    Canvas canvas(20, 40);
    MoveTo(canvas.dc, 16, 4);
    LineTo(canvas.dc, 17, 35);
    // One pixel for each row from 4 to 34: 35 - 4 = 31.
    EXPECT_EQ(canvas.count(RGB(0, 0, 0)), 31);
    EXPECT_EQ(canvas.at(16, 4), RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(17, 34), RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(17, 35), RGB(255, 255, 255));
    RECT box = canvas.boundsOf(RGB(0, 0, 0));
    EXPECT_EQ(box.left, 16);
    // The right edge is exclusive, so 16 to 18 means columns 16 and 17.
    EXPECT_EQ(box.right, 18);
}

TEST(Line, lineto_continues_from_the_end_point_and_moveto_reports_the_previous_position) {
    Canvas canvas(6, 3);
    MoveTo(canvas.dc, 0, 1);
    LineTo(canvas.dc, 2, 1);
    LineTo(canvas.dc, 4, 1);
    // The old position comes back packed, x in the low word and y in the high word. It is (4, 1)
    // although the line never set that pixel.
    DWORD previous = MoveTo(canvas.dc, 0, 0);
    EXPECT_EQ(LOWORD(previous), 4);
    EXPECT_EQ(HIWORD(previous), 1);
    EXPECT_PICTURE(canvas, "......", "####..", "......");
}

TEST(Line, dotted_pen_sets_every_other_pixel_and_the_pattern_runs_on_along_a_polyline) {
    Canvas canvas(6, 6);
    Selected pen(canvas.dc, CreatePen(PS_DOT, 1, RGB(0, 0, 0)));
    SetBkMode(canvas.dc, TRANSPARENT);
    MoveTo(canvas.dc, 0, 0);
    LineTo(canvas.dc, 3, 0);
    // The pattern does not restart at the corner. The first line uses steps 0 to 2, so (3, 0) is
    // step 3 and a gap, (3, 1) is step 4 and set, and (3, 3) is step 6 and set.
    LineTo(canvas.dc, 3, 5);
    EXPECT_PICTURE(canvas,
                   "#.#...",
                   "...#..",
                   "......",
                   "...#..",
                   "......",
                   "......");
}

TEST(Line, dotted_pen_fills_its_gaps_with_the_background_colour_in_opaque_mode) {
    // The DC's background colour is white: the gaps are white on the grey canvas.
    Canvas canvas(7, 1, RGB(192, 192, 192));
    Selected pen(canvas.dc, CreatePen(PS_DOT, 1, RGB(0, 0, 0)));
    MoveTo(canvas.dc, 0, 0);
    LineTo(canvas.dc, 6, 0);
    // Columns 1, 3 and 5 are gaps painted white; column 6 is the end point and keeps the canvas
    // grey.
    EXPECT_PICTURE(canvas, "#.#.#.g");
}

// The picture also sets the size of the canvas, so it needs at least one row and rows of equal
// length.
struct WidePenCase {
    const char* name;
    int width;
    POINT from, to;
    std::vector<std::string> picture;
};

class WidePenTest : public testing::TestWithParam<WidePenCase> {};

TEST_P(WidePenTest, stamps_a_centred_square_of_its_width_on_each_pixel_of_the_line) {
    const WidePenCase& line = GetParam();
    Canvas canvas(static_cast<int>(line.picture[0].size()), static_cast<int>(line.picture.size()));
    Selected pen(canvas.dc, CreatePen(PS_SOLID, line.width, RGB(0, 0, 0)));
    MoveTo(canvas.dc, line.from.x, line.from.y);
    LineTo(canvas.dc, line.to.x, line.to.y);
    EXPECT_EQ(joined(canvas.picture()), joined(line.picture));
}

// A width of 3 adds one pixel on each side: centres 3 to 6 cover columns 2 to 7. An even width has
// no exact centre and reaches one further to the left and top: 6 covers -3 to +2, so centres 4 and
// 5 fill columns 1 to 7.
INSTANTIATE_TEST_SUITE_P(
    WidePens, WidePenTest,
    testing::Values(
        WidePenCase{"three_horizontal", 3, {3, 3}, {7, 3},
                    {"..........", "..........", "..######..", "..######..", "..######..", ".........."}},
        WidePenCase{"three_vertical", 3, {3, 1}, {3, 4}, {"..###.", "..###.", "..###.", "..###.", "..###.", "......"}},
        WidePenCase{"three_diagonal", 3, {2, 2}, {5, 5},
                    {".......", ".###...", ".####..", ".#####.", "..####.", "...###.", "......."}},
        WidePenCase{"six_horizontal", 6, {4, 4}, {6, 4},
                    {"..........", ".#######..", ".#######..", ".#######..", ".#######..", ".#######..",
                     ".#######..", ".........."}}),
    [](const testing::TestParamInfo<WidePenCase>& info) { return std::string(info.param.name); });

TEST(Rectangle, hollow_brush_draws_the_outline_only_inside_the_exclusive_edges) {
    Canvas canvas(8, 6);
    SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
    // Covers columns 1 to 5 and rows 1 to 4, since right 6 and bottom 5 are not part of it.
    Rectangle(canvas.dc, 1, 1, 6, 5);
    EXPECT_PICTURE(canvas, "........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........");
}

TEST(Rectangle, fills_the_inside_with_the_brush_and_without_pen_is_one_pixel_smaller) {
    Canvas canvas(8, 6);
    SelectObject(canvas.dc, GetStockObject(LTGRAY_BRUSH));
    Rectangle(canvas.dc, 1, 1, 6, 5);
    EXPECT_PICTURE(canvas, "........", ".#####..", ".#ggg#..", ".#ggg#..", ".#####..", "........");
    canvas.fill(RGB(255, 255, 255));
    // Without a pen the fill also gives up the last column and row, and ends at column 4 and row
    // 3.
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    Rectangle(canvas.dc, 1, 1, 6, 5);
    EXPECT_PICTURE(canvas, "........", ".gggg...", ".gggg...", ".gggg...", "........", "........");
}

TEST(Ellipse, a_nine_pixel_circle_has_this_outline) {
    Canvas canvas(9, 9);
    SelectObject(canvas.dc, GetStockObject(LTGRAY_BRUSH));
    Ellipse(canvas.dc, 0, 0, 9, 9);
    EXPECT_PICTURE(canvas,
                   "..#####..",
                   ".#ggggg#.",
                   "#ggggggg#",
                   "#ggggggg#",
                   "#ggggggg#",
                   "#ggggggg#",
                   "#ggggggg#",
                   ".#ggggg#.",
                   "..#####..");
}

class EllipseTest : public testing::TestWithParam<RECT> {};

// Works for any box that fits on the 24 x 24 canvas: the black outline must reach all four edges,
// both halves must mirror each other, and no filled pixel may have a white neighbour.
TEST_P(EllipseTest, outline_is_symmetric_touches_each_exclusive_edge_and_encloses_the_fill) {
    const RECT box = GetParam();
    Canvas canvas(24, 24);
    SelectObject(canvas.dc, GetStockObject(LTGRAY_BRUSH));
    Ellipse(canvas.dc, box.left, box.top, box.right, box.bottom);
    RECT drawn = canvas.boundsOf(RGB(0, 0, 0));
    EXPECT_EQ(edges(drawn), edges(box));
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            COLORREF pixel = canvas.at(x, y);
            if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) {
                // The mirror of x is left + right - 1 - x; in a box from 2 to 13 column 2 pairs
                // with column 12.
                EXPECT_EQ(pixel, canvas.at(box.left + box.right - 1 - x, y)) << x << "," << y;
                EXPECT_EQ(pixel, canvas.at(x, box.top + box.bottom - 1 - y)) << x << "," << y;
            }
            // The fill never touches the outside: the outline is closed.
            if (pixel != RGB(192, 192, 192)) continue;
            for (POINT n : {POINT{x - 1, y}, POINT{x + 1, y}, POINT{x, y - 1}, POINT{x, y + 1}}) {
                EXPECT_NE(canvas.at(n.x, n.y), RGB(255, 255, 255)) << x << "," << y;
            }
        }
    // A box narrower than 3 pixels either way has no room for a fill between its outlines, as with
    // the one-column box from 6 to 7.
    if (box.right - box.left >= 3 && box.bottom - box.top >= 3) {
        EXPECT_EQ(canvas.at((box.left + box.right) / 2, (box.top + box.bottom) / 2), RGB(192, 192, 192));
    }
}

// The boxes mix odd and even sizes, tall and wide shapes, and small ones down to a single column.
INSTANTIATE_TEST_SUITE_P(Boxes, EllipseTest,
                         testing::Values(RECT{2, 2, 13, 11}, RECT{1, 1, 8, 21}, RECT{3, 3, 23, 9}, RECT{0, 0, 4, 4},
                                         RECT{5, 5, 8, 8}, RECT{6, 2, 7, 9}, RECT{1, 1, 23, 23}));

TEST(Ellipse, hollow_brush_leaves_the_inside_alone_and_the_joystick_rings_nest) {
    Canvas canvas(50, 50, RGB(192, 192, 192));
    SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
    Selected white(canvas.dc, CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
    Ellipse(canvas.dc, 22, 22, 31, 31);
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    Ellipse(canvas.dc, 24, 24, 27, 27);
    // This ring covers 21 to 29 and is drawn over the white one, which covers 22 to 30. White
    // therefore still shows at the right and bottom edges, and black at the left and top.
    Ellipse(canvas.dc, 21, 21, 30, 30);
    RECT whiteBox = canvas.boundsOf(RGB(255, 255, 255)), blackBox = canvas.boundsOf(RGB(0, 0, 0));
    EXPECT_EQ(whiteBox.right, 31);
    EXPECT_EQ(whiteBox.bottom, 31);
    EXPECT_EQ(blackBox.left, 21);
    EXPECT_EQ(blackBox.top, 21);
    EXPECT_EQ(canvas.at(25, 25), RGB(192, 192, 192));  // inside the small ring
    EXPECT_EQ(canvas.at(0, 0), RGB(192, 192, 192));
}

TEST(Ellipse, wide_pen_outlines_with_squares_around_the_thin_outline) {
    Canvas canvas(20, 20);
    Selected pen(canvas.dc, CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
    SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
    Ellipse(canvas.dc, 3, 3, 16, 16);
    RECT drawn = canvas.boundsOf(RGB(0, 0, 0));
    // The thin outline would cover 3 to 15; a pen of 3 adds one pixel outside it, giving 2 to 16
    // and the exclusive edge 17.
    RECT expected{2, 2, 17, 17};
    EXPECT_EQ(edges(drawn), edges(expected));
    EXPECT_EQ(canvas.at(9, 9), RGB(255, 255, 255));
}

TEST(Polygon, fills_inside_and_outlines_every_edge) {
    Canvas canvas(7, 6);
    SelectObject(canvas.dc, GetStockObject(LTGRAY_BRUSH));
    // The last point is joined back to the first without being repeated. The corners themselves
    // are drawn, so column 5 and row 4 belong to the shape, unlike the right and bottom of
    // Rectangle.
    const POINT square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    Polygon(canvas.dc, square, 4);
    EXPECT_PICTURE(canvas, ".......", ".#####.", ".#ggg#.", ".#ggg#.", ".#####.", ".......");
}

TEST(Pixel, setpixel_sets_one_pixel_and_outside_is_invalid) {
    Canvas canvas(4, 4);
    EXPECT_EQ(SetPixel(canvas.dc, 1, 2, RGB(255, 0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(canvas.at(1, 2), RGB(255, 0, 0));
    EXPECT_EQ(canvas.count(RGB(255, 0, 0)), 1);
    // A position off the surface reports CLR_INVALID instead of a colour.
    EXPECT_EQ(SetPixel(canvas.dc, -1, 0, RGB(0, 0, 0)), CLR_INVALID);
}

}  // namespace

namespace {

// The extents, up to 40000 pixels, exceed what 16 signed bits hold, so the shapes must be cut to
// the 10 x 10 surface without their coordinates wrapping round.
TEST(Clipping, shapes_and_lines_far_larger_than_the_surface_draw_only_what_falls_on_it) {
    Canvas canvas(10, 10);
    Selected pen(canvas.dc, CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
    SelectObject(canvas.dc, GetStockObject(LTGRAY_BRUSH));
    Ellipse(canvas.dc, -20000, -20000, 20000, 20000);
    // All 10 x 10 pixels are fill, because the outline runs far outside the canvas.
    EXPECT_EQ(canvas.count(RGB(192, 192, 192)), 100);  // the middle of a huge disc
    Rectangle(canvas.dc, -5, 5, 30000, 30000);
    // The pen of 3 around the top edge at row 5 covers rows 4 to 6, so row 7 is the first row of
    // fill.
    EXPECT_EQ(canvas.at(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(5, 7), RGB(192, 192, 192));
    MoveTo(canvas.dc, -30000, 2);
    LineTo(canvas.dc, 30000, 2);
    // The line along row 2 is three pixels thick and covers rows 1 to 3 across the whole width,
    // though both of its ends lie far outside.
    EXPECT_EQ(canvas.at(0, 1), RGB(0, 0, 0));
    EXPECT_EQ(canvas.at(9, 3), RGB(0, 0, 0));
}

}  // namespace
