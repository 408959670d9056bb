// Helpers shared by the standard controls and the dialog manager: fonts, notifications, 3-D drawing, labels.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>
#include <vector>

#include "controls.h"

namespace controls {

// Computes value * numerator / denominator, rounded to the nearest whole number with halves away
// from zero; a zero denominator gives -1. The product is taken in 64 bits so that it cannot
// overflow. Half the denominator is added to the magnitude and the sign put back afterwards: 8 *
// 96 / 72 is (768 + 36) / 72 = 11, and -5 * 1 / 2 is -3.
int mulDiv(int value, int numerator, int denominator) {
    if (denominator == 0) return -1;
    long long product = static_cast<long long>(value) * numerator;
    long long half = (denominator < 0 ? -denominator : denominator) / 2;
    bool negative = (product < 0) != (denominator < 0);
    long long magnitude = (product < 0 ? -product : product) + half;
    long long result = magnitude / (denominator < 0 ? -denominator : denominator);
    return static_cast<int>(negative ? -result : result);
}

// Fonts are made once for each face and size and kept for the life of the process. The same handle
// goes to every caller that asks for that pair, so callers must not delete it.
HFONT dialogFont(const char* faceName, int pointSize) {
    static std::map<std::pair<std::string, int>, HFONT> fonts;
    // Defaults are filled in before the key is built, so a null face and "Arial" share one entry.
    std::string face = faceName && *faceName ? faceName : "Arial";
    if (pointSize <= 0) pointSize = 8;
    auto key = std::make_pair(face, pointSize);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    // Points at 96 pixels an inch, as a character height (negative), the way the platform asks for it.
    HFONT font = CreateFont(-mulDiv(pointSize, 96, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                            face.c_str());
    // A failed creation is not remembered, so the next call tries again.
    if (font) fonts[key] = font;
    return font;
}

HFONT defaultFont() {
    return dialogFont("Arial", 8);
}

// Measures a font on a memory device context, so no window is needed. If anything fails the
// results stay at 6 by 12; neither is ever zero or negative, which lets callers divide by them.
void fontUnits(HFONT font, int& averageWidth, int& height) {
    averageWidth = 6;
    height = 12;
    HDC hdc = CreateCompatibleDC(nullptr);
    if (!hdc) return;
    HGDIOBJ previous = SelectObject(hdc, font);
    TEXTMETRIC metrics{};
    if (GetTextMetrics(hdc, &metrics) && metrics.tmAveCharWidth > 0 && metrics.tmHeight > 0) {
        averageWidth = metrics.tmAveCharWidth;
        height = metrics.tmHeight;
    }
    // The font is taken out of the context before that is deleted, so it is not left selected
    // anywhere.
    if (previous) SelectObject(hdc, previous);
    DeleteDC(hdc);
}

std::string windowText(HWND hwnd) {
    int length = GetWindowTextLength(hwnd);
    if (length <= 0) return {};
    // One more than the length, for the terminating zero that GetWindowText writes. The string is
    // then cut to what was really copied, which may be less than the length announced.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int copied = GetWindowText(hwnd, text.data(), length + 1);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

DWORD styleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

// Climbs while the window is a child. The style is tested before GetParent because for a pop-up
// that call returns the owner, which would carry the climb past the dialog itself.
HWND topLevelOf(HWND hwnd) {
    HWND top = hwnd;
    while (top && (styleOf(top) & WS_CHILD)) {
        HWND parent = GetParent(top);
        if (!parent) break;
        top = parent;
    }
    return top;
}

int controlId(HWND hwnd) {
    return GetDlgCtrlID(hwnd);
}

// Sends WM_COMMAND with the control's id in the low word and the code in the high word.
// SendMessage waits for the parent's handler, which may change or destroy the control before this
// returns.
void notifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (!parent) return;
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(controlId(control), code), reinterpret_cast<LPARAM>(control));
}

// Copies what fits and always ends it with a zero, returning the length without that zero:
// "Monday" into a buffer of 5 gives "Mond" and 4. A null buffer or a size of zero or less writes
// nothing.
int copyText(const std::string& text, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    int count = static_cast<int>(text.size());
    if (count > size - 1) count = size - 1;
    text.copy(buffer, static_cast<size_t>(count));
    buffer[count] = '\0';
    return count;
}

bool isClass(HWND hwnd, const char* className) {
    char name[64] = "";
    if (!hwnd || GetClassName(hwnd, name, sizeof name) <= 0) return false;
    // Window class names do not distinguish case.
    return strcasecmp(name, className) == 0;
}

void fill(HDC hdc, int left, int top, int right, int bottom, COLORREF color) {
    // Empty or inverted rectangles draw nothing, so callers can pass the leftovers of a very small
    // control. Right and bottom are exclusive, as in FillRect.
    if (right <= left || bottom <= top) return;
    RECT rect{left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void fill(HDC hdc, const RECT& rect, COLORREF color) {
    fill(hdc, rect.left, rect.top, rect.right, rect.bottom, color);
}

COLORREF sysColor(int index) {
    return GetSysColor(index);
}

// Draws a frame one pixel thick. The order settles the corners: the bottom line is drawn over the
// left one and takes the bottom left corner, while the right line starts one pixel down and leaves
// the top right corner to the first colour.
void drawEdge(HDC hdc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    fill(hdc, r.left, r.top, r.right, r.top + 1, topLeft);
    fill(hdc, r.left, r.top, r.left + 1, r.bottom, topLeft);
    fill(hdc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    fill(hdc, r.right - 1, r.top + 1, r.right, r.bottom, bottomRight);
}

// Draws two nested frames and returns the area inside them, 2 pixels smaller on each side: 100 by
// 18 leaves 96 by 14. Callers lay out their contents in the returned rectangle.
RECT drawSunkenBorder(HDC hdc, const RECT& rect) {
    RECT r = rect;
    drawEdge(hdc, r, sysColor(COLOR_BTNSHADOW), sysColor(COLOR_BTNHIGHLIGHT));
    InflateRect(&r, -1, -1);
    drawEdge(hdc, r, RGB(0, 0, 0), sysColor(COLOR_BTNFACE));
    InflateRect(&r, -1, -1);
    return r;
}

void drawRaisedFace(HDC hdc, const RECT& rect, bool pressed) {
    fill(hdc, rect, sysColor(COLOR_BTNFACE));
    // Pressed, the face has just a shadow along the top and left.
    if (pressed) {
        fill(hdc, rect.left, rect.top, rect.right, rect.top + 1, sysColor(COLOR_BTNSHADOW));
        fill(hdc, rect.left, rect.top, rect.left + 1, rect.bottom, sysColor(COLOR_BTNSHADOW));
        return;
    }
    // One pixel of highlight at the top and left, two of shadow at the bottom and right.
    fill(hdc, rect.left, rect.top, rect.right - 1, rect.top + 1, sysColor(COLOR_BTNHIGHLIGHT));
    fill(hdc, rect.left, rect.top, rect.left + 1, rect.bottom - 1, sysColor(COLOR_BTNHIGHLIGHT));
    fill(hdc, rect.left, rect.bottom - 1, rect.right, rect.bottom, sysColor(COLOR_BTNSHADOW));
    fill(hdc, rect.right - 1, rect.top, rect.right, rect.bottom, sysColor(COLOR_BTNSHADOW));
    // The second line of shadow is left out on a face of 6 pixels or less either way, where it
    // would take up too much of the surface.
    if (rect.right - rect.left > 6 && rect.bottom - rect.top > 6) {
        fill(hdc, rect.left + 1, rect.bottom - 2, rect.right - 1, rect.bottom - 1, sysColor(COLOR_BTNSHADOW));
        fill(hdc, rect.right - 2, rect.top + 1, rect.right - 1, rect.bottom - 1, sysColor(COLOR_BTNSHADOW));
    }
}

void drawArrow(HDC hdc, const RECT& rect, Arrow direction, COLORREF color) {
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    int size = (std::min(width, height) - 4) / 3;  // rows of the triangle from its tip
    if (size < 2) size = 2;
    int centreX = rect.left + width / 2, centreY = rect.top + height / 2;
    // Builds the triangle from size + 1 strips, the tip at i = 0 and each next strip 2 pixels
    // longer. In a 16 by 14 box the size is (14 - 4) / 3 = 3, giving strips of 1, 3, 5 and 7
    // pixels; for Down the tip is one pixel below the centre and the widest strip two above it.
    for (int i = 0; i < size + 1; ++i) {
        switch (direction) {
        case Arrow::Left:
            fill(hdc, centreX - size / 2 + i, centreY - i, centreX - size / 2 + i + 1, centreY + i + 1, color);
            break;
        case Arrow::Right:
            fill(hdc, centreX + size / 2 - i, centreY - i, centreX + size / 2 - i + 1, centreY + i + 1, color);
            break;
        case Arrow::Up:
            fill(hdc, centreX - i, centreY - size / 2 + i, centreX + i + 1, centreY - size / 2 + i + 1, color);
            break;
        case Arrow::Down:
            fill(hdc, centreX - i, centreY + size / 2 - i, centreX + i + 1, centreY + size / 2 - i + 1, color);
            break;
        }
    }
}

// Turns a label with ampersand marks into the text to show and the index of the underlined
// character in that text. "Save &As" becomes "Save As" with underline 5, and "R&&D" becomes "R&D"
// with none. Without prefixes the text is taken as it is.
ShownText stripMnemonic(const std::string& text, bool prefixes) {
    ShownText shown;
    if (!prefixes) {
        shown.text = text;
        return shown;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            // The length so far is the index the marked character is about to get. Only the first
            // mark counts; later ones are just removed.
            if (text[i] != '&' && shown.underline < 0) shown.underline = static_cast<int>(shown.text.size());
        } else if (text[i] == '&') {
            continue;  // a lone ampersand at the end shows nothing
        }
        shown.text += text[i];
    }
    return shown;
}

// The marked letter in lower case, or 0 when there is none; callers must compare it with a
// lower-case key.
char mnemonicOf(const std::string& text) {
    ShownText shown = stripMnemonic(text, true);
    if (shown.underline < 0) return 0;
    // The cast matters for letters beyond ASCII: tolower is undefined for a negative char.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(shown.text[shown.underline])));
}

// Gives 0 for empty text and also when measuring fails.
int textWidth(HDC hdc, const std::string& text) {
    if (text.empty()) return 0;
    SIZE size{};
    if (!GetTextExtentPoint(hdc, text.c_str(), static_cast<int>(text.size()), &size)) return 0;
    return size.cx;
}

namespace {

// Lines of text that fit width, broken after blanks (a word longer than the width stands alone).
std::vector<std::pair<size_t, size_t>> wrapLines(HDC hdc, const std::string& text, int width, bool wrap) {
    // Each pair is a start and an exclusive end in text. Line breaks in the text split it whether
    // or not wrap is set.
    std::vector<std::pair<size_t, size_t>> lines;
    size_t start = 0;
    // Running up to and including the size gives empty text one empty line, and text ending in a
    // line break a last empty one.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (!wrap || textWidth(hdc, text.substr(start, end - start)) <= width) {
            lines.emplace_back(start, end);
        } else {
            size_t lineStart = start;
            while (lineStart < end) {
                // fit is the end of the longest run of words that still fits, and probe is where
                // the next word begins. With room for 8 equal characters, "one two three" sets fit
                // to 3, then 7; the third word is too wide, so the line is "one two" and the next
                // starts at "three".
                size_t fit = lineStart, probe = lineStart;
                while (probe < end) {
                    size_t next = text.find(' ', probe);
                    if (next == std::string::npos || next > end) next = end;
                    // The width is enforced only once a word has been taken, so an overlong first
                    // word is accepted whole.
                    if (textWidth(hdc, text.substr(lineStart, next - lineStart)) > width && fit > lineStart) break;
                    fit = next;
                    probe = next + 1;
                    if (next == end) break;
                }
                if (fit == lineStart) fit = end;
                lines.emplace_back(lineStart, fit);
                // Blanks at the break belong to neither line, so the next one starts with a word.
                lineStart = fit;
                while (lineStart < end && text[lineStart] == ' ') ++lineStart;
            }
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

void drawItemText(HDC hdc, const std::string& text, int x, int y, const RECT& clip, bool enabled, bool highlighted) {
    // Disabled wins over highlighted. The background mode is left to the caller, which must set it
    // to transparent if its own fill is to show behind the text.
    SetTextColor(hdc, !enabled ? sysColor(COLOR_GRAYTEXT) : highlighted ? sysColor(COLOR_HIGHLIGHTTEXT) : sysColor(COLOR_WINDOWTEXT));
    if (!text.empty()) ExtTextOut(hdc, x, y, ETO_CLIPPED, &clip, text.c_str(), static_cast<UINT>(text.size()), nullptr);
}

void drawLabel(HDC hdc, const std::string& text, const RECT& rect, UINT align, bool wrap, bool prefixes,
               COLORREF color) {
    ShownText shown = stripMnemonic(text, prefixes);
    TEXTMETRIC metrics{};
    // If the font cannot be measured, these values still keep the lines apart and place the
    // underline.
    if (!GetTextMetrics(hdc, &metrics) || metrics.tmHeight <= 0) {
        metrics.tmHeight = 12;
        metrics.tmAscent = 10;
    }
    int width = rect.right - rect.left;
    auto lines = wrapLines(hdc, shown.text, width, wrap);
    int y = rect.top;
    if ((align & DT_VCENTER) && lines.size() == 1) y = rect.top + (rect.bottom - rect.top - metrics.tmHeight) / 2;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, color);
    for (auto [start, end] : lines) {
        std::string line = shown.text.substr(start, end - start);
        int lineWidth = textWidth(hdc, line);
        int x = rect.left;
        if (align & DT_CENTER) x = rect.left + (width - lineWidth) / 2;
        else if (align & DT_RIGHT) x = rect.right - lineWidth;
        if (!line.empty()) TextOut(hdc, x, y, line.c_str(), static_cast<int>(line.size()));
        // The underline index counts in the whole stripped text, so it is drawn only on the line
        // whose range holds it and is made relative to that line's start.
        if (shown.underline >= static_cast<int>(start) && shown.underline < static_cast<int>(end)) {
            size_t at = static_cast<size_t>(shown.underline) - start;
            // Measuring the text before the letter and then the text including it gives both ends
            // of the underline, whatever the widths of the letters.
            int from = x + textWidth(hdc, line.substr(0, at));
            int to = x + textWidth(hdc, line.substr(0, at + 1));
            fill(hdc, from, y + metrics.tmAscent + 1, to, y + metrics.tmAscent + 2, color);
        }
        y += metrics.tmHeight;
        // Stops once the next line would start below the rectangle; a line that starts inside it
        // is drawn even if it reaches past the bottom.
        if (y >= rect.bottom) break;
    }
}

}  // namespace controls
