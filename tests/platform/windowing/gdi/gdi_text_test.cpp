// Fonts and text: "Arial" metrics, where text lands, background modes, alignment and clipping.
#include <cstring>

#include "gdi_support.h"

namespace {

// Checks font metrics and text output by drawing on small canvases and measuring where each colour
// landed. Most tests create a font here, hand it to Selected, which deletes it, ask the layer for
// the text's extent, and compare that with the bounds or count of a colour. Background mode is
// opaque and background colour white unless a test changes the mode, so on a blue canvas the white
// area is the text cell itself. Tests that draw more than once on a canvas must repaint it in
// between when they measure bounds.
HFONT arial(int height, int weight = FW_NORMAL) {
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, 0, "Arial");
}

// What is asked of CreateFont and what the font must then report. A negative height asks for a
// character height and a positive one for a cell height, so -11 and 12 both end up with a 12-pixel
// cell. The name becomes the suffix of the test's name.
struct MetricsCase {
    const char* name;
    int height, weight;
    int tmHeight, tmAveCharWidth;
};

class FontMetricsTest : public testing::TestWithParam<MetricsCase> {};

TEST_P(FontMetricsTest, arial_has_the_platforms_metrics) {
    const MetricsCase& c = GetParam();
    Canvas canvas(1, 1);
    // Declared after the canvas, so it is destroyed first, while the DC it restores still exists.
    Selected font(canvas.dc, arial(c.height, c.weight));
    TEXTMETRIC metrics{};
    ASSERT_TRUE(GetTextMetrics(canvas.dc, &metrics));
    EXPECT_EQ(metrics.tmHeight, c.tmHeight);
    EXPECT_EQ(metrics.tmAveCharWidth, c.tmAveCharWidth);
    EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, metrics.tmHeight);
    EXPECT_EQ(metrics.tmWeight, c.weight);
}

// The dialog font ("Arial" 8 points at 96 dpi) makes a dialog unit 1.5 pixels each way; the gadget
// font asks for a 12-pixel cell.
INSTANTIATE_TEST_SUITE_P(Fonts, FontMetricsTest,
                         testing::Values(MetricsCase{"dialog_font", -11, FW_NORMAL, 12, 6},
                                         MetricsCase{"gadget_font", 12, 500, 12, 6},
                                         MetricsCase{"cell_of_sixteen", 16, FW_BOLD, 16, 9}),
                         [](const testing::TestParamInfo<MetricsCase>& info) { return std::string(info.param.name); });

TEST(Text, arial_resolves_to_liberation_sans_widths) {
    Canvas canvas(1, 1);
    Selected font(canvas.dc, arial(-11));
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint(canvas.dc, "Joystick", 8, &size));
    EXPECT_EQ(size.cy, 12);
    EXPECT_GT(size.cx, 30);
    EXPECT_LT(size.cx, 50);
    SIZE one{}, two{};
    GetTextExtentPoint(canvas.dc, "ii", 2, &one);
    GetTextExtentPoint(canvas.dc, "WW", 2, &two);
    EXPECT_LT(one.cx, two.cx);  // proportional
}

TEST(Text, exttextout_lands_inside_its_cell_in_the_text_colour) {
    Canvas canvas(50, 50, RGB(192, 192, 192));
    Selected font(canvas.dc, arial(12, 500));
    SetBkMode(canvas.dc, TRANSPARENT);
    // The cell is 12 pixels high, so from y 37 it ends at 49, inside the 50-pixel canvas.
    ExtTextOut(canvas.dc, 7, 37, 0, nullptr, "Joystick", 8, nullptr);
    SIZE size{};
    GetTextExtentPoint(canvas.dc, "Joystick", 8, &size);
    RECT ink = canvas.boundsOf(RGB(0, 0, 0));
    EXPECT_GT(canvas.count(RGB(0, 0, 0)), 40);
    EXPECT_GE(ink.left, 7);
    EXPECT_LE(ink.right, 7 + size.cx);
    EXPECT_GE(ink.top, 37);
    EXPECT_LE(ink.bottom, 37 + size.cy);
    // Only grey and black: no antialiasing.
    EXPECT_EQ(canvas.count(RGB(0, 0, 0)) + canvas.count(RGB(192, 192, 192)), 50 * 50);
}

TEST(Text, the_same_text_draws_the_same_pixels_each_time) {
    Canvas first(60, 14), second(60, 14);
    for (Canvas* canvas : {&first, &second}) {
        // Each pass creates its own font, so the pictures must agree across separate handles as
        // well as separate bitmaps.
        HFONT font = arial(12, 500);
        HGDIOBJ old = SelectObject(canvas->dc, font);
        TextOut(canvas->dc, 2, 1, "Source 1: Piano", 15);
        SelectObject(canvas->dc, old);
        DeleteObject(font);
    }
    // Two blank canvases would compare equal too: the text must have left pixels.
    EXPECT_LT(first.count(RGB(255, 255, 255)), first.width * first.height);
    EXPECT_EQ(first.picture(), second.picture());
}

TEST(Text, opaque_mode_fills_the_text_cell_with_the_background_colour) {
    // The background colour is white: the cell shows on a blue canvas.
    Canvas canvas(40, 20, RGB(0, 0, 255));
    Selected font(canvas.dc, arial(-11));
    // Red text keeps the ink apart from both the white cell and the blue canvas.
    SetTextColor(canvas.dc, RGB(255, 0, 0));
    TextOut(canvas.dc, 3, 4, "Hi", 2);
    SIZE size{};
    GetTextExtentPoint(canvas.dc, "Hi", 2, &size);
    RECT cell = canvas.boundsOf(RGB(255, 255, 255));
    RECT expected{3, 4, 3 + size.cx, 4 + size.cy};
    EXPECT_EQ(edges(cell), edges(expected));
    // White and red together fill exactly the area of the cell, so no part of it stays blue and no
    // ink falls outside it.
    EXPECT_EQ(canvas.count(RGB(255, 255, 255)) + canvas.count(RGB(255, 0, 0)), size.cx * size.cy);
}

TEST(Text, eto_opaque_fills_the_rectangle_and_eto_clipped_keeps_the_text_inside_it) {
    Canvas canvas(40, 20, RGB(192, 192, 192));
    Selected font(canvas.dc, arial(-11));
    // In transparent mode the text paints no background of its own, so the white counted below
    // comes from ETO_OPAQUE.
    SetBkMode(canvas.dc, TRANSPARENT);
    RECT box{2, 2, 12, 8};
    // The cell would reach from y 2 to 14, but the box ends at 8, so the text has to be cut off at
    // the bottom.
    ExtTextOut(canvas.dc, 2, 2, ETO_OPAQUE | ETO_CLIPPED, &box, "WWWW", 4, nullptr);
    RECT ink = canvas.boundsOf(RGB(0, 0, 0));
    EXPECT_GE(ink.left, 2);
    EXPECT_LE(ink.right, 12);
    EXPECT_LE(ink.bottom, 8);
    // The box is 10 by 6, so black and white must add up to 60 pixels; a stray pixel outside it
    // would raise the sum.
    EXPECT_EQ(canvas.count(RGB(0, 0, 0)) + canvas.count(RGB(255, 255, 255)), 10 * 6);
}

TEST(Text, alignment_puts_the_reference_point_right_or_centre_and_on_the_baseline) {
    Canvas canvas(60, 30, RGB(0, 0, 255));
    Selected font(canvas.dc, arial(-11));
    SIZE size{};
    GetTextExtentPoint(canvas.dc, "Ab", 2, &size);
    TEXTMETRIC metrics{};
    GetTextMetrics(canvas.dc, &metrics);
    struct Case {
        UINT align;
        RECT cell;
    };
    // Each cell is worked out from the reference point (30, 15). For the centred case half the
    // width is rounded down and the full width added back: a width of 13 would give 24 to 37. The
    // baseline case moves the cell up by the ascent, the bottom case by its whole height.
    const Case cases[] = {
        {TA_RIGHT | TA_TOP, {30 - size.cx, 15, 30, 15 + size.cy}},
        {TA_CENTER | TA_TOP, {30 - size.cx / 2, 15, 30 - size.cx / 2 + size.cx, 15 + size.cy}},
        {TA_LEFT | TA_BASELINE, {30, 15 - metrics.tmAscent, 30 + size.cx, 15 - metrics.tmAscent + size.cy}},
        {TA_LEFT | TA_BOTTOM, {30, 15 - size.cy, 30 + size.cx, 15}},
    };
    for (const Case& c : cases) {
        // White left over from the previous case would widen the bounds measured below.
        canvas.fill(RGB(0, 0, 255));
        SetTextAlign(canvas.dc, c.align);
        TextOut(canvas.dc, 30, 15, "Ab", 2);
        RECT cell = canvas.boundsOf(RGB(255, 255, 255));
        EXPECT_EQ(edges(cell), edges(c.cell)) << c.align;
    }
}

TEST(Text, drawtext_centres_a_single_line_in_its_rectangle) {
    Canvas canvas(80, 30, RGB(0, 0, 255));
    Selected font(canvas.dc, arial(-11));
    RECT box{0, 0, 80, 30};
    // The length -1 means the text runs to its terminating null. The result is the height of the
    // line, 12, which leaves 18 of the 30 rows: 9 above the cell, so it spans 9 to 21.
    EXPECT_EQ(DrawText(canvas.dc, "Mid", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 12);
    SIZE size{};
    GetTextExtentPoint(canvas.dc, "Mid", 3, &size);
    RECT cell = canvas.boundsOf(RGB(255, 255, 255));
    RECT expected{(80 - size.cx) / 2, 9, (80 - size.cx) / 2 + size.cx, 21};
    EXPECT_EQ(edges(cell), edges(expected));
    // The centred text has to go first, or its white cell would be measured along with the new
    // one.
    canvas.fill(RGB(0, 0, 255));
    DrawText(canvas.dc, "End", 3, &box, DT_RIGHT | DT_SINGLELINE);
    EXPECT_EQ(canvas.boundsOf(RGB(255, 255, 255)).right, 80);
}

TEST(Text, drawtext_hides_the_prefix_ampersand_and_underlines_its_letter) {
    Canvas plain(40, 14), prefixed(40, 14);
    // Stock fonts belong to the system, so they are neither put back nor deleted here.
    for (Canvas* canvas : {&plain, &prefixed}) SelectObject(canvas->dc, GetStockObject(ANSI_VAR_FONT));
    RECT box{0, 0, 40, 14};
    DrawText(plain.dc, "OK", 2, &box, DT_LEFT | DT_SINGLELINE);
    DrawText(prefixed.dc, "&OK", 3, &box, DT_LEFT | DT_SINGLELINE);
    int extra = prefixed.count(RGB(0, 0, 0)) - plain.count(RGB(0, 0, 0));
    EXPECT_GT(extra, 3);  // the same letters plus an underline under the O
    DrawText(plain.dc, "&OK", 3, &box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    RECT calc{0, 0, 200, 0};
    // DT_CALCRECT draws nothing and writes the size into the rectangle, replacing the 200. A
    // doubled ampersand stands for a single one, so the width must be that of "a&b".
    DrawText(plain.dc, "a&&b", 4, &calc, DT_CALCRECT | DT_SINGLELINE);
    SIZE size{};
    GetTextExtentPoint(plain.dc, "a&b", 3, &size);
    EXPECT_EQ(calc.right, size.cx);
}

TEST(Text, drawtext_wraps_words_to_the_rectangle_and_reports_the_height) {
    Canvas canvas(60, 60);
    SelectObject(canvas.dc, GetStockObject(ANSI_VAR_FONT));
    // The box is 10 pixels narrower than the canvas, so a line that runs too far would leave ink
    // beyond x 50.
    RECT box{0, 0, 50, 60};
    int height = DrawText(canvas.dc, "one two three four five", -1, &box, DT_LEFT | DT_WORDBREAK);
    EXPECT_GT(height, 12);
    // The text takes more than one line, and the height must be a whole number of 12-pixel lines.
    EXPECT_EQ(height % 12, 0);
    EXPECT_LE(canvas.boundsOf(RGB(0, 0, 0)).right, 50);
    // A line feed starts a new line even without DT_WORDBREAK: two lines of 12 make 24.
    EXPECT_EQ(DrawText(canvas.dc, "a\nb", -1, &box, DT_LEFT), 24);
}

TEST(Text, the_default_font_is_a_bold_arial_in_a_sixteen_pixel_cell) {
    Canvas canvas(1, 1);
    TEXTMETRIC metrics{};
    // No font has been selected, so these are the metrics of the font a new DC starts with.
    ASSERT_TRUE(GetTextMetrics(canvas.dc, &metrics));
    EXPECT_EQ(metrics.tmHeight, 16);
    EXPECT_EQ(metrics.tmWeight, FW_BOLD);
}

}  // namespace
