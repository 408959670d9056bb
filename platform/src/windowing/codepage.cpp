// Windows-1252 both ways: the programs' 8-bit text drawn, typed, pasted and shown in titles.
#include "codepage.h"

#include <QByteArray>
#include <QString>

namespace wm {

namespace {

// 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character of their own and keep their C1 control.
const char16_t high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

// Only the 32 codes from 0x80 to 0x9F need the table; the others equal their character's number.
// 0x80 gives high[0], 0x20AC, while 0xE9 stays 0xE9.
char16_t characterOfCode(unsigned char code) {
    if (code >= 0x80 && code < 0xA0) return high[code - 0x80];
    return code;
}

// Searches the same table backwards: 0x20AC sits at index 0 and gives 0x80. As the five codes
// without a character stand there as themselves, every byte survives the way out and back.
int codeOfCharacter(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character < 0x100)) return static_cast<int>(character);
    for (int i = 0; i < 32; ++i)
        if (high[i] == character) return 0x80 + i;
    return -1;
}

QString toDesktopText(const std::string& text) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (char c : text) out.append(QChar(characterOfCode(static_cast<unsigned char>(c))));
    return out;
}

QByteArray toDesktopUtf8(std::string_view text) {
    qsizetype size = 0;
    for (char c : text) {
        char16_t character = characterOfCode(static_cast<unsigned char>(c));
        // Three bytes are the most needed, since the table holds no character above 0xFFFF: 0x41
        // takes one, 0xE9 two, 0x20AC three.
        size += character < 0x80 ? 1 : character < 0x800 ? 2 : 3;
    }
    // The bytes start out undefined, so the second loop must write exactly the size counted, using
    // the same limits as the first.
    QByteArray out(size, Qt::Uninitialized);
    char* at = out.data();
    for (char c : text) {
        char16_t character = characterOfCode(static_cast<unsigned char>(c));
        // 0x20AC, for instance, takes the last branch and becomes E2 82 AC.
        if (character < 0x80) {
            *at++ = static_cast<char>(character);
        } else if (character < 0x800) {
            *at++ = static_cast<char>(0xC0 | (character >> 6));
            *at++ = static_cast<char>(0x80 | (character & 0x3F));
        } else {
            *at++ = static_cast<char>(0xE0 | (character >> 12));
            *at++ = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
            *at++ = static_cast<char>(0x80 | (character & 0x3F));
        }
    }
    return out;
}

std::string fromDesktopText(const QString& text) {
    std::string out;
    // Goes by whole characters, so one stored as a surrogate pair becomes a single '?', not two.
    for (char32_t character : text.toStdU32String()) {
        int code = codeOfCharacter(character);
        out += static_cast<char>(code < 0 ? '?' : code);
    }
    return out;
}

}  // namespace wm
