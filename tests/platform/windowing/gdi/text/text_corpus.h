// The text corpus: the fonts the suite creates, every code of the 8-bit set and the editor's resource
// strings, drawn through GDI into memory DCs and written as records (metrics, extents, pixel hashes).
#pragma once

#include <string>
#include <vector>

namespace corpus {

// The strings of the editor's menu and dialog templates as the layer draws them: a menu item's text
// and its right-aligned key hint (after the 0x08 byte) apart, dialog captions and control texts.
std::vector<std::string> resourceStrings();

// One line per record, in a fixed order:
//   metrics <font> <tmHeight> <tmAscent> <tmDescent> <tmInternalLeading> <tmExternalLeading>
//           <tmAveCharWidth> <tmMaxCharWidth> <tmWeight>
//   chars <font> <first code> <16 advances> <hash of the 16 codes, each drawn alone>
//   text <font> "<string>" <extent> <DT_CALCRECT width> <hash of DrawText> <hash of DrawText, DT_NOPREFIX>
std::vector<std::string> records(const std::vector<std::string>& strings);

// The strings of a list of records' text lines, in their order, each once.
std::vector<std::string> stringsOf(const std::vector<std::string>& records);

// The pictures behind the records ('.' paper, ':' the cell's background, '#' ink), for finding the
// glyph or string that differs: each record line followed by its pictures.
std::vector<std::string> pictures(const std::vector<std::string>& strings);

}  // namespace corpus
