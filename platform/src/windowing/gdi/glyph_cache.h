// The glyphs of a font file at one size, kept between runs in the user's cache folder: hinting a glyph
// through FreeType's interpreter costs far more than reading its mask back. A kept file counts only for
// the same font file (its path, device, inode, size and change time), size, load flags, FreeType
// version and FreeType properties it was made with; any other file, a truncated one or one whose check
// sum fails is ignored, and the glyphs are rendered and kept anew.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "font.h"

namespace gdi::glyphcache {

// What a kept file must have been made from.
struct Source {
    std::string fontPath;
    uint64_t device = 0, inode = 0, size = 0;
    int64_t changedSeconds = 0, changedNanoseconds = 0;
    long xsize = 0, ysize = 0;   // 26.6
    uint32_t loadFlags = 0;
    uint32_t engineVersion = 0;  // FreeType's, major << 16 | minor << 8 | patch
    std::string engineProperties;  // $FREETYPE_PROPERTIES, which can change the hinting
};

using Glyphs = std::array<Glyph, 256>;  // a glyph is kept when it is ready

// The folder: $XDG_CACHE_HOME/zantra/glyphs, else ~/.cache/zantra/glyphs; empty when neither is known.
std::string defaultDirectory();
// The kept file's name in the folder for a source: the font file's name, its size, and a hash of all
// of the source so that fonts of the same name in other folders do not take each other's place.
std::string fileName(const Source& source);

// Reads the glyphs kept for the source into glyphs (each one read is ready); false, and glyphs left
// as they were, when there is no such file or it does not hold what it should.
bool read(const std::string& path, const Source& source, Glyphs& glyphs);
// Writes the ready glyphs for the source, under a new name in the folder that then replaces the file.
bool write(const std::string& directory, const std::string& name, const Source& source, const Glyphs& glyphs);

}  // namespace gdi::glyphcache
