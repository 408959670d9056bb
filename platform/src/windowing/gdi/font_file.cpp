// Fonts from their files through FreeType, without fontconfig: the platform's face names are found in a
// table of our own (the metric-compatible Liberation faces stand for "Arial", "Courier New" and "Times
// New Roman"), each file is loaded once and each size set once for the process, and glyphs are
// rendered in monochrome with the font's own hinting: the pixels and metrics Qt gives the same face with
// antialiasing off and full hinting.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <strings.h>
#include <utility>

#include "font.h"

namespace gdi {

struct FileFont {
    FT_Face face = nullptr;  // owned by its file's entry
    FT_Size size = nullptr;  // owned by the face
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

// One font file: its face, and the face at each size it is used in (by x and y size in 26.6 points).
struct FontFile {
    FacePtr face;
    std::map<std::pair<long, long>, FileFont> sizes;
};

struct Files {
    LibraryPtr library;
    bool libraryFailed = false;
    // Debian's fonts-liberation2, then fonts-liberation: the newer version first, as fontconfig chooses.
    std::vector<std::string> directories = {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation"};
    std::map<std::string, std::unique_ptr<FontFile>> loaded;  // by file name; null when it cannot be loaded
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
        FT_Face face = nullptr;
        if (FT_New_Face(ft, path.c_str(), 0, &face) != 0) continue;
        FacePtr owned(face);
        if (!FT_IS_SCALABLE(face) || !FT_IS_SFNT(face)) continue;
        entry = std::make_unique<FontFile>();
        entry->face = std::move(owned);
        break;
    }
    return entry.get();
}

// The face at a pixel size, stretched across (in per cent) as Qt stretches it: x and y sizes in 26.6.
const FileFont* sizedFace(FontFile& file, int pixelSize, int stretch) {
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
    const FileFont* sized = sizedFace(*file, pixelSize, stretch);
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

void renderFileGlyph(const FontFace& face, unsigned char code, Glyph& glyph) {
    const FileFont& font = *face.file;
    FT_Face ft = font.face;
    if (FT_Activate_Size(font.size) != 0) return;
    FT_UInt index = glyphIndexOf(ft, characterOf(code));
    FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH | FT_LOAD_TARGET_MONO;
    FT_Error error = FT_Load_Glyph(ft, index, flags);
    // A glyph whose hinting program fails is drawn with the automatic hinter instead.
    if (error == FT_Err_Too_Few_Arguments || error == FT_Err_Execution_Too_Long)
        error = FT_Load_Glyph(ft, index, flags | FT_LOAD_FORCE_AUTOHINT);
    if (error != 0) return;
    FT_GlyphSlot slot = ft->glyph;
    glyph.advance = roundedPixels(slot->advance.x);
    if (inkless(code) || FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || bitmap.pitch <= 0 || bitmap.width == 0 || bitmap.rows == 0) return;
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
