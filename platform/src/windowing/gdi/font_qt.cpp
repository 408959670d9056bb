// Fonts through Qt, for faces whose file is not on the machine: the family is found by fontconfig
// ("Arial" is Liberation Sans, metric-compatible), antialiasing off and full hinting, its metrics from
// the font's OS/2 and hhea tables; glyphs drawn one by one into images and kept as 1-bit masks.
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <string>
#include <strings.h>

#include "font.h"

namespace gdi {

struct QtFont {
    QFont font;
    QRawFont raw;  // the same face, for drawing single glyphs without text layout
};

namespace {

// Liberation Sans's vertical metrics and average width per em, for fonts realised without Qt.
constexpr double fallbackAscent = 1854.0 / 2048, fallbackDescent = 434.0 / 2048, fallbackAverage = 1208.0 / 2048;

bool cleanupRegistered = false;

// Qt's font objects must go before the application does; the next use realises the fonts again.
void dropFacesWithApplication() {
    dropRealisedFonts();
    cleanupRegistered = false;
}

std::string resolvedFamily(const char* faceName) {
    static const std::pair<const char*, const char*> aliases[] = {
        {"", "Arial"}, {"MS Sans Serif", "Arial"}, {"MS Shell Dlg", "Arial"}, {"Helv", "Arial"},
        {"Helvetica", "Arial"}, {"System", "Arial"}, {"Courier", "Courier New"}, {"Tms Rmn", "Times New Roman"},
    };
    for (const auto& [name, family] : aliases)
        if (strcasecmp(faceName, name) == 0) return family;
    return faceName;
}

int16_t tableWord(const QByteArray& table, int offset) {
    if (table.size() < offset + 2) return 0;
    return static_cast<int16_t>((static_cast<uint8_t>(table[offset]) << 8) | static_cast<uint8_t>(table[offset + 1]));
}

}  // namespace

bool qtFontsAvailable() {
    return QGuiApplication::instance() != nullptr;
}

void realiseWithQt(const LOGFONT& logFont, FontFace& face) {
    int requested = logFont.lfHeight != 0 ? logFont.lfHeight : -11;

    if (!qtFontsAvailable()) {
        face.pixelSize = requested < 0 ? -requested
                                       : std::max(1, static_cast<int>(std::lround(requested / (fallbackAscent + fallbackDescent))));
        face.ascent = static_cast<int>(std::lround(face.pixelSize * fallbackAscent));
        face.descent = static_cast<int>(std::lround(face.pixelSize * fallbackDescent));
        face.aveCharWidth = static_cast<int>(std::lround(face.pixelSize * fallbackAverage));
        face.maxCharWidth = face.pixelSize;
        face.internalLeading = face.height() - face.pixelSize;
        return;
    }
    if (!cleanupRegistered) {
        qAddPostRoutine(dropFacesWithApplication);
        cleanupRegistered = true;
    }

    QFont font(QString::fromLatin1(resolvedFamily(logFont.lfFaceName).c_str()));
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    font.setWeight(QFont::Weight(std::clamp(face.weight, 1, 1000)));
    font.setItalic(logFont.lfItalic != 0);
    // The tables do not depend on the size. A negative height is the em size itself, so the face is
    // loaded once, at the size it is used in; a cell height needs the tables first, read at a probe size.
    font.setPixelSize(requested < 0 ? -requested : 64);
    QRawFont raw = QRawFont::fromFont(font);
    QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    QByteArray hhea = raw.isValid() ? raw.fontTable("hhea") : QByteArray();
    double unitsPerEm = raw.isValid() ? raw.unitsPerEm() : 2048;
    bool tables = os2.size() >= 78 && hhea.size() >= 10 && unitsPerEm > 0;
    int winAscent = tables ? static_cast<uint16_t>(tableWord(os2, 74)) : 0;
    int winDescent = tables ? static_cast<uint16_t>(tableWord(os2, 76)) : 0;
    tables = tables && winAscent + winDescent > 0;

    if (requested < 0)
        face.pixelSize = -requested;
    else if (tables)
        face.pixelSize = std::max(1, static_cast<int>(std::lround(requested * unitsPerEm / (winAscent + winDescent))));
    else
        face.pixelSize = std::max(1, static_cast<int>(std::lround(requested / (fallbackAscent + fallbackDescent))));
    font.setPixelSize(face.pixelSize);
    QFontMetrics metrics(font);
    if (tables) {
        face.ascent = scaled(winAscent, face.pixelSize, unitsPerEm);
        face.descent = scaled(winDescent, face.pixelSize, unitsPerEm);
        face.aveCharWidth = scaled(tableWord(os2, 2), face.pixelSize, unitsPerEm);
        int lineGap = tableWord(hhea, 8), hheaAscent = tableWord(hhea, 4), hheaDescent = tableWord(hhea, 6);
        int external = lineGap - ((winAscent + winDescent) - (hheaAscent - hheaDescent));
        face.externalLeading = std::max(0, scaled(external, face.pixelSize, unitsPerEm));
    } else {
        face.ascent = metrics.ascent();
        face.descent = metrics.descent();
        face.aveCharWidth = metrics.averageCharWidth();
        face.externalLeading = std::max(0, metrics.leading());
    }
    if (logFont.lfWidth > 0 && face.aveCharWidth > 0) {
        font.setStretch(std::clamp(100 * logFont.lfWidth / face.aveCharWidth, 1, 4000));
        face.aveCharWidth = logFont.lfWidth;
        metrics = QFontMetrics(font);
    }
    face.internalLeading = face.height() - face.pixelSize;
    face.maxCharWidth = metrics.maxWidth();
    face.underlinePosition = std::max(1, metrics.underlinePos());
    face.lineWidth = std::max(1, metrics.lineWidth());
    face.strikeOutPosition = metrics.strikeOutPos();
    // The face at its size, from Qt's cache; a stretched face keeps to text layout (raw stays invalid).
    face.qt = std::make_shared<QtFont>(QtFont{font, logFont.lfWidth <= 0 ? QRawFont::fromFont(font) : QRawFont()});
}

void renderQtGlyph(const FontFace& face, unsigned char code, Glyph& glyph) {
    const QtFont& qt = *face.qt;
    QChar character(characterOf(code));
    QFontMetrics metrics(qt.font);
    glyph.advance = metrics.horizontalAdvance(character);
    int pad = face.pixelSize + 2;
    int width = std::max(glyph.advance, 1) + 2 * pad, height = face.height() + 2 * pad;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setPen(Qt::black);
        // A printable character is its font's glyph for it, drawn as such without laying out text. Line
        // breaks, other control codes and the soft hyphen go through text layout, which treats them apart.
        bool printable = code >= 0x20 && code != 0x7F && code != 0xAD && qt.raw.isValid();
        if (printable) {
            QGlyphRun run;
            run.setRawFont(qt.raw);
            run.setGlyphIndexes(qt.raw.glyphIndexesForString(QString(character)));
            run.setPositions({QPointF(0, 0)});
            painter.drawGlyphRun(QPointF(pad, pad + face.ascent), run);
        } else {
            painter.setFont(qt.font);
            painter.drawText(QPoint(pad, pad + face.ascent), QString(character));
        }
    }
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if (qAlpha(row[x]) >= 128) minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    if (maxX < 0) return;
    glyph.left = minX - pad;
    glyph.top = minY - pad - face.ascent;
    glyph.width = maxX - minX + 1;
    glyph.height = maxY - minY + 1;
    glyph.mask.resize(static_cast<size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(minY + y));
        for (int x = 0; x < glyph.width; ++x) glyph.mask[static_cast<size_t>(y) * glyph.width + x] = qAlpha(row[minX + x]) >= 128;
    }
}

}  // namespace gdi
