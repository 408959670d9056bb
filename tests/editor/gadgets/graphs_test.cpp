// The two envelope graphs as pixels: plotEnvelope's points, the sustain's red pixels, the captions.
#include <gtest/gtest.h>

#include "gadget_support.h"

namespace {

// Puts chosen envelope values into a bank, has the editor draw them and compares single pixels of
// the snapshots with literal colours. source1 and auxiliary pair offsets with values, params turns
// the pairs into bank options, and gadgets::play returns the pictures for expectPixels or inked.
// The last test runs the editor itself, since it needs two patches and a picture between two
// loads. Colours are held without alpha, so readings are masked to 24 bits first.
const QRgb black = 0x000000, blue = 0x0000FF, red = 0xFF0000, face = 0xC0C0C0;

struct Pixel {
    int x, y;
    QRgb colour;
};

// The envelope parameters as mkbank options: offsets and values.
std::vector<std::string> params(const std::vector<std::pair<int, int>>& values) {
    std::vector<std::string> options;
    for (auto [offset, value] : values) {
        options.push_back("--param");
        // {61, 100} becomes --param and 0:61=100; the 0 before the colon is the patch, the only
        // one in play's bank.
        options.push_back("0:" + std::to_string(offset) + "=" + std::to_string(value));
    }
    return options;
}

// Source 1 (delay, attack, volume, hold, decay, decay level, release) and the auxiliary envelope.
std::vector<std::pair<int, int>> source1(int time, int level, int decayLevel) {
    return {{65, time}, {71, time}, {61, level}, {73, time}, {75, time}, {77, decayLevel}, {79, time}};
}
std::vector<std::pair<int, int>> auxiliary(int time, int level, int decayLevel) {
    return {{155, time}, {157, time}, {167, level}, {159, time}, {161, time}, {163, decayLevel}, {165, time}};
}

void expectPixels(const QImage& image, const std::vector<Pixel>& pixels, const std::string& what) {
    // A fatal assertion leaves only this function, so the calling test goes on to its next case.
    ASSERT_FALSE(image.isNull()) << what;
    for (const Pixel& p : pixels)
        EXPECT_EQ(image.pixel(p.x, p.y) & 0xFFFFFF, p.colour) << what << " at " << p.x << ", " << p.y;
}

// Row 35 is the baseline. Volume 100 scaled by 64 of 127 is about 50, which is 12 pixels and puts
// the red on row 23. Times add up before the sustain: four of 127 make 508 units, 127 pixels, so
// the red run moves from columns 11-15 to 138-142.
TEST(Graphs, the_sampled_sources_graph_plots_each_envelope_at_four_units_a_pixel) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> values;
        std::vector<Pixel> pixels;
    } cases[] = {
        {"all times 0 at full level",
         source1(0, 127, 127),
         {{0, 35, black}, {1, 35, face}, {2, 35, black}, {10, 35, blue}, {10, 5, blue}, {11, 4, red}, {15, 4, red},
          {16, 4, blue}, {17, 34, blue}}},
        {"volume 100, decay level 64",
         source1(0, 100, 64),
         {{10, 11, blue}, {11, 23, red}, {15, 23, red}, {16, 23, blue}, {11, 10, face}}},
        {"all times 127",
         source1(127, 127, 127),
         {{41, 35, blue}, {137, 5, face}, {138, 4, red}, {142, 4, red}, {143, 4, blue}, {174, 34, blue}}},
    };
    for (const Case& c : cases) {
        gadgets::Played played = gadgets::play("", 5, params(c.values), {"korvanGraf"});
        expectPixels(played.snapshots.at(0), c.pixels, c.what);
    }
}

// The decay level scales the signed level: -127 by 64 of 127 is -64, 16 pixels below row 35, so
// the red lies on row 51. Level 64 gives about 32, 8 pixels up, on row 27.
TEST(Graphs, the_auxiliary_envelope_lies_above_or_below_its_baseline_by_the_signed_level) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> values;
        std::vector<Pixel> pixels;
    } cases[] = {
        {"level 0", auxiliary(0, 0, 64), {{11, 35, red}, {15, 35, red}, {10, 34, face}}},
        {"level 64, decay level 64", auxiliary(0, 64, 64), {{10, 20, blue}, {11, 27, red}, {15, 27, red}, {16, 27, blue}}},
        {"level -127, decay level 127", auxiliary(0, -127, 127), {{10, 65, blue}, {11, 66, red}, {15, 66, red}}},
        {"level -127, decay level 64", auxiliary(0, -127, 64), {{11, 51, red}, {15, 51, red}}},
    };
    for (const Case& c : cases) {
        gadgets::Played played = gadgets::play("", 5, params(c.values), {"korvanGra2"});
        expectPixels(played.snapshots.at(0), c.pixels, c.what);
    }
}

// Whether any black pixel lies in the box: a caption's text.
bool inked(const QImage& image, int left, int top, int right, int bottom) {
    // Both ends of the box count. The baseline's black dots on row 35 would count as ink too, so
    // callers start below them.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == black) return true;
    return false;
}

TEST(Graphs, a_source_without_a_sample_is_captioned_none_and_its_envelope_still_drawn) {
    // mkbank's patch has a sample on source 1 and none on source 2.
    gadgets::Played played = gadgets::play("", 5, params(source1(0, 127, 127)), {"korvanGraf"});
    const QImage& graph = played.snapshots.at(0);
    ASSERT_FALSE(graph.isNull());
    EXPECT_TRUE(inked(graph, 5, 37, 60, 49));      // "Sampled source 1"
    EXPECT_FALSE(inked(graph, 100, 37, 140, 49));  // ... and nothing after it
    EXPECT_TRUE(inked(graph, 100, 84, 140, 96));   // "Sampled source 2 (none)"
    // With a sample on source 2 the same box is empty, so the ink found above was the "(none)".
    gadgets::Played both = gadgets::play("", 5, {"--sample", "0:2=3"}, {"korvanGraf"});
    EXPECT_FALSE(inked(both.snapshots.at(0), 100, 84, 140, 96));
}

TEST(Graphs, a_load_repaints_both_graphs_from_the_new_patch) {
    korvan::Editor editor;
    std::vector<std::string> options = {"--count", "2"};
    for (auto [offset, value] : source1(0, 127, 127)) {
        options.push_back("--param");
        options.push_back("1:" + std::to_string(offset) + "=" + std::to_string(value));
    }
    for (auto [offset, value] : auxiliary(0, 64, 64)) {
        options.push_back("--param");
        options.push_back("1:" + std::to_string(offset) + "=" + std::to_string(value));
    }
    std::string bank = editor.bank("two.cbk", options);
    std::string before = editor.sandbox.path("before.png"), after = editor.sandbox.path("after.png");
    std::string after2 = editor.sandbox.path("after2.png");
    editor.run(std::string(korvan::chooseOutput) + "\ndialog Load Patch: push 1\nsnapshot korvanGraf " + before +
                   "\ncommand 106\ndialog Load Patch: select 101 1; push 1\nsnapshot korvanGraf " + after +
                   "\nsnapshot korvanGra2 " + after2 + "\n",
               {bank});
    QImage first(QString::fromStdString(before)), second(QString::fromStdString(after));
    // A null image could pass the not-red check below, so it is ruled out first.
    ASSERT_FALSE(first.isNull());
    // Column 13 is the middle of the sustain when all times are 0. Red here already would leave
    // the check after the second load proving no repaint.
    EXPECT_NE((first.pixel(13, 4) & 0xFFFFFF), red);
    expectPixels(second, {{13, 4, red}}, "the second patch's source 1");
    expectPixels(QImage(QString::fromStdString(after2)), {{13, 27, red}}, "the second patch's auxiliary envelope");
}

}  // namespace
