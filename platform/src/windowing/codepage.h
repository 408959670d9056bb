// The programs' 8-bit text and the desktop's: the programs' code page is Windows-1252, which is Latin-1
// but for the printable characters in 0x80 to 0x9F.
#pragma once

#include <string>
#include <string_view>

class QByteArray;
class QString;

namespace wm {

char16_t characterOfCode(unsigned char code);
// The code of a character, or -1 where the code page has none.
int codeOfCharacter(char32_t character);
// Program text for the desktop (titles, menus, message boxes, the clipboard), and back; a character the
// code page lacks becomes '?'.
QString toDesktopText(const std::string& text);
std::string fromDesktopText(const QString& text);
// Program text as UTF-8, for a long text that the desktop takes as bytes (the clipboard's): half the size
// of the QString for Latin text.
QByteArray toDesktopUtf8(std::string_view text);

}  // namespace wm
