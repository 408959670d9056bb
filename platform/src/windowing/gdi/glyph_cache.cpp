// Kept glyphs: one file per font file and size, written whole under a new name and renamed over the
// old one, so a reader sees the old file or the new one, never a part. A file is read whole and checked
// before anything in it is used: its length and check sum first, then every field against the source
// and every size against the bytes that are left.
//
// The file: "ZGLYPHS" and a format byte; the source (the font file's path, device, inode, size, change
// time, the x and y size, the load flags, FreeType's version and properties); the number of glyphs, and
// for each its code, advance, mask box and mask (one bit a pixel, rows one after the other); last, a
// 64-bit FNV-1a sum of everything before it. Numbers are in the machine's own order: the folder is the
// user's on this machine.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "glyph_cache.h"
#include "registry.h"

namespace gdi::glyphcache {

namespace {

constexpr char magic[8] = {'Z', 'G', 'L', 'Y', 'P', 'H', 'S', 1};
constexpr off_t largestFile = 64 << 20;  // far beyond 256 glyphs of the largest size drawn
constexpr int largestSide = 8192;

uint64_t fnv1a(const void* data, size_t length, uint64_t hash = 0xcbf29ce484222325ULL) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < length; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
    return hash;
}

struct Writer {
    std::string bytes;
    template <typename T> void number(T value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); }
    void text(const std::string& value) {
        number(static_cast<uint32_t>(value.size()));
        bytes += value;
    }
};

// Reads forward through a buffer; every read past its end fails, and a failed reader stays failed.
struct Reader {
    const char* at;
    const char* end;
    bool failed = false;
    bool take(void* out, size_t length) {
        if (failed || static_cast<size_t>(end - at) < length) return !(failed = true);
        std::memcpy(out, at, length);
        at += length;
        return true;
    }
    template <typename T> T number() {
        T value{};
        take(&value, sizeof value);
        return value;
    }
    std::string text() {
        uint32_t length = number<uint32_t>();
        if (failed || static_cast<size_t>(end - at) < length) {
            failed = true;
            return {};
        }
        std::string value(at, length);
        at += length;
        return value;
    }
};

void writeSource(Writer& out, const Source& source) {
    out.text(source.fontPath);
    out.number(source.device), out.number(source.inode), out.number(source.size);
    out.number(source.changedSeconds), out.number(source.changedNanoseconds);
    out.number(static_cast<int64_t>(source.xsize)), out.number(static_cast<int64_t>(source.ysize));
    out.number(source.loadFlags), out.number(source.engineVersion);
    out.text(source.engineProperties);
}

bool sameSource(Reader& in, const Source& source) {
    Source kept;
    kept.fontPath = in.text();
    kept.device = in.number<uint64_t>(), kept.inode = in.number<uint64_t>(), kept.size = in.number<uint64_t>();
    kept.changedSeconds = in.number<int64_t>(), kept.changedNanoseconds = in.number<int64_t>();
    kept.xsize = static_cast<long>(in.number<int64_t>()), kept.ysize = static_cast<long>(in.number<int64_t>());
    kept.loadFlags = in.number<uint32_t>(), kept.engineVersion = in.number<uint32_t>();
    kept.engineProperties = in.text();
    return !in.failed && kept.fontPath == source.fontPath && kept.device == source.device && kept.inode == source.inode &&
           kept.size == source.size && kept.changedSeconds == source.changedSeconds &&
           kept.changedNanoseconds == source.changedNanoseconds && kept.xsize == source.xsize &&
           kept.ysize == source.ysize && kept.loadFlags == source.loadFlags && kept.engineVersion == source.engineVersion &&
           kept.engineProperties == source.engineProperties;
}

bool readWhole(const std::string& path, std::string& bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 && info.st_size <= largestFile;
    if (ok) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ok = done == bytes.size();
    }
    ::close(fd);
    return ok;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A glyph goes into the file when it is ready, its mask fills its box, and a read would take it back.
bool keepable(const Glyph& glyph) {
    auto near = [](int value) { return value >= -largestSide && value <= largestSide; };
    return glyph.ready && glyph.width >= 0 && glyph.height >= 0 && glyph.width <= largestSide && glyph.height <= largestSide &&
           near(glyph.advance) && near(glyph.left) && near(glyph.top) &&
           glyph.mask.size() == static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height);
}

}  // namespace

std::string defaultDirectory() {
    // The base directory must be absolute; a relative one is ignored, as the desktop's rules say.
    std::string base = environment("XDG_CACHE_HOME");
    if (base.empty() || base[0] != '/') {
        std::string home = environment("HOME");
        if (home.empty() || home[0] != '/') return "";
        base = home + "/.cache";
    }
    return base + "/zantra/glyphs";
}

std::string fileName(const Source& source) {
    size_t slash = source.fontPath.rfind('/');
    std::string base = source.fontPath.substr(slash == std::string::npos ? 0 : slash + 1);
    std::string name;
    for (char c : base) name += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') ? c : '_';
    Writer key;
    key.text(source.fontPath);
    key.number(static_cast<int64_t>(source.xsize)), key.number(static_cast<int64_t>(source.ysize));
    key.number(source.loadFlags), key.number(source.engineVersion);
    key.text(source.engineProperties);
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a(key.bytes.data(), key.bytes.size())));
    return name + '-' + std::to_string(source.ysize / 64) + "px-" + hash + ".glyphs";
}

bool read(const std::string& path, const Source& source, Glyphs& glyphs) {
    std::string bytes;
    if (!readWhole(path, bytes) || bytes.size() < sizeof magic + sizeof(uint64_t)) return false;
    size_t bodyLength = bytes.size() - sizeof(uint64_t);
    uint64_t sum;
    std::memcpy(&sum, bytes.data() + bodyLength, sizeof sum);
    if (std::memcmp(bytes.data(), magic, sizeof magic) != 0 || fnv1a(bytes.data(), bodyLength) != sum) return false;
    Reader in{bytes.data() + sizeof magic, bytes.data() + bodyLength};
    if (!sameSource(in, source)) return false;
    uint32_t count = in.number<uint32_t>();
    if (in.failed || count > 256) return false;
    Glyphs read;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t code = in.number<uint8_t>();
        Glyph& glyph = read[code];
        glyph.advance = in.number<int32_t>();
        glyph.left = in.number<int32_t>(), glyph.top = in.number<int32_t>();
        glyph.width = in.number<int32_t>(), glyph.height = in.number<int32_t>();
        // Drawing adds the offsets and the advance to pen positions: far beyond any glyph, they would
        // overflow them.
        auto near = [](int32_t value) { return value >= -largestSide && value <= largestSide; };
        if (in.failed || glyph.ready || glyph.width < 0 || glyph.height < 0 || glyph.width > largestSide ||
            glyph.height > largestSide || !near(glyph.advance) || !near(glyph.left) || !near(glyph.top))
            return false;
        size_t pixels = static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height);
        size_t packed = (pixels + 7) / 8;
        if (static_cast<size_t>(in.end - in.at) < packed) return false;
        const auto* bits = reinterpret_cast<const unsigned char*>(in.at);
        glyph.mask.resize(pixels);
        for (size_t p = 0; p < pixels; ++p) glyph.mask[p] = (bits[p >> 3] >> (p & 7)) & 1;
        in.at += packed;
        glyph.ready = true;
    }
    if (in.at != in.end) return false;
    for (size_t code = 0; code < read.size(); ++code)
        if (read[code].ready) glyphs[code] = std::move(read[code]);
    return true;
}

bool write(const std::string& directory, const std::string& name, const Source& source, const Glyphs& glyphs) {
    Writer out;
    out.bytes.append(magic, sizeof magic);
    writeSource(out, source);
    uint32_t count = 0;
    for (const Glyph& glyph : glyphs) count += keepable(glyph);
    out.number(count);
    for (size_t code = 0; code < glyphs.size(); ++code) {
        const Glyph& glyph = glyphs[code];
        if (!keepable(glyph)) continue;
        out.number(static_cast<uint8_t>(code));
        out.number(static_cast<int32_t>(glyph.advance));
        out.number(static_cast<int32_t>(glyph.left)), out.number(static_cast<int32_t>(glyph.top));
        out.number(static_cast<int32_t>(glyph.width)), out.number(static_cast<int32_t>(glyph.height));
        size_t pixels = glyph.mask.size();
        std::string packed((pixels + 7) / 8, '\0');
        for (size_t p = 0; p < pixels; ++p)
            if (glyph.mask[p]) packed[p >> 3] = static_cast<char>(packed[p >> 3] | (1 << (p & 7)));
        out.bytes += packed;
    }
    out.number(fnv1a(out.bytes.data(), out.bytes.size()));

    if (directory.empty() || !paths::ensureDirectory(directory)) return false;
    std::string target = directory + '/' + name;
    std::string temporary = target + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < out.bytes.size()) {
        ssize_t n = ::write(fd, out.bytes.data() + done, out.bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bool ok = ::close(fd) == 0 && done == out.bytes.size() && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

}  // namespace gdi::glyphcache
