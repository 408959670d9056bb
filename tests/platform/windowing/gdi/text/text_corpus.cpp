// The text corpus drawn through GDI: the fonts, the strings, the records and their pictures.
#include "text_corpus.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include <QImage>

#include "gdi/internal.h"
#include "platform.h"
#include "resources/resources.h"

namespace corpus {

namespace {

// Draws every character code and a set of strings in each listed font and turns the results into
// lines of text that can be compared. The walk creates a font, records its metrics, then its 256
// codes in groups of sixteen, then its strings, and deletes it before the next. Each drawing goes
// to a fresh canvas, is read back as rows of characters, and is folded into a hash that ends the
// record. Strings come from the program's resources or are read back from earlier records; the
// samples are added by the walk itself, so both sources leave them out.
struct Font {
    const char* name;
    int height, width, weight;
    bool italic, underline, strikeOut;
    const char* face;
    bool allStrings;  // every resource string, or only the samples
};

// The fonts the layer and the programs create (the dialog font, SYSTEM_FONT, the gadget font, the
// question icon's mark), styles and stretched widths of the dialog font, and the faces by their aliases.
const Font fonts[] = {
    {"dialog", -11, 0, FW_NORMAL, false, false, false, "Arial", true},
    {"system", 16, 0, FW_BOLD, false, false, false, "Arial", true},
    {"gadget", 12, 0, 500, false, false, false, "Arial", true},
    {"question", -22, 0, FW_BOLD, false, false, false, "Arial", false},
    {"dialog-lined", -11, 0, FW_NORMAL, false, true, true, "Arial", true},
    {"dialog-bold", -11, 0, FW_BOLD, false, false, false, "Arial", false},
    {"dialog-italic", -11, 0, FW_NORMAL, true, false, false, "Arial", false},
    {"dialog-bold-italic", -11, 0, FW_BOLD, true, false, false, "Arial", false},
    {"gadget-narrow", 12, 5, 500, false, false, false, "Arial", false},
    {"dialog-wide", -11, 9, FW_NORMAL, false, false, false, "Arial", false},
    {"courier-new", -11, 0, FW_NORMAL, false, false, false, "Courier New", false},
    {"courier-new-bold", 16, 0, FW_BOLD, false, false, false, "Courier New", false},
    {"times-new-roman", -11, 0, FW_NORMAL, false, false, false, "Times New Roman", false},
    {"times-new-roman-italic", 16, 0, FW_NORMAL, true, false, false, "Times New Roman", false},
    {"times-new-roman-lined", -23, 0, FW_NORMAL, false, true, true, "Times New Roman", false},
    {"default-face", -11, 0, FW_NORMAL, false, false, false, "", false},
    {"ms-sans-serif", -11, 0, FW_NORMAL, false, false, false, "MS Sans Serif", false},
    {"helv", -11, 0, FW_NORMAL, false, false, false, "Helv", false},
    {"helvetica", -11, 0, FW_NORMAL, false, false, false, "Helvetica", false},
    {"system-face", 16, 0, FW_BOLD, false, false, false, "System", false},
    {"courier", -11, 0, FW_NORMAL, false, false, false, "Courier", false},
    {"tms-rmn", -11, 0, FW_NORMAL, false, false, false, "Tms Rmn", false},
};

// What every font draws besides its characters.
const char* const samples[] = {"The quick brown fox jumps over the lazy dog.", "Source 1: Piano", "E&xit", "A&&B"};

constexpr int margin = 12;  // paper around the cell, for overhangs
// The cell is the DC's background colour, white; the paper around it grey.
constexpr COLORREF paper = RGB(192, 192, 192), cell = RGB(255, 255, 255), ink = RGB(0, 0, 0);

// The caller owns the handle and must delete it once no canvas has it selected.
HFONT createFont(const Font& font) {
    return CreateFont(font.height, font.width, 0, 0, font.weight, font.italic, font.underline, font.strikeOut,
                      ANSI_CHARSET, 0, 0, PROOF_QUALITY, 0, font.face);
}

// A memory DC on a fresh paper-coloured bitmap, with the font selected, black ink on the cell colour. Its
// pixels are read from the bitmap's image inside the layer.
struct Canvas {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ oldBitmap, oldFont;
    int width, height;

    // The font is only borrowed. The background colour is not set here, so the cell relies on the
    // white that a new DC starts with.
    Canvas(HFONT font, int width, int height) : width(width), height(height) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, width, height);
        oldBitmap = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        HBRUSH brush = CreateSolidBrush(paper);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        oldFont = SelectObject(dc, font);
        SetTextColor(dc, ink);
        SetBkMode(dc, OPAQUE);
    }
    ~Canvas() {
        // Font and bitmap are taken out of the DC before anything is deleted. The font itself is
        // left to the caller, which goes on to use it with other canvases.
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    std::vector<std::string> picture() const {
        std::vector<std::string> rows;
        const QImage& image = *gdi::bitmapImage(bitmap);
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                QRgb rgb = image.pixel(x, y);
                COLORREF pixel = RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
                // A '?' marks a colour that is neither paper, cell nor ink, such as a blended edge
                // would leave.
                row += pixel == paper ? '.' : pixel == cell ? ':' : pixel == ink ? '#' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
};

// A running 64-bit FNV-1a hash: each byte is mixed in by exclusive or and then multiplied, with
// the overflow wrapping as unsigned arithmetic does. The order of the bytes matters, so pictures
// must be added in a fixed order.
struct Hash {
    uint64_t value = 14695981039346656037ull;
    void add(unsigned char byte) { value = (value ^ byte) * 1099511628211ull; }
    void add(const std::vector<std::string>& picture) {
        for (const std::string& row : picture) {
            for (char c : row) add(static_cast<unsigned char>(c));
            // Ending each row keeps shapes apart: the single row "##" and two rows of "#" would
            // otherwise feed in the same bytes. The form feed below does the same between
            // pictures.
            add('\n');
        }
        add('\f');
    }
    std::string text() const {
        // Sixteen digits, padded with zeros, and the terminating null fit in the 20 bytes.
        char buffer[20];
        std::snprintf(buffer, sizeof buffer, "%016" PRIx64, value);
        return buffer;
    }
};

// Writes text so that it fits on one line and holds no bare quote or backslash inside its quotes.
// Anything outside printable ASCII, and those two characters, becomes \x and two hex digits: a tab
// turns into \x09, a quote into \x22.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    // Reading the bytes as unsigned keeps those above 0x7F positive, so each one prints as exactly
    // two digits.
    for (unsigned char c : text) {
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + '"';
}

// Undoes quoted() and expects its output: the loop skips the first and last character as the
// quotes, and a backslash must be followed by x and two hex digits, since std::stoi throws when it
// finds no digits.
std::string unquoted(const std::string& text) {
    std::string out;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            // Three here and one from the loop step over the four characters of an escape.
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

TEXTMETRIC metricsOf(HFONT font) {
    // Nothing is drawn, so one pixel is enough; the canvas serves to get the font selected in a
    // DC.
    Canvas canvas(font, 1, 1);
    TEXTMETRIC metrics{};
    GetTextMetrics(canvas.dc, &metrics);
    return metrics;
}

int extentOf(HFONT font, const std::string& text) {
    Canvas canvas(font, 1, 1);
    SIZE size{};
    // The length is passed explicitly, so a zero byte is measured like any other code. An
    // ampersand counts as a character here: "E&xit" is measured with all five.
    GetTextExtentPoint(canvas.dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The picture of one code drawn with ExtTextOut, its cell opaque.
std::vector<std::string> characterPicture(HFONT font, int height, unsigned char code, int advance) {
    // The margin goes on both sides: an advance of 6 and a height of 12 give a canvas of 30 by 36.
    Canvas canvas(font, advance + 2 * margin, height + 2 * margin);
    char text = static_cast<char>(code);
    ExtTextOut(canvas.dc, margin, margin, 0, nullptr, &text, 1, nullptr);
    return canvas.picture();
}

// The picture of a string drawn by DrawText on one line, with or without '&' prefixes.
std::vector<std::string> stringPicture(HFONT font, int height, const std::string& text, UINT format) {
    // The width includes any ampersands, so the prefixed and the plain picture of a text have the
    // same size. The minimum of 1 keeps the box from being empty when the extent is zero.
    int width = std::max(extentOf(font, text), 1);
    Canvas canvas(font, width + 2 * margin, height + 2 * margin);
    RECT box{margin, margin, margin + width, margin + height};
    // DT_NOCLIP lets overhanging strokes and underlines run into the margin, where the picture
    // shows them.
    DrawText(canvas.dc, text.data(), static_cast<int>(text.size()), &box, DT_SINGLELINE | DT_LEFT | DT_NOCLIP | format);
    return canvas.picture();
}

// Measures by DrawText's rules, where a prefix ampersand takes no width: "E&xit" comes out as wide
// as "Exit". DT_CALCRECT shrinks the 1000-pixel box to the text and draws nothing.
int calcRectWidth(HFONT font, const std::string& text) {
    Canvas canvas(font, 1, 1);
    RECT box{0, 0, 1000, 100};
    DrawText(canvas.dc, text.data(), static_cast<int>(text.size()), &box, DT_SINGLELINE | DT_CALCRECT);
    return box.right - box.left;
}

// Walks the corpus: each record's line, and its pictures when asked.
void walk(const std::vector<std::string>& strings, bool withPictures, std::vector<std::string>& out) {
    auto emitPicture = [&](const std::vector<std::string>& picture) {
        if (!withPictures) return;
        out.insert(out.end(), picture.begin(), picture.end());
        // An empty line ends each picture.
        out.emplace_back();
    };
    for (const Font& font : fonts) {
        HFONT handle = createFont(font);
        // The height found here sizes all the pictures of this font.
        TEXTMETRIC m = metricsOf(handle);
        char line[200];
        std::snprintf(line, sizeof line, "metrics %s %d %d %d %d %d %d %d %d", font.name, m.tmHeight, m.tmAscent,
                      m.tmDescent, m.tmInternalLeading, m.tmExternalLeading, m.tmAveCharWidth, m.tmMaxCharWidth,
                      m.tmWeight);
        out.emplace_back(line);

        // Sixteen records for each font, labelled with their first code: 00, 10, up to F0. Each
        // lists sixteen advances and one hash over the sixteen pictures in code order.
        for (int first = 0; first < 256; first += 16) {
            std::string record = std::string("chars ") + font.name;
            std::snprintf(line, sizeof line, " %02X", first);
            record += line;
            Hash hash;
            // The pictures are held back until the hash is complete, because the record's line
            // goes out ahead of them.
            std::vector<std::vector<std::string>> shown;
            for (int code = first; code < first + 16; ++code) {
                char text = static_cast<char>(code);
                int advance = extentOf(handle, std::string(1, text));
                std::snprintf(line, sizeof line, " %d", advance);
                record += line;
                shown.push_back(characterPicture(handle, m.tmHeight, static_cast<unsigned char>(code), advance));
                hash.add(shown.back());
            }
            out.push_back(record + ' ' + hash.text());
            for (const auto& picture : shown) emitPicture(picture);
        }

        std::vector<std::string> texts(std::begin(samples), std::end(samples));
        if (font.allStrings) texts.insert(texts.end(), strings.begin(), strings.end());
        for (const std::string& text : texts) {
            // Drawn twice: first with ampersands taken as prefixes, then with them shown as
            // ordinary characters. Each picture gets its own hash.
            std::vector<std::string> prefixed = stringPicture(handle, m.tmHeight, text, 0);
            std::vector<std::string> plain = stringPicture(handle, m.tmHeight, text, DT_NOPREFIX);
            Hash prefixedHash, plainHash;
            prefixedHash.add(prefixed);
            plainHash.add(plain);
            std::snprintf(line, sizeof line, " %d %d ", extentOf(handle, text), calcRectWidth(handle, text));
            // The text is joined as a string and does not pass through the fixed line buffer, so
            // its length is not limited by it.
            out.push_back(std::string("text ") + font.name + ' ' + quoted(text) + line + prefixedHash.text() + ' ' +
                          plainHash.text());
            emitPicture(prefixed);
            emitPicture(plain);
        }
        // Every canvas that used the font has been destroyed by now, so no DC still has it
        // selected.
        DeleteObject(handle);
    }
}

}  // namespace

// Gathers the texts of the menu and the two dialogs, in order of first appearance. Empty texts,
// repeats and the samples are dropped.
std::vector<std::string> resourceStrings() {
    std::vector<std::string> strings;
    auto addOnce = [&](const std::string& text) {
        if (text.empty() || std::find(strings.begin(), strings.end(), text) != strings.end() ||
            std::find(std::begin(samples), std::end(samples), text) != std::end(samples))
            return;
        strings.push_back(text);
    };
    auto add = [&](const char* text) {
        if (!text) return;
        std::string whole = text;
        // A backspace character separates two texts that are kept as strings of their own:
        // "Open\bHint" gives "Open" and "Hint". Without one, the first substr takes the whole
        // text.
        size_t hint = whole.find('\b');
        addOnce(whole.substr(0, hint));
        if (hint != std::string::npos) addOnce(whole.substr(hint + 1));
    };
    for (int i = 0; i < mainMenu.count; ++i) add(mainMenu.items[i].text);
    for (const DialogResource* dialog : {&patchSelectionDialog, &midiOutDialog}) {
        add(dialog->caption);
        for (int i = 0; i < dialog->count; ++i) add(dialog->items[i].text);
    }
    return strings;
}

std::vector<std::string> records(const std::vector<std::string>& strings) {
    std::vector<std::string> out;
    // The pictures are still drawn and hashed; they are just not added to the output.
    walk(strings, false, out);
    return out;
}

std::vector<std::string> pictures(const std::vector<std::string>& strings) {
    std::vector<std::string> out;
    // The record lines are the same as those of records(), each followed by the pictures its
    // hashes were made from.
    walk(strings, true, out);
    return out;
}

// Recovers the strings from the records' text lines, so that passing them to records() again walks
// the same corpus. Other kinds of line are skipped.
std::vector<std::string> stringsOf(const std::vector<std::string>& records) {
    std::vector<std::string> strings;
    for (const std::string& record : records) {
        if (record.compare(0, 5, "text ") != 0) continue;
        // quoted() escapes quotes inside the text, so the first and last quote on the line are the
        // ones around it.
        size_t open = record.find('"'), close = record.rfind('"');
        if (open == std::string::npos || close <= open) continue;
        std::string text = unquoted(record.substr(open, close - open + 1));
        // A string drawn in several fonts has a record for each, so it is kept only the first
        // time.
        if (std::find(strings.begin(), strings.end(), text) == strings.end() &&
            std::find(std::begin(samples), std::end(samples), text) == std::end(samples))
            strings.push_back(text);
    }
    return strings;
}

}  // namespace corpus
