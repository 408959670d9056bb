// GDI text: fonts and their metrics, ExtTextOut, TextOut, DrawText and text extents.
//
// A font is realised from its file through FreeType ("Arial" is Liberation Sans, metric-compatible),
// or through Qt where the file is missing, in monochrome, and its metrics follow the platform's rules:
// a negative height is the character (em) height in pixels, a positive one the cell height; ascent,
// descent and average width come from the font's OS/2 table scaled and rounded, so "Arial" at -11 has
// tmHeight 12 and tmAveCharWidth 6. Glyphs are rendered once into 1-bit masks and composited here,
// without kerning, each at the integer advance of the one before. Realised fonts are shared by equal
// LOGFONTs, so a paint that creates and deletes its font every time pays for the glyphs once.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "codepage.h"
#include "font.h"
#include "raster.h"

namespace gdi {

namespace {

// Faces by cacheKey, which the cache owns while GdiObjects keep plain pointers to them. The
// generation says whether such a pointer still counts: it starts at 1 while a GdiObject's starts
// at 0, so a new font fails the match and is looked up.
struct FaceCache {
    std::map<std::string, std::unique_ptr<FontFace>> faces;
    unsigned generation = 1;
};

FaceCache& cache() {
    static FaceCache faces;
    return faces;
}

// Works on a copy with clamped sizes, while cacheKey sees the sizes as asked: heights of -2000 and
// -1024 give two cache entries that look alike. Qt is tried when the font file cannot be used.
std::unique_ptr<FontFace> realise(const LOGFONT& asked) {
    // Sizes beyond a screen's are held to one, which keeps the arithmetic in range and a glyph's mask small.
    constexpr int largestSize = 1024;
    LOGFONT logFont = asked;
    logFont.lfHeight = std::clamp(logFont.lfHeight, -largestSize, largestSize);
    logFont.lfWidth = std::clamp(logFont.lfWidth, -largestSize, largestSize);
    auto face = std::make_unique<FontFace>();
    face->weight = logFont.lfWeight > 0 ? logFont.lfWeight : FW_NORMAL;
    face->underline = logFont.lfUnderline != 0;
    face->strikeOut = logFont.lfStrikeOut != 0;
    if (!realiseFromFile(logFont, *face)) realiseWithQt(logFont, *face);
    return face;
}

// Arial at -11 in normal weight gives "-11/0/400/000/arial". The name is lowercased, so "ARIAL"
// finds the same face. Fields left out, such as the character set and quality, do not separate
// faces; a field that comes to affect realising must be added here. The name must end in a null.
std::string cacheKey(const LOGFONT& font) {
    std::string key = std::to_string(font.lfHeight) + '/' + std::to_string(font.lfWidth) + '/' +
                      std::to_string(font.lfWeight) + '/' + std::to_string(font.lfItalic) +
                      std::to_string(font.lfUnderline) + std::to_string(font.lfStrikeOut) + '/';
    for (const char* c = font.lfFaceName; *c; ++c) key += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return key;
}

const Glyph& glyphOf(FontFace& face, unsigned char code) {
    Glyph& glyph = face.glyphs[code];
    if (glyph.ready) return glyph;
    // Set before rendering, so a character that yields no picture is not rendered again at each
    // use. A face with neither a file nor a Qt font still gets an advance, so its text takes up
    // room.
    glyph.ready = true;
    if (face.file)
        renderFileGlyph(face, code, glyph);
    else if (face.qt)
        renderQtGlyph(face, code, glyph);
    else
        glyph.advance = face.aveCharWidth;
    return glyph;
}

void fillLogFont(LOGFONT& font, int height, int weight, LPCSTR faceName) {
    font = LOGFONT{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfQuality = PROOF_QUALITY;
    // The structure was zeroed above and the copy stops one byte short, so the name keeps its
    // final null.
    std::strncpy(font.lfFaceName, faceName, sizeof font.lfFaceName - 1);
}

// A device-space clip rectangle [left, right) x [top, bottom).
struct Clip {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Rectangles that do not meet give an inverted one: [0, 10) and [20, 30) become [20, 10). Users of
// a Clip must take left >= right or top >= bottom as empty, as the row loop and fillPixels do.
Clip intersect(const Clip& a, const Clip& b) {
    return Clip{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The clip must lie within the surface, since rows are addressed without another check. Callers
// pass surfaceClip or something intersected with it.
void fillClipped(Raster& raster, Clip area, const Clip& clip, uint32_t pixel) {
    area = intersect(area, clip);
    for (int y = area.top; y < area.bottom; ++y)
        fillPixels(raster.surface.row(y) + area.left, area.right - area.left, pixel);
}

// Caller-given spacing replaces the glyph's own advance, so measuring with dx renders nothing.
int advanceOf(FontFace& face, const char* text, int count, const int* dx, int i) {
    return dx ? dx[i] : glyphOf(face, static_cast<unsigned char>(text[i])).advance;
}

// Measuring without dx goes through glyphOf and so may render glyphs, which is why the face is not
// const. Drawing uses the same advances, so measured and drawn widths agree.
int textWidth(FontFace& face, const char* text, int count, const int* dx = nullptr) {
    int width = 0;
    for (int i = 0; i < count; ++i) width += advanceOf(face, text, count, dx, i);
    return width;
}

// Draws one run of text whose cell's top-left corner is at device (x, top). `underlined` marks one
// character index to underline (a DrawText prefix), or -1.
void drawRun(Raster& raster, FontFace& face, int x, int top, const char* text, int count, const int* dx,
             const Clip& clip, bool opaqueCell, int underlined = -1) {
    const DcState& state = raster.dc->state;
    int width = textWidth(face, text, count, dx);
    // The background goes down for the whole run before any ink. Filling it cell by cell would
    // wipe out parts of a glyph that reach into the next cell.
    if (opaqueCell) fillClipped(raster, Clip{x, top, x + width, top + face.height()}, clip, devicePixel(raster.surface, state.bkColor));
    uint32_t ink = devicePixel(raster.surface, state.textColor);
    int baseline = top + face.ascent;
    int penX = x;
    for (int i = 0; i < count; ++i) {
        const Glyph& glyph = glyphOf(face, static_cast<unsigned char>(text[i]));
        // glyph.top counts downwards from the baseline: with the baseline at 10 and a top of -8,
        // the mask's first row lands on row 2.
        int originX = penX + glyph.left, originY = baseline + glyph.top;
        for (int row = 0; row < glyph.height; ++row) {
            int y = originY + row;
            // Tested before the row's address is formed; with the column test below it keeps ink
            // inside the clip, and so inside the surface.
            if (y < clip.top || y >= clip.bottom) continue;
            uint32_t* line = raster.surface.row(y);
            // The mask holds one byte a pixel here, row after row: row 2 of a mask 5 wide starts
            // at byte 10.
            const uint8_t* bits = &glyph.mask[static_cast<size_t>(row) * glyph.width];
            for (int column = 0; column < glyph.width; ++column) {
                int px = originX + column;
                if (bits[column] && px >= clip.left && px < clip.right) line[px] = ink;
            }
        }
        int advance = advanceOf(face, text, count, dx, i);
        // The line spans the character's advance and not its mask, so the pieces under
        // neighbouring characters join up and spaces are underlined too.
        if (i == underlined || face.underline) {
            int y = baseline + face.underlinePosition;
            fillClipped(raster, Clip{penX, y, penX + advance, y + face.lineWidth}, clip, ink);
        }
        if (face.strikeOut) {
            int y = baseline - face.strikeOutPosition;
            fillClipped(raster, Clip{penX, y, penX + advance, y + face.lineWidth}, clip, ink);
        }
        penX += advance;
    }
}

Clip surfaceClip(const Raster& raster) {
    return Clip{0, 0, raster.surface.width, raster.surface.height};
}

Clip rectClip(const RECT& rect) {
    return Clip{static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
                static_cast<int>(rect.bottom)};
}

// Accepts the null that dcFromHandle gives for a bad handle, so a face returned here also proves
// the DC is not null. May realise the font.
FontFace* selectedFace(DeviceContext* dc) {
    return dc && dc->state.font ? &faceOf(dc->state.font) : nullptr;
}

}  // namespace

char16_t characterOf(unsigned char code) { return wm::characterOfCode(code); }

// The product is taken in double, so large units cannot overflow an int. Halves round away from
// zero: 1024 units at 3 pixels with 2048 to the em are 1.5 and give 2, and -1024 gives -2.
int scaled(int units, int pixelSize, double unitsPerEm) {
    return static_cast<int>(std::lround(units * static_cast<double>(pixelSize) / unitsPerEm));
}

// Frees the faces that GdiObjects still point to; the new generation makes faceOf look them up
// again instead of following the old pointers. A FontFace reference must not be held across this
// call.
void dropRealisedFonts() {
    cache().faces.clear();
    ++cache().generation;
}

FontFace& faceOf(GdiObject* font) {
    FaceCache& faces = cache();
    // The generation is compared before the pointer is followed, because a face from an older
    // generation may be freed.
    if (font->face && font->faceGeneration == faces.generation) return *font->face;
    // Makes an empty entry for a new key, which the next test then fills.
    std::unique_ptr<FontFace>& entry = faces.faces[cacheKey(font->logFont)];
    if (!entry || (!entry->drawable() && qtFontsAvailable())) {
        // A face realised before the application existed has no glyphs; its holders must look again.
        if (entry) ++faces.generation;
        entry = realise(font->logFont);
    }
    // Stored after any step of the generation above, so this font matches at its next use while
    // holders of the replaced face do not.
    font->face = entry.get();
    font->faceGeneration = faces.generation;
    return *entry;
}

// SYSTEM_FONT is "Arial" bold in a 16-pixel cell; ANSI_VAR_FONT is the dialog font, "Arial" 8 points.
void stockFontLogFont(int index, LOGFONT& font) {
    // -11 is 8 points at 96 dots an inch: 8 * 96 / 72 = 10.67, rounded, and negative for an em
    // height. Any index but SYSTEM_FONT gets this font.
    if (index == SYSTEM_FONT)
        fillLogFont(font, 16, FW_BOLD, "Arial");
    else
        fillLogFont(font, -11, FW_NORMAL, "Arial");
}

}  // namespace gdi

using namespace gdi;

// Only stores the description; the face is realised when faceOf first needs it.
HFONT CreateFontIndirect(const LOGFONT* logFont) {
    if (!logFont) return nullptr;
    auto font = std::make_unique<GdiObject>(Kind::Font);
    font->logFont = *logFont;
    // The caller's name may fill the array without a null, and cacheKey reads up to one.
    font->logFont.lfFaceName[sizeof font->logFont.lfFaceName - 1] = '\0';
    return adoptObject(std::move(font));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    // Any nonzero flag becomes 1, so that callers passing different true values get the same cache
    // key.
    font.lfItalic = italic ? 1 : 0;
    font.lfUnderline = underline ? 1 : 0;
    font.lfStrikeOut = strikeOut ? 1 : 0;
    font.lfCharSet = static_cast<BYTE>(charSet);
    font.lfOutPrecision = static_cast<BYTE>(outPrecision);
    font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    font.lfQuality = static_cast<BYTE>(quality);
    font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName) std::strncpy(font.lfFaceName, faceName, sizeof font.lfFaceName - 1);
    return CreateFontIndirect(&font);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
    FontFace* face = selectedFace(dcFromHandle(hdc));
    if (!face || !metrics) return FALSE;
    metrics->tmHeight = face->height();
    metrics->tmAscent = face->ascent;
    metrics->tmDescent = face->descent;
    metrics->tmInternalLeading = face->internalLeading;
    metrics->tmExternalLeading = face->externalLeading;
    metrics->tmAveCharWidth = face->aveCharWidth;
    metrics->tmMaxCharWidth = face->maxCharWidth;
    metrics->tmWeight = face->weight;
    return TRUE;
}

// A count of 0 is valid, even with null text, and gives width 0 with the full cell height.
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size) {
    FontFace* face = selectedFace(dcFromHandle(hdc));
    if (!face || !size || (count > 0 && !text) || count < 0) return FALSE;
    size->cx = textWidth(*face, text, count);
    size->cy = face->height();
    return TRUE;
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, const int* dx) {
    DeviceContext* dc = dcFromHandle(hdc);
    FontFace* face = selectedFace(dc);
    if (!face || (count > 0 && !text)) return FALSE;
    Raster raster(dc);
    if (!raster.surface.valid()) return TRUE;
    Clip clip = surfaceClip(raster);
    // Filled before the clip is narrowed and whatever the count, so a call with no text can be
    // used to paint a rectangle.
    if (rect && (options & ETO_OPAQUE))
        fillClipped(raster, rectClip(*rect), clip, devicePixel(raster.surface, dc->state.bkColor));
    if (rect && (options & ETO_CLIPPED)) clip = intersect(clip, rectClip(*rect));
    int length = static_cast<int>(count);
    int width = textWidth(*face, text, length, dx);
    int left = x, top = y;
    UINT align = dc->state.textAlign;
    // TA_CENTER contains TA_RIGHT's bit, so it is compared whole and tested first; otherwise
    // centred text would be set to the right. At x = 100 a run 40 wide starts at 80. TA_BASELINE
    // and TA_BOTTOM below follow the same pattern.
    if ((align & TA_CENTER) == TA_CENTER)
        left -= width / 2;
    else if (align & TA_RIGHT)
        left -= width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        top -= face->ascent;
    else if (align & TA_BOTTOM)
        top -= face->height();
    drawRun(raster, *face, left, top, text, length, dx, clip, dc->state.bkMode == OPAQUE);
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    // Must come before the cast, which would turn -1 into a huge count.
    if (count < 0) return FALSE;
    return ExtTextOut(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

namespace {

struct TextLine {
    std::string text;
    // Index into text, after the prefixes are taken out; -1 for none.
    int underlined = -1;
};

// Splits DrawText's text into lines: '&' prefixes (unless DT_NOPREFIX), line breaks (unless
// DT_SINGLELINE), tabs (DT_EXPANDTABS) and word wrapping to the rectangle (DT_WORDBREAK).
std::vector<TextLine> layoutLines(FontFace& face, const char* text, int count, UINT format, int width) {
    // Starting with one line makes empty text one line high, and "a\n" gives two lines.
    std::vector<TextLine> lines(1);
    for (int i = 0; i < count; ++i) {
        char c = text[i];
        if (!(format & DT_SINGLELINE) && (c == '\r' || c == '\n')) {
            if (c == '\r' && i + 1 < count && text[i + 1] == '\n') ++i;
            lines.emplace_back();
            continue;
        }
        // "&File" becomes "File" with index 0 underlined, "&&" becomes a plain '&', and a lone '&'
        // at the end is kept. A later prefix on the same line replaces the earlier mark.
        if (!(format & DT_NOPREFIX) && c == '&' && i + 1 < count) {
            ++i;
            if (text[i] != '&') lines.back().underlined = static_cast<int>(lines.back().text.size());
            lines.back().text += text[i];
            continue;
        }
        // Tab stops are 8 average widths apart, filled with spaces. At width 6 the stop is 48:
        // from 20 there are 28 pixels to fill, so spaces 3 wide take ten and end at 50, slightly
        // past it. The minimums of 1 prevent a division by zero and an endless loop.
        if ((format & DT_EXPANDTABS) && c == '\t') {
            int tab = std::max(1, 8 * face.aveCharWidth);
            int at = textWidth(face, lines.back().text.data(), static_cast<int>(lines.back().text.size()));
            int space = std::max(1, glyphOf(face, ' ').advance);
            for (int room = tab - at % tab; room > 0; room -= space) lines.back().text += ' ';
            continue;
        }
        lines.back().text += c;
    }
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) return lines;
    std::vector<TextLine> wrapped;
    for (const TextLine& line : lines) {
        std::string rest = line.text;
        int underlined = line.underlined;
        while (true) {
            int fit = static_cast<int>(rest.size());
            if (textWidth(face, rest.data(), fit) > width) {
                // Break after the last space that lets the line fit; a word too long for a line stays whole.
                int breakAt = -1;
                // The space itself is not measured. With characters 6 wide and a width of 50, "one
                // two three" has spaces at 18 and 42 pixels; the later one wins, leaving "three"
                // for the next line.
                for (int i = 0; i < static_cast<int>(rest.size()); ++i)
                    if (rest[i] == ' ' && textWidth(face, rest.data(), i) <= width) breakAt = i;
                // The first word alone is too wide, so the line ends at the first space; with no
                // space, fit stays the whole rest.
                if (breakAt < 0)
                    for (int i = 0; i < static_cast<int>(rest.size()); ++i)
                        if (rest[i] == ' ') {
                            breakAt = i;
                            break;
                        }
                if (breakAt >= 0) fit = breakAt;
            }
            TextLine piece{rest.substr(0, fit), underlined < fit ? underlined : -1};
            // Pushed even when empty, so blank lines survive wrapping.
            wrapped.push_back(piece);
            // Spaces at the break belong to neither line. A shortened piece ends at a space, so
            // next moves past fit even when fit is 0, and the loop comes to an end.
            size_t next = static_cast<size_t>(fit);
            while (next < rest.size() && rest[next] == ' ') ++next;
            if (next >= rest.size()) break;
            // Moves the mark to the new start: 9 with next at 8 becomes 1. A mark on a skipped
            // space is lost.
            underlined = underlined >= static_cast<int>(next) ? underlined - static_cast<int>(next) : -1;
            rest = rest.substr(next);
        }
    }
    return wrapped;
}

}  // namespace

int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
    DeviceContext* dc = dcFromHandle(hdc);
    FontFace* face = selectedFace(dc);
    if (!face || !rect || !text) return 0;
    // A negative count means the text ends in a null.
    if (count < 0) count = static_cast<int>(std::strlen(text));
    int boxWidth = rect->right - rect->left;
    std::vector<TextLine> lines = layoutLines(*face, text, count, format, boxWidth);
    int lineHeight = face->height();
    int total = lineHeight * static_cast<int>(lines.size());
    // Measures without needing a surface. Left and top stay, and right and bottom are overwritten;
    // the old width has already served for wrapping.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& line : lines)
            widest = std::max(widest, textWidth(*face, line.text.data(), static_cast<int>(line.text.size())));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    Raster raster(dc);
    if (!raster.surface.valid()) return total;
    int top = rect->top;
    if (format & DT_SINGLELINE) {
        // A 14-pixel line in a box 30 high starts 8 down; in a box 10 high it starts 2 above, and
        // the clip cuts it unless DT_NOCLIP is set.
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    Clip clip = surfaceClip(raster);
    // DT_NOCLIP lifts only the rectangle's limit; the surface's must stay, as drawRun relies on
    // it.
    if (!(format & DT_NOCLIP)) clip = intersect(clip, rectClip(*rect));
    for (const TextLine& line : lines) {
        int length = static_cast<int>(line.text.size());
        int width = textWidth(*face, line.text.data(), length);
        // Each line is placed by its own width. The DC's text alignment is not consulted here,
        // unlike in ExtTextOut.
        int left = rect->left;
        if (format & DT_CENTER)
            left = rect->left + (boxWidth - width) / 2;
        else if (format & DT_RIGHT)
            left = rect->right - width;
        drawRun(raster, *face, left, top, line.text.data(), length, nullptr, clip,
                dc->state.bkMode == OPAQUE, line.underlined);
        top += lineHeight;
    }
    return total;
}
