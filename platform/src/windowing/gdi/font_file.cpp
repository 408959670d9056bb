// Fonts from their files through FreeType, without fontconfig: the platform's face names are found in a
// table of our own (the metric-compatible Liberation faces stand for "Arial", "Courier New" and "Times
// New Roman"), each file is loaded once and each size set once for the process, and glyphs are
// rendered in monochrome with the font's own hinting: the pixels and metrics Qt gives the same face with
// antialiasing off and full hinting. The glyphs rendered are kept between runs (glyph_cache.h).
#include <sys/stat.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <strings.h>
#include <utility>

#include "font.h"
#include "glyph_cache.h"

namespace gdi {

struct FileFont {
    FT_Face face = nullptr;  // owned by its file's entry
    FT_Size size = nullptr;  // owned by the face
    // The glyphs rendered so far or read from the kept file, which is read at the first glyph asked for.
    glyphcache::Source source;
    glyphcache::Glyphs glyphs;
    bool keptRead = false;
    bool rendered = false;  // glyphs the kept file lacks
};

namespace {

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

constexpr FT_Int32 glyphLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH | FT_LOAD_TARGET_MONO;

// One font file: its face, what the file was when it was opened, and the face at each size it is used
// in (by x and y size in 26.6 points).
struct FontFile {
    FacePtr face;
    glyphcache::Source identity;
    std::map<std::pair<long, long>, FileFont> sizes;
};

struct Files {
    LibraryPtr library;
    bool libraryFailed = false;
    // Debian's fonts-liberation2, then fonts-liberation: the newer version first, as fontconfig chooses.
    std::vector<std::string> directories = {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation"};
    std::map<std::string, std::unique_ptr<FontFile>> loaded;  // by file name; null when it cannot be loaded
    std::optional<std::string> keptGlyphs;  // the folder of kept glyphs, found at its first use
};

Files& files() {
    static Files state;
    return state;
}

// The platform's face names and the file family that stands for each.
struct FaceName {
    const char* name;
    const char* family;
};
const FaceName faceNames[] = {
    {"", "LiberationSans"},
    {"Arial", "LiberationSans"},
    {"Helv", "LiberationSans"},
    {"Helvetica", "LiberationSans"},
    {"MS Sans Serif", "LiberationSans"},
    {"MS Shell Dlg", "LiberationSans"},
    {"System", "LiberationSans"},
    {"Liberation Sans", "LiberationSans"},
    {"Courier", "LiberationMono"},
    {"Courier New", "LiberationMono"},
    {"Liberation Mono", "LiberationMono"},
    {"Times New Roman", "LiberationSerif"},
    {"Tms Rmn", "LiberationSerif"},
    {"Liberation Serif", "LiberationSerif"},
};

const char* familyOf(const char* faceName) {
    for (const FaceName& entry : faceNames)
        if (strcasecmp(faceName, entry.name) == 0) return entry.family;
    return nullptr;
}

// The file of a family's style. The faces come in regular and bold: a weight goes to the nearer of the
// two (550, halfway, to the regular one).
std::string fileNameOf(const char* family, int weight, bool italic) {
    bool bold = weight > 550;
    const char* style = bold ? (italic ? "BoldItalic" : "Bold") : (italic ? "Italic" : "Regular");
    return std::string(family) + '-' + style + ".ttf";
}

FT_Library library() {
    Files& state = files();
    if (!state.library && !state.libraryFailed) {
        FT_Library opened = nullptr;
        if (FT_Init_FreeType(&opened) == 0)
            state.library.reset(opened);
        else
            state.libraryFailed = true;
    }
    return state.library.get();
}

FontFile* fileOf(const std::string& name) {
    Files& state = files();
    auto found = state.loaded.find(name);
    if (found != state.loaded.end()) return found->second.get();
    std::unique_ptr<FontFile>& entry = state.loaded[name];
    FT_Library ft = library();
    if (!ft) return nullptr;
    for (const std::string& directory : state.directories) {
        std::string path = directory + '/' + name;
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) continue;
        FT_Face face = nullptr;
        if (FT_New_Face(ft, path.c_str(), 0, &face) != 0) continue;
        FacePtr owned(face);
        if (!FT_IS_SCALABLE(face) || !FT_IS_SFNT(face)) continue;
        entry = std::make_unique<FontFile>();
        entry->face = std::move(owned);
        glyphcache::Source& identity = entry->identity;
        identity.fontPath = path;
        identity.device = info.st_dev, identity.inode = info.st_ino, identity.size = static_cast<uint64_t>(info.st_size);
        identity.changedSeconds = info.st_mtim.tv_sec, identity.changedNanoseconds = info.st_mtim.tv_nsec;
        identity.loadFlags = static_cast<uint32_t>(glyphLoadFlags);
        FT_Int major = 0, minor = 0, patch = 0;
        FT_Library_Version(ft, &major, &minor, &patch);
        identity.engineVersion = static_cast<uint32_t>(major << 16 | minor << 8 | patch);
        if (const char* properties = std::getenv("FREETYPE_PROPERTIES")) identity.engineProperties = properties;
        break;
    }
    return entry.get();
}

// The face at a pixel size, stretched across (in per cent) as Qt stretches it: x and y sizes in 26.6.
FileFont* sizedFace(FontFile& file, int pixelSize, int stretch) {
    long ysize = static_cast<long>(pixelSize) * 64;
    long xsize = ysize * stretch / 100;
    auto found = file.sizes.find({xsize, ysize});
    if (found != file.sizes.end()) return &found->second;
    FT_Face face = file.face.get();
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0) return nullptr;
    if (FT_Activate_Size(size) != 0 || FT_Set_Char_Size(face, xsize, ysize, 0, 0) != 0) {
        FT_Done_Size(size);
        return nullptr;
    }
    FileFont& sized = file.sizes[{xsize, ysize}];
    sized.face = face;
    sized.size = size;
    sized.source = file.identity;
    sized.source.xsize = xsize, sized.source.ysize = ysize;
    return &sized;
}

// A 26.6 length in whole pixels, halves up.
int roundedPixels(FT_Pos length) {
    return static_cast<int>(std::floor((length + 32) / 64.0));
}

// The ascent the strike-out is placed by, a third of it above the baseline: the OS/2 table's (its
// typographic one where the font asks for that) rounded to 1/64 pixel and then to a pixel, as Qt has it,
// which is a pixel more than tmAscent where the first rounding reaches the half.
int strikeOutAscent(const TT_OS2& os2, int pixelSize, double unitsPerEm) {
    constexpr FT_UShort useTypoMetrics = 0x80;
    int units = (os2.fsSelection & useTypoMetrics) ? os2.sTypoAscender : os2.usWinAscent;
    long sixtyFourths = std::lround(units * pixelSize / unitsPerEm * 64);
    return static_cast<int>((sixtyFourths + 32) >> 6);
}

FT_UInt glyphIndexOf(FT_Face face, char16_t character) {
    FT_UInt index = FT_Get_Char_Index(face, character);
    // A font without a no-break space or a tab draws the space for them.
    if (index == 0 && (character == 0xA0 || character == '\t')) index = FT_Get_Char_Index(face, ' ');
    return index;
}

}  // namespace

bool realiseFromFile(const LOGFONT& logFont, FontFace& face) {
    const char* family = familyOf(logFont.lfFaceName);
    if (!family) return false;
    FontFile* file = fileOf(fileNameOf(family, face.weight, logFont.lfItalic != 0));
    if (!file) return false;
    FT_Face ft = file->face.get();
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
    double unitsPerEm = ft->units_per_EM;
    if (!os2 || !hhea || unitsPerEm <= 0 || os2->usWinAscent + os2->usWinDescent == 0) return false;
    int winAscent = os2->usWinAscent, winDescent = os2->usWinDescent;

    // A negative height is the em size in pixels, a positive one the cell's (ascent and descent).
    int requested = logFont.lfHeight != 0 ? logFont.lfHeight : -11;
    int pixelSize = requested < 0 ? -requested
                                  : std::max(1, static_cast<int>(std::lround(requested * unitsPerEm / (winAscent + winDescent))));
    int ascent = scaled(winAscent, pixelSize, unitsPerEm);
    int descent = scaled(winDescent, pixelSize, unitsPerEm);
    int aveCharWidth = scaled(os2->xAvgCharWidth, pixelSize, unitsPerEm);
    int external = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
    // A width narrows or widens the glyphs by the ratio of the average widths, in whole per cent.
    int stretch = 100;
    if (logFont.lfWidth > 0 && aveCharWidth > 0) {
        stretch = std::clamp(100 * logFont.lfWidth / aveCharWidth, 1, 4000);
        aveCharWidth = logFont.lfWidth;
    }
    FileFont* sized = sizedFace(*file, pixelSize, stretch);
    if (!sized) return false;

    const FT_Size_Metrics& metrics = sized->size->metrics;
    FT_Pos thickness = FT_MulFix(ft->underline_thickness, metrics.y_scale);
    FT_Pos underlineCentre = -FT_MulFix(ft->underline_position, metrics.y_scale);
    face.file = sized;
    face.pixelSize = pixelSize;
    face.ascent = ascent;
    face.descent = descent;
    face.internalLeading = ascent + descent - pixelSize;
    face.externalLeading = std::max(0, scaled(external, pixelSize, unitsPerEm));
    face.aveCharWidth = aveCharWidth;
    face.maxCharWidth = roundedPixels(metrics.max_advance);
    // The underline's top is the font's underline centre less half its thickness, as Qt places it.
    face.underlinePosition = std::max(1, roundedPixels(underlineCentre - thickness / 2));
    face.lineWidth = std::max(1, roundedPixels(std::max<FT_Pos>(thickness, 64)));
    face.strikeOutPosition = std::max(1, strikeOutAscent(*os2, pixelSize, unitsPerEm) / 3);
    return true;
}

namespace {

// Renders one glyph; false when FreeType failed on the way (the glyph is then not kept for later runs).
bool renderGlyph(const FileFont& font, unsigned char code, Glyph& glyph) {
    FT_Face ft = font.face;
    if (FT_Activate_Size(font.size) != 0) return false;
    FT_UInt index = glyphIndexOf(ft, characterOf(code));
    FT_Error error = FT_Load_Glyph(ft, index, glyphLoadFlags);
    // A glyph whose hinting program fails is drawn with the automatic hinter instead.
    if (error == FT_Err_Too_Few_Arguments || error == FT_Err_Execution_Too_Long)
        error = FT_Load_Glyph(ft, index, glyphLoadFlags | FT_LOAD_FORCE_AUTOHINT);
    if (error != 0) return false;
    FT_GlyphSlot slot = ft->glyph;
    glyph.advance = roundedPixels(slot->advance.x);
    if (inkless(code)) return true;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || bitmap.pitch <= 0) return false;
    if (bitmap.width == 0 || bitmap.rows == 0) return true;
    glyph.left = slot->bitmap_left;
    glyph.top = -slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.mask.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
    for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x)
            glyph.mask[static_cast<size_t>(y) * glyph.width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
    return true;
}

const std::string& keptGlyphsDirectory() {
    Files& state = files();
    if (!state.keptGlyphs) state.keptGlyphs = glyphcache::defaultDirectory();
    return *state.keptGlyphs;
}

}  // namespace

void renderFileGlyph(const FontFace& face, unsigned char code, Glyph& glyph) {
    FileFont& font = *face.file;
    if (!font.keptRead) {
        font.keptRead = true;
        const std::string& directory = keptGlyphsDirectory();
        if (!directory.empty()) glyphcache::read(directory + '/' + glyphcache::fileName(font.source), font.source, font.glyphs);
    }
    Glyph& known = font.glyphs[code];
    if (!known.ready) {
        Glyph rendered;
        if (!renderGlyph(font, code, rendered)) {
            glyph = std::move(rendered);
            glyph.ready = true;
            return;
        }
        known = std::move(rendered);
        known.ready = true;
        font.rendered = true;
    }
    glyph = known;
}

void keepRenderedGlyphs() {
    Files& state = files();
    for (auto& [name, file] : state.loaded) {
        if (!file) continue;
        for (auto& [size, font] : file->sizes) {
            if (!font.rendered) continue;
            font.rendered = false;
            const std::string& directory = keptGlyphsDirectory();
            if (!directory.empty()) glyphcache::write(directory, glyphcache::fileName(font.source), font.source, font.glyphs);
        }
    }
}

std::string glyphCacheDirectory() {
    return keptGlyphsDirectory();
}

void setGlyphCacheDirectory(std::string directory) {
    Files& state = files();
    dropRealisedFonts();
    state.loaded.clear();
    state.keptGlyphs = std::move(directory);
}

std::vector<std::string> fontDirectories() {
    return files().directories;
}

void setFontDirectories(std::vector<std::string> directories) {
    Files& state = files();
    dropRealisedFonts();
    state.loaded.clear();
    state.directories = std::move(directories);
}

}  // namespace gdi
