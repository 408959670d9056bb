// GDI text: fonts, their metrics, and text output.
#include <QFont>

#include <cstring>

#include "gdi_objects.h"

namespace gdi {

struct FontFace {
    QFont font;
};

// Defined below FontFace's body because default_delete needs the complete type; code that sees
// only a declaration of FontFace can still own one through this deleter.
void FontFaceDeleter::operator()(FontFace* face) const {
    std::default_delete<FontFace>()(face);
}

namespace {

void fillLogFont(LOGFONT& font, int height, int weight, LPCSTR faceName) {
    // Zeroed first: strncpy stops one byte short of the array, so a longer name is cut and still
    // ends in 0.
    font = LOGFONT{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfQuality = PROOF_QUALITY;
    std::strncpy(font.lfFaceName, faceName, sizeof font.lfFaceName - 1);
}

}  // namespace

// SYSTEM_FONT is "Arial" bold in a 16-pixel cell; ANSI_VAR_FONT is the dialog font, "Arial" 8 points.
void stockFontLogFont(int index, LOGFONT& font) {
    // A positive height is the cell's, a negative one the character's: 8 points at 96 dots per
    // inch are 8 * 96 / 72 = 10.67, hence -11. An index other than SYSTEM_FONT takes the second
    // branch.
    if (index == SYSTEM_FONT)
        fillLogFont(font, 16, FW_BOLD, "Arial");
    else
        fillLogFont(font, -11, FW_NORMAL, "Arial");
}

}  // namespace gdi

using namespace gdi;

HFONT CreateFontIndirect(const LOGFONT* logFont) {
    if (!logFont) return nullptr;
    auto font = std::make_unique<GdiObject>(Kind::Font);
    font->logFont = *logFont;
    // The caller's array may be full with no terminator, so the copy is cut to end inside it.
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
    // Tested rather than cast: 256 cast to a byte would be 0 and lose the flag.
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
