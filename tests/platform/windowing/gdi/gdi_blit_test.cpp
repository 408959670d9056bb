// Fills and blits: FillRect, PatBlt, BitBlt with its raster operations.
#include "gdi_support.h"

namespace {

// Paints small canvases with fills and blits and compares the result pixel by pixel. Strip makes a
// one-row canvas from a list of colours; BlitRopTest uses two of them, one pixel each, to judge a
// raster operation by a single source and destination colour. The remaining blit tests cover
// placement, clipping, overlap and monochrome sources.
TEST(Fill, fillrect_stops_short_of_right_and_bottom) {
    Canvas canvas(6, 5);
    RECT box{1, 1, 5, 4};
    FillRect(canvas.dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT inner{2, 2, 4, 3};
    FillRect(canvas.dc, &inner, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    EXPECT_PICTURE(canvas, "......", ".####.", ".#gg#.", ".####.", "......");
}

TEST(Fill, patblt_paints_the_brush_and_the_constant_operations) {
    Canvas canvas(4, 1);
    SelectObject(canvas.dc, GetStockObject(LTGRAY_BRUSH));
    PatBlt(canvas.dc, 0, 0, 1, 1, PATCOPY);
    PatBlt(canvas.dc, 1, 0, 1, 1, BLACKNESS);
    // From x = 3 a width of -1 covers column 2 only, where white is inverted to black.
    PatBlt(canvas.dc, 3, 0, -1, 1, DSTINVERT);  // negative extents count from the corner
    EXPECT_PICTURE(canvas, "g##.");
    PatBlt(canvas.dc, 0, 0, 4, 1, WHITENESS);
    EXPECT_PICTURE(canvas, "....");
}

// A source DC whose bitmap holds the colours given, one per column.
struct Strip : Canvas {
    // The base class must create the bitmap first, because SetPixel needs its DC and the loop its
    // width.
    explicit Strip(const std::vector<COLORREF>& colors) : Canvas(static_cast<int>(colors.size()), 1) {
        for (int x = 0; x < width; ++x) SetPixel(dc, x, 0, colors[x]);
    }
};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct RopCase {
    const char* name;
    DWORD rop;
    COLORREF source, dest, expected;
};

class BlitRopTest : public testing::TestWithParam<RopCase> {};

TEST_P(BlitRopTest, combines_source_and_destination_bit_by_bit) {
    const RopCase& c = GetParam();
    Strip source({c.source});
    Strip target({c.dest});
    BitBlt(target.dc, 0, 0, 1, 1, source.dc, 0, 0, c.rop);
    EXPECT_EQ(target.at(0, 0), c.expected);
}

// Operations work on each colour channel alone. For srcand, 0xF0 and 0x3C share the bits 0x30, and
// 0x0F and 0x3C share 0x0C; for notsrccopy, 15 becomes 255 - 15 = 240.
INSTANTIATE_TEST_SUITE_P(
    Rops, BlitRopTest,
    testing::Values(RopCase{"srccopy", SRCCOPY, RGB(10, 20, 30), RGB(1, 2, 3), RGB(10, 20, 30)},
                    RopCase{"srcand_keeps_common_bits", SRCAND, RGB(0xF0, 0x0F, 0xFF), RGB(0x3C, 0x3C, 0x00), RGB(0x30, 0x0C, 0x00)},
                    RopCase{"srcand_black_source_blacks_out", SRCAND, RGB(0, 0, 0), RGB(200, 100, 50), RGB(0, 0, 0)},
                    RopCase{"srcand_white_source_keeps", SRCAND, RGB(255, 255, 255), RGB(200, 100, 50), RGB(200, 100, 50)},
                    RopCase{"srcpaint_merges_bits", SRCPAINT, RGB(0xF0, 0x00, 0x01), RGB(0x0F, 0x80, 0x02), RGB(0xFF, 0x80, 0x03)},
                    RopCase{"srcinvert_xors", SRCINVERT, RGB(0xFF, 0x0F, 0x00), RGB(0x0F, 0x0F, 0xAA), RGB(0xF0, 0x00, 0xAA)},
                    RopCase{"srcinvert_black_source_keeps", SRCINVERT, RGB(0, 0, 0), RGB(7, 8, 9), RGB(7, 8, 9)},
                    RopCase{"notsrccopy_inverts_source", NOTSRCCOPY, RGB(0, 255, 15), RGB(1, 2, 3), RGB(255, 0, 240)},
                    RopCase{"dstinvert_ignores_source", DSTINVERT, RGB(1, 2, 3), RGB(0, 255, 15), RGB(255, 0, 240)}),
    [](const testing::TestParamInfo<RopCase>& info) { return std::string(info.param.name); });

TEST(Blit, bitblt_copies_a_memory_bitmap_to_the_place_asked_and_clips_at_the_edges) {
    // The two pixels set below turn the red face into the rows "#rr" and "rrb", so a shifted or
    // mirrored copy would show.
    Canvas face(3, 2, RGB(255, 0, 0));
    SetPixel(face.dc, 0, 0, RGB(0, 0, 0));
    SetPixel(face.dc, 2, 1, RGB(0, 0, 255));
    Canvas target(5, 3);
    BitBlt(target.dc, 1, 1, 3, 2, face.dc, 0, 0, SRCCOPY);
    EXPECT_PICTURE(target, ".....", ".#rr.", ".rrb.");
    target.fill(RGB(255, 255, 255));
    // At y = -1 the face's top row falls off the target and its second row lands on row 0; at x =
    // 3 only two of its three columns fit, leaving "rr".
    BitBlt(target.dc, 3, -1, 3, 2, face.dc, 0, 0, SRCCOPY);
    EXPECT_PICTURE(target, "...rr", ".....", ".....");
}

TEST(Blit, bitblt_within_one_dc_reads_the_source_before_writing) {
    Strip strip({RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 255, 255), RGB(255, 255, 255)});
    // Source and destination overlap in columns 1 and 2. Copying one pixel at a time from the left
    // would carry the black of column 0 along and give "####." in place of "##rb.".
    BitBlt(strip.dc, 1, 0, 3, 1, strip.dc, 0, 0, SRCCOPY);
    EXPECT_PICTURE(strip, "##rb.");
}

TEST(Blit, monochrome_source_takes_the_destinations_text_and_background_colours) {
    // A new memory DC holds a 1 x 1 monochrome bitmap.
    HDC source = CreateCompatibleDC(nullptr);
    Canvas target(3, 1, RGB(192, 192, 192));
    // Black source pixels take this text colour and white ones the background colour, which is
    // still white. So the white blit gives '.', the black one 'r', and column 2 keeps its grey.
    SetTextColor(target.dc, RGB(255, 0, 0));
    PatBlt(source, 0, 0, 1, 1, WHITENESS);
    BitBlt(target.dc, 0, 0, 1, 1, source, 0, 0, SRCCOPY);
    PatBlt(source, 0, 0, 1, 1, BLACKNESS);
    BitBlt(target.dc, 1, 0, 1, 1, source, 0, 0, SRCCOPY);
    EXPECT_PICTURE(target, ".rg");
    DeleteDC(source);
}

}  // namespace
