// Strings in the platform's style: wsprintf with its subset of conversions, and the lstr functions.
//
// wsprintf knows %d %i %u %x %X %s %c and %%, each with an optional 'l' (long argument), the flags
// '-' (left-align) and '0' (pad with zeros), a width and, for %s, a precision. Its output is at most
// 1024 bytes with the terminating 0, as the platform's is; anything else in the format is copied.
#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstring>
#include <string>

#include "platform.h"

namespace {

// Builds formatted text for wsprintf and gives the lstr functions, which take a null source as
// empty. wsprintf passes its arguments to format, which walks the pattern once, turns each
// conversion into a field and lets pad bring it to its width. The text grows in a std::string and
// reaches the caller's buffer only when complete. None of the functions is told a buffer's size,
// so the caller must provide the room, for wsprintf up to the limit below.
constexpr size_t outputLimit = 1024;

void pad(std::string& out, const std::string& field, size_t width, bool left, char fill) {
    if (field.size() >= width) {
        out += field;
    } else if (left) {
        out += field;
        out.append(width - field.size(), ' ');
    } else if (fill == '0' && !field.empty() && field[0] == '-') {
        // The sign goes ahead of the zeros: -42 under %06d becomes -00042, not 000-42.
        out += '-';
        out.append(width - field.size(), '0');
        out.append(field, 1, std::string::npos);
    } else {
        out.append(width - field.size(), fill);
        out += field;
    }
}

std::string digits(unsigned long value, unsigned base, bool upper) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    // Runs at least once, so 0 gives "0". The lowest digit comes first and later ones go in front:
    // 26 in base 16 gives A, then 1A.
    do {
        text.insert(text.begin(), set[value % base]);
        value /= base;
    } while (value != 0);
    return text;
}

std::string format(const char* pattern, va_list args) {
    std::string out;
    for (const char* p = pattern; *p != '\0' && out.size() < outputLimit; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        const char* start = p++;
        bool left = false;
        char fill = ' ';
        for (; *p == '-' || *p == '0'; ++p) {
            if (*p == '-') left = true;
            else fill = '0';
        }
        // '-' beats '0' in whichever order the two flags come.
        if (left) fill = ' ';
        size_t width = 0;
        // The cap keeps a long run of digits from overflowing; a wider field would be cut to the
        // output limit anyway.
        for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) width = std::min<size_t>(width * 10 + (*p - '0'), outputLimit);
        size_t precision = std::string::npos;
        if (*p == '.') {
            precision = 0;
            for (++p; std::isdigit(static_cast<unsigned char>(*p)); ++p)
                precision = std::min<size_t>(precision * 10 + (*p - '0'), outputLimit);
        }
        bool isLong = false;
        if (*p == 'l') {
            isLong = true;
            ++p;
        }
        std::string field;
        switch (*p) {
        case 'd':
        case 'i': {
            long value = isLong ? va_arg(args, long) : va_arg(args, int);
            // Negating as unsigned also works for the smallest long, whose positive value does not
            // fit in a long.
            unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
            field = (value < 0 ? "-" : "") + digits(magnitude, 10, false);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            unsigned long value = isLong ? va_arg(args, unsigned long) : va_arg(args, unsigned);
            field = digits(value, *p == 'u' ? 10 : 16, *p == 'X');
            break;
        }
        case 's': {
            const char* text = va_arg(args, const char*);
            field = text != nullptr ? text : "(null)";
            if (precision < field.size()) field.resize(precision);
            fill = ' ';
            break;
        }
        case 'c':
            field = static_cast<char>(va_arg(args, int));
            fill = ' ';
            break;
        case '%':
            field = "%";
            break;
        default:
            // Not a conversion of the subset: copied as it stands.
            out.append(start, p - start + (*p != '\0'));
            // The pattern ended inside a conversion: stepping back lets the loop's ++p land on the
            // terminating 0 instead of passing it.
            if (*p == '\0') --p;
            continue;
        }
        pad(out, field, width, left, fill);
    }
    // The loop tests the length only between items, so one long field can overshoot; the cut
    // leaves a byte for the terminating 0.
    if (out.size() > outputLimit - 1) out.resize(outputLimit - 1);
    return out;
}

}  // namespace

int wsprintf(LPSTR buffer, LPCSTR pattern, ...) {
    if (buffer == nullptr) return 0;
    if (pattern == nullptr) {
        buffer[0] = '\0';
        return 0;
    }
    va_list args;
    va_start(args, pattern);
    std::string out = format(pattern, args);
    va_end(args);
    std::memcpy(buffer, out.data(), out.size());
    buffer[out.size()] = '\0';
    return static_cast<int>(out.size());
}

int lstrlen(LPCSTR text) { return text != nullptr ? static_cast<int>(std::strlen(text)) : 0; }

LPSTR lstrcpy(LPSTR dest, LPCSTR src) {
    if (dest == nullptr) return nullptr;
    // memmove allows source and destination to overlap; the + 1 takes the terminating 0 along.
    std::memmove(dest, src != nullptr ? src : "", (src != nullptr ? std::strlen(src) : 0) + 1);
    return dest;
}

LPSTR lstrcat(LPSTR dest, LPCSTR src) {
    if (dest == nullptr) return nullptr;
    if (src != nullptr) std::memmove(dest + std::strlen(dest), src, std::strlen(src) + 1);
    return dest;
}

int lstrcmp(LPCSTR a, LPCSTR b) {
    int result = std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "");
    // Brings strcmp's result, of which only the sign is defined, down to -1, 0 or 1.
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}
