// The layer's text against the recorded corpus: metrics, advances, extents and pixels of every font
// the suite creates, every 8-bit code and the editor's resource strings (golden.txt, made by text_golden),
// drawn from the font files and, without them, through Qt; and fontconfig left unstarted by the first.
// The glyphs kept between runs draw the same, and a kept file that is damaged or stale is made anew.
#include <QGuiApplication>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "gdi/font.h"
#include "gdi/glyph_cache.h"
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

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Copies of the font files and a folder for kept glyphs in a scratch folder, the layer's while the
// fixture lives. Each run() is a run of a program: its fonts realised anew, the corpus drawn and held
// to golden.txt, and at its end the glyphs it had to render kept.
class KeptGlyphs : public testing::Test {
protected:
    fs::path root, fonts, kept;
    std::vector<std::string> layerFonts = gdi::fontDirectories();

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kept-glyphs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern, fonts = root / "fonts", kept = root / "kept";
        fs::create_directories(fonts);
        for (const std::string& directory : layerFonts)
            if (fs::is_directory(directory))
                for (const fs::directory_entry& entry : fs::directory_iterator(directory))
                    if (!fs::exists(fonts / entry.path().filename())) fs::copy_file(entry.path(), fonts / entry.path().filename());
        gdi::setFontDirectories({fonts.string()});
    }
    void TearDown() override {
        gdi::setGlyphCacheDirectory("");
        gdi::setFontDirectories(layerFonts);
        fs::remove_all(root);
    }
    void run() {
        gdi::setGlyphCacheDirectory(kept.string());
        expectRecordsAsGolden(goldenRecords());
        gdi::keepRenderedGlyphs();
    }
    // The kept files by name: their bytes and inodes (a file written again has a new one).
    std::map<std::string, std::pair<std::string, ino_t>> keptFiles() const {
        std::map<std::string, std::pair<std::string, ino_t>> files;
        if (!fs::is_directory(kept)) return files;
        for (const fs::directory_entry& entry : fs::directory_iterator(kept)) {
            struct stat info {};
            stat(entry.path().c_str(), &info);
            files[entry.path().filename().string()] = {bytesOf(entry.path()), info.st_ino};
        }
        return files;
    }
};

TEST_F(KeptGlyphs, a_later_run_draws_the_recorded_text_from_the_kept_glyphs_alone) {
    run();
    auto first = keptFiles();
    // A file for each font file and size the corpus draws in, and nothing left beside them.
    ASSERT_GE(first.size(), 10u);
    for (const auto& [name, file] : first) EXPECT_TRUE(name.ends_with(".glyphs")) << name;
    run();
    // Nothing had to be rendered, so nothing was written again.
    EXPECT_EQ(keptFiles(), first);
}

// Each kind of bad kept file, in every file at once: the text is drawn as recorded all the same, the
// files are made anew, and the run after draws from them alone.
TEST_F(KeptGlyphs, a_damaged_foreign_or_stale_kept_file_is_ignored_and_made_anew) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& file, const std::string& bytes)> spoil;
        bool madeAnew;  // false: a folder in the file's place cannot be replaced, its glyphs are rendered every run
    } cases[] = {
        {"cut to half its length", [](const fs::path& f, const std::string& b) { writeBytes(f, b.substr(0, b.size() / 2)); }, true},
        {"cut by its last byte", [](const fs::path& f, const std::string& b) { writeBytes(f, b.substr(0, b.size() - 1)); }, true},
        {"empty", [](const fs::path& f, const std::string&) { writeBytes(f, ""); }, true},
        {"another program's file", [](const fs::path& f, const std::string&) { writeBytes(f, "[configuration]\nmidiout=201\n"); }, true},
        {"one byte of a mask changed",
         [](const fs::path& f, std::string b) {
             b[b.size() - 20] ^= 0x10;
             writeBytes(f, b);
         },
         true},
        {"a folder in its place",
         [](const fs::path& f, const std::string&) {
             fs::remove(f);
             fs::create_directory(f);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(kept);
        run();
        auto made = keptFiles();
        ASSERT_FALSE(made.empty());
        for (const auto& [name, file] : made) c.spoil(kept / name, file.first);
        run();
        auto again = keptFiles();
        if (c.madeAnew) {
            ASSERT_EQ(again.size(), made.size());
            for (const auto& [name, file] : made) EXPECT_EQ(again[name].first, file.first) << name;
        }
        run();
        EXPECT_EQ(keptFiles(), again);
    }
}

// A font file changed since its glyphs were kept (a new version of the package) has them rendered
// again, and the kept file then speaks for the new one.
TEST_F(KeptGlyphs, glyphs_kept_for_a_font_file_since_changed_are_rendered_again) {
    run();
    auto before = keptFiles();
    for (const fs::directory_entry& entry : fs::directory_iterator(fonts)) {
        const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, entry.path().c_str(), times, 0), 0);
    }
    run();
    auto after = keptFiles();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, file] : before) EXPECT_NE(after[name], file) << name;
    run();
    EXPECT_EQ(keptFiles(), after);
}

// What a kept file says about sizes and counts is checked against the bytes it has, even where its
// check sum is right (a file made by another program on purpose).
TEST(KeptGlyphFile, is_read_only_when_every_count_and_size_fits_its_bytes_and_its_source) {
    namespace cache = gdi::glyphcache;
    std::string pattern = (fs::temp_directory_path() / "kept-glyph-file-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    cache::Source source{"/fonts/Face.ttf", 1, 2, 3, 4, 5, 704, 704, 8, 0x020c01, "truetype:interpreter-version=40"};
    cache::Glyphs glyphs;
    glyphs['A'] = {true, 7, 1, -8, 3, 2, {1, 0, 1, 0, 1, 0}};
    glyphs['B'] = {true, 6, 0, -8, 2, 2, {1, 1, 0, 1}};
    glyphs[' '] = {true, 3, 0, 0, 0, 0, {}};
    const std::string name = cache::fileName(source);
    ASSERT_TRUE(cache::write(folder.string(), name, source, glyphs));
    const std::string good = bytesOf(folder / name);

    auto fnv1a = [](const std::string& bytes) {
        uint64_t hash = 0xcbf29ce484222325ULL;
        for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001b3ULL;
        return hash;
    };
    // The body with a field overwritten at an offset, summed again.
    auto patched = [&](size_t offset, const void* value, size_t length) {
        std::string body = good.substr(0, good.size() - 8);
        if (offset + length > body.size()) body.resize(offset + length);
        std::memcpy(body.data() + offset, value, length);
        uint64_t sum = fnv1a(body);
        return body + std::string(reinterpret_cast<const char*>(&sum), 8);
    };
    const size_t countAt = 8 + 4 + source.fontPath.size() + 3 * 8 + 2 * 8 + 2 * 8 + 2 * 4 + 4 + source.engineProperties.size();
    const size_t first = countAt + 4;            // the space: code, advance, left, top, width, height
    const size_t second = first + 1 + 5 * 4;     // 'A', after the space's empty mask
    const uint32_t tooMany = 257, oneMore = 4;
    const int32_t huge = 8193, negative = -1, beyond = 1000, farOff = INT32_MAX;
    const uint8_t codeOfA = 'A';
    struct Case {
        const char* what;
        std::string bytes;
        bool read;
    } cases[] = {
        {"as written", good, true},
        {"more glyphs than codes", patched(countAt, &tooMany, 4), false},
        {"a glyph more than it holds", patched(countAt, &oneMore, 4), false},
        {"a mask wider than any", patched(second + 13, &huge, 4), false},
        {"a mask of a negative height", patched(second + 17, &negative, 4), false},
        {"a mask larger than the bytes left", patched(second + 13, &beyond, 4), false},
        {"a mask box far off the pen", patched(second + 5, &farOff, 4), false},
        {"an advance beyond any glyph's", patched(second + 1, &farOff, 4), false},
        {"one code twice", patched(first, &codeOfA, 1), false},
        {"a byte after the last glyph", patched(good.size() - 8, "x", 1), false},
    };
    for (const Case& c : cases) {
        writeBytes(folder / name, c.bytes);
        cache::Glyphs read;
        EXPECT_EQ(cache::read((folder / name).string(), source, read), c.read) << c.what;
        if (!c.read) {
            for (const gdi::Glyph& glyph : read) EXPECT_FALSE(glyph.ready) << c.what;
            continue;
        }
        for (unsigned char code : {'A', 'B', ' '}) {
            EXPECT_TRUE(read[code].ready) << c.what;
            EXPECT_EQ(read[code].advance, glyphs[code].advance) << c.what;
            EXPECT_EQ(read[code].top, glyphs[code].top) << c.what;
            EXPECT_EQ(read[code].mask, glyphs[code].mask) << c.what;
        }
        EXPECT_FALSE(read['C'].ready);
    }

    // Kept for another source: any one of its fields differs.
    writeBytes(folder / name, good);
    std::vector<std::function<void(cache::Source&)>> others = {
        [](cache::Source& s) { s.fontPath = "/fonts/Other.ttf"; },  [](cache::Source& s) { ++s.device; },
        [](cache::Source& s) { ++s.inode; },                        [](cache::Source& s) { ++s.size; },
        [](cache::Source& s) { ++s.changedSeconds; },               [](cache::Source& s) { ++s.changedNanoseconds; },
        [](cache::Source& s) { s.xsize += 64; },                    [](cache::Source& s) { s.ysize += 64; },
        [](cache::Source& s) { s.loadFlags ^= 1; },                 [](cache::Source& s) { ++s.engineVersion; },
        [](cache::Source& s) { s.engineProperties.clear(); },
    };
    for (size_t i = 0; i < others.size(); ++i) {
        cache::Source other = source;
        others[i](other);
        cache::Glyphs read;
        EXPECT_FALSE(cache::read((folder / name).string(), other, read)) << "field " << i;
    }
    fs::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The corpus is drawn from the font files themselves unless a test keeps glyphs in a folder of its own.
    gdi::setGlyphCacheDirectory("");
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
