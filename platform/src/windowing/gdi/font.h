// Realised fonts, shared by GDI's text files: a LOGFONT's face, metrics and glyph masks, from the font's
// file through FreeType (font_file.cpp) or, where the file is missing, through Qt (font_qt.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform.h"

namespace gdi {

struct Glyph {
    bool ready = false;
    int advance = 0;
    int left = 0, top = 0, width = 0, height = 0;  // mask box, relative to the pen position on the baseline
    std::vector<uint8_t> mask;                     // width x height, 1 for ink
};

struct FileFont;  // a font file's face at one size
struct QtFont;    // a Qt font and its raw font

struct FontFace {
    FileFont* file = nullptr;                   // the face from its file, when the file is there
    std::shared_ptr<const QtFont> qt;  // else Qt's, once a QGuiApplication exists
    int pixelSize = 11;
    int ascent = 10, descent = 2, internalLeading = 1, externalLeading = 0;
    int aveCharWidth = 6, maxCharWidth = 12, weight = FW_NORMAL;
    int underlinePosition = 1, lineWidth = 1, strikeOutPosition = 3;
    bool underline = false, strikeOut = false;
    std::array<Glyph, 256> glyphs;

    int height() const { return ascent + descent; }
    bool drawable() const { return file || qt; }  // without either, metrics only
};

// The character an 8-bit code stands for: Windows-1252, which is Latin-1 but for the printable
// characters in 0x80 to 0x9F.
char16_t characterOf(unsigned char code);

// Codes that take their advance but leave no ink: the line and page breaks and the soft hyphen, as
// text layout treats them.
inline bool inkless(unsigned char code) {
    return code == '\n' || code == '\f' || code == '\r' || code == 0xAD;
}

int scaled(int units, int pixelSize, double unitsPerEm);

// From the font's file: false when the face name is not one of ours or its file cannot be loaded;
// then the face is left as it was. The weight, underline and strike-out are set before.
bool realiseFromFile(const LOGFONT& logFont, FontFace& face);
void renderFileGlyph(const FontFace& face, unsigned char code, Glyph& glyph);
// The folders searched for the font files, in order; tests set others, which drops the realised fonts.
std::vector<std::string> fontDirectories();
void setFontDirectories(std::vector<std::string> directories);
// The folder of the glyphs kept between runs (empty: none are kept); tests set another, which drops the
// realised fonts. keepRenderedGlyphs writes the glyphs that their files there lack; the windowing
// side's end calls it.
std::string glyphCacheDirectory();
void setGlyphCacheDirectory(std::string directory);
void keepRenderedGlyphs();

// Through Qt: without a QGuiApplication, metrics from Liberation Sans's tables and no glyphs.
void realiseWithQt(const LOGFONT& logFont, FontFace& face);
void renderQtGlyph(const FontFace& face, unsigned char code, Glyph& glyph);
bool qtFontsAvailable();

// Forgets every realised font; the next use realises them again (text.cpp).
void dropRealisedFonts();

}  // namespace gdi
