// A memory DC on a fresh bitmap, and its pixels as rows of characters for comparing with pictures. The
// pixels are read from the bitmap's image inside the layer (gdi/internal.h), not through a drawing call.
#pragma once

#include <QImage>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gdi/internal.h"
#include "platform.h"

// A memory DC holding a width x height colour bitmap, filled white.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    int width, height;

    Canvas(int width, int height, COLORREF background = RGB(255, 255, 255)) : width(width), height(height) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, width, height);
        previous = SelectObject(dc, bitmap);
        fill(background);
    }
    ~Canvas() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void fill(COLORREF color) {
        RECT all{0, 0, width, height};
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    // The colour of a pixel of the bitmap; CLR_INVALID outside it.
    COLORREF at(int x, int y) const {
        const QImage* image = gdi::bitmapImage(bitmap);
        if (!image || !image->valid(x, y)) return CLR_INVALID;
        QRgb pixel = image->pixel(x, y);
        return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
    }

    // '.' white, '#' black, 'r' red, 'b' blue, 'g' light grey, '?' anything else.
    std::vector<std::string> picture() const {
        std::vector<std::string> rows;
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                switch (at(x, y)) {
                case RGB(255, 255, 255): row += '.'; break;
                case RGB(0, 0, 0): row += '#'; break;
                case RGB(255, 0, 0): row += 'r'; break;
                case RGB(0, 0, 255): row += 'b'; break;
                case RGB(192, 192, 192): row += 'g'; break;
                default: row += '?'; break;
                }
            }
            rows.push_back(row);
        }
        return rows;
    }

    // The smallest rectangle holding every pixel of the colour (empty when there is none).
    RECT boundsOf(COLORREF color) const {
        RECT box{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y) == color) {
                    box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        if (box.right == 0) box = RECT{0, 0, 0, 0};
        return box;
    }
    int count(COLORREF color) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += at(x, y) == color;
        return n;
    }
};

// Selects a pen or brush for a scope and deletes it afterwards.
struct Selected {
    HDC dc;
    HGDIOBJ object, previous;
    Selected(HDC dc, HGDIOBJ object) : dc(dc), object(object), previous(SelectObject(dc, object)) {}
    ~Selected() {
        SelectObject(dc, previous);
        DeleteObject(object);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;
};

// A rectangle's edges, left, top, right, bottom, for comparing and printing.
inline std::array<LONG, 4> edges(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

inline std::string joined(const std::vector<std::string>& rows) {
    std::string text = "\n";
    for (const std::string& row : rows) text += row + "\n";
    return text;
}
#define EXPECT_PICTURE(canvas, ...) EXPECT_EQ(joined(canvas.picture()), joined(std::vector<std::string>{__VA_ARGS__}))
