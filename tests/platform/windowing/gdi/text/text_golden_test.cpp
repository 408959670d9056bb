// The layer's text against the recorded corpus: metrics, advances, extents and pixels of every font
// the suite creates, every 8-bit code and the editor's resource strings (golden.txt, made by text_golden),
// drawn from the font files and, without them, through Qt; and fontconfig left unstarted by the first.
#include <QGuiApplication>

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "gdi/font.h"
#include "platform.h"
#include "text_corpus.h"

// Qt starts fontconfig with FcInit when it first needs its font database. This definition, exported by
// the test program, stands in front of the library's and counts the calls.
static int fontconfigStarts = 0;
extern "C" int FcInit() {
    ++fontconfigStarts;
    static auto* const next = reinterpret_cast<int (*)()>(dlsym(RTLD_NEXT, "FcInit"));
    return next ? next() : 0;
}

const ResourceTable programResources = {nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

namespace {

std::vector<std::string> goldenRecords() {
    std::vector<std::string> lines;
    std::ifstream file(TEXT_GOLDEN_FILE);
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

// Compares the records line by line and names the first differences (the key is the record up to its numbers).
void expectRecordsAsGolden(const std::vector<std::string>& golden) {
    ASSERT_FALSE(golden.empty()) << "no records in " << TEXT_GOLDEN_FILE;
    std::vector<std::string> drawn = corpus::records(corpus::stringsOf(golden));
    ASSERT_EQ(drawn.size(), golden.size());
    int differences = 0;
    for (size_t i = 0; i < golden.size(); ++i) {
        if (drawn[i] == golden[i]) continue;
        if (++differences <= 20) ADD_FAILURE() << "expected: " << golden[i] << "\n  drawn:    " << drawn[i];
    }
    EXPECT_EQ(differences, 0) << "records differ from " << TEXT_GOLDEN_FILE
                              << " (text_golden --pictures shows the glyphs)";
}

TEST(TextGolden, fonts_from_their_files_draw_the_recorded_text_without_starting_fontconfig) {
    int before = fontconfigStarts;
    expectRecordsAsGolden(goldenRecords());
    EXPECT_EQ(fontconfigStarts, before);
}

// On a machine without the files the faces come from Qt, which finds them through fontconfig.
TEST(TextGolden, without_the_font_files_qt_draws_the_same_text) {
    std::vector<std::string> directories = gdi::fontDirectories();
    gdi::setFontDirectories({});
    expectRecordsAsGolden(goldenRecords());
    EXPECT_GT(fontconfigStarts, 0);
    gdi::setFontDirectories(directories);
}

// Sizes no screen shows are held to a largest one rather than overflowing or filling memory.
TEST(TextGolden, a_font_of_any_size_measures_and_draws) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 64, 64);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    for (int height : {INT_MIN, -100000, 100000, INT_MAX}) {
        HFONT font = CreateFont(height, height < 0 ? INT_MAX : 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                                PROOF_QUALITY, 0, "Arial");
        HGDIOBJ oldFont = SelectObject(dc, font);
        TEXTMETRIC metrics{};
        EXPECT_TRUE(GetTextMetrics(dc, &metrics)) << height;
        EXPECT_GT(metrics.tmHeight, 0) << height;
        EXPECT_LE(metrics.tmHeight, 2048) << height;
        EXPECT_TRUE(TextOut(dc, 0, 0, "Ag", 2)) << height;
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
