// mkbitmaps: draws the editor's bitmaps and writes them as a resource source file of picture rows.
//
//   mkbitmaps OUT.cpp
//
// The Keyboard's face follows the key grid its hit test uses (white key k at columns 2 + 6k to 7 + 6k,
// black keys 4 columns wide, rows 26 to 48); the small pictures are drawn here by hand, one character a pixel.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// One character a colour; the values are 0x00BBGGRR.
struct Colour {
    char key;
    unsigned value;
};
const Colour palette[] = {
    {'k', 0x000000}, {'w', 0xFFFFFF}, {'l', 0xC0C0C0}, {'d', 0x808080}, {'R', 0x0000FF},
    {'r', 0x000080}, {'G', 0x00FF00}, {'n', 0x008000}, {'y', 0x00FFFF}, {'b', 0x800000},
};

struct Picture {
    int id;
    int width, height;
    std::vector<std::string> rows;
    Picture(int id, int width, int height, char fill)
        : id(id), width(width), height(height), rows(height, std::string(width, fill)) {}
    void set(int x, int y, char c) {
        if (x >= 0 && x < width && y >= 0 && y < height) rows[y][x] = c;
    }
    void fill(int left, int top, int right, int bottom, char c) {  // inclusive
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) set(x, y, c);
    }
    // Hand-drawn art at (x, y); a space keeps what lies below, # is black.
    void draw(int x, int y, const std::vector<std::string>& art) {
        for (size_t r = 0; r < art.size(); ++r)
            for (size_t c = 0; c < art[r].size(); ++c)
                if (art[r][c] != ' ') set(x + (int)c, y + (int)r, art[r][c] == '#' ? 'k' : art[r][c]);
    }
};

// Black keys by column within an octave of 42 columns.
bool blackKeyAt(int column) {
    int octave = (column - 2) / 42, p = (column - 2) % 42;
    bool inKey = (p >= 4 && p <= 7) || (p >= 10 && p <= 13) || (p >= 22 && p <= 25) || (p >= 28 && p <= 31) ||
                 (p >= 34 && p <= 37);
    return inKey && (octave < 10 || p < 26);  // the top octave ends after G
}

Picture keyboardFace() {
    Picture face(2, 457, 60, 'l');
    face.fill(2, 2, 452, 24, 'k');
    face.fill(172, 12, 230, 15, 'n');
    face.fill(172, 12, 230, 12, 'G');
    for (int y = 8; y <= 11; ++y)
        for (int x = 233; x <= 236; ++x) face.set(x, y, (x + y) % 2 ? 'R' : 'w');
    face.fill(2, 25, 452, 25, 'd');
    for (int x = 2; x <= 451; ++x) {
        int p = (x - 2) % 42;
        bool separator = (x - 2) % 6 == 5;
        // E and B meet the next white key with no black key between them: their edge runs the full height.
        bool fullSeparator = separator && (p == 17 || p == 41 || x == 451);
        for (int y = 26; y <= 56; ++y) {
            char c = 'w';
            if (y <= 48 && blackKeyAt(x)) c = (blackKeyAt(x + 1) || y == 48) ? 'k' : 'd';
            else if (separator && (y >= 49 || fullSeparator)) c = 'd';
            else if (y == 56) c = 'l';
            face.set(x, y, c);
        }
    }
    face.fill(452, 26, 452, 56, 'd');
    face.fill(2, 57, 452, 58, 'k');
    face.fill(0, 59, 456, 59, 'd');
    face.fill(453, 2, 453, 58, 'd');
    return face;
}

Picture staffFace() {
    Picture staff(1, 56, 50, 'l');
    for (int line = 8; line <= 40; line += 8) {
        staff.fill(1, line, 54, line, 'k');
        staff.fill(1, line + 1, 54, line + 1, 'w');
    }
    // A treble clef whose spiral winds round the G line (row 32).
    staff.draw(5, 0, {
        "        ##     ",
        "       ####    ",
        "      ##  #    ",
        "      #   ##   ",
        "      #   ##   ",
        "      #   ##   ",
        "      #   ##   ",
        "      #   ##   ",
        "      #   #    ",
        "      #   #    ",
        "      #  ##    ",
        "      # ##     ",
        "      ###      ",
        "      ##       ",
        "     ###       ",
        "    ####       ",
        "    ####       ",
        "   ## ##       ",
        "   ## ##       ",
        "  ##  #        ",
        "  ##  #        ",
        " ##   #        ",
        " #    #        ",
        "##    #        ",
        "#     ######   ",
        "#    ########  ",
        "#   ##  #   ## ",
        "#   #   #    ##",
        "#   #   #     #",
        "##   #  #     #",
        " ##     #    ##",
        "  ###   #   ## ",
        "   ##########  ",
        "      #####    ",
        "         #     ",
        "         #     ",
        "         #     ",
        "   ##    #     ",
        "  ####   #     ",
        "  ####   #     ",
        "   ##   ##     ",
        "    ######     ",
        "      ##       ",
    });
    return staff;
}

// A cap in a grey frame with its lamp at the top left, lit or dark.
Picture lampButton(int id, char lamp) {
    Picture button(id, 20, 16, 'l');
    button.draw(0, 0, {
        "wwwwwwwwwwwwwwwwwwwd",
        "wllllllllllllllllldd",
        "wlkkkkkkkkkkkkkkkkdd",
        "wlkllkkkkkkkkkkkkkdd",
        "wlkllkkkkkkkkkkkkkdd",
        "wlkkkkkkkkkkkkkkkkdd",
        "wlkkkkkkkkkkkkkkkkdd",
        "wlkkkkkkkkkkkkkkkkdd",
        "wlkkkkkkkkkkkkkkkkdd",
        "wlkkkkkkkkkkkkkkkkdd",
        "wlkkkkkkkkkkkkkkkkdd",
        "wlkkkkkkkkkkkkkkkkdd",
        "wlkkkkkkkkkkkkkkkkdd",
        "wlkkkkkkkkkkkkkkkkdd",
        "wddddddddddddddddddd",
        "dddddddddddddddddddd",
    });
    button.fill(3, 3, 5, 4, lamp);
    return button;
}

// Three faders; released they stand at different heights, pressed all at one.
Picture mixerButton(int id, int a, int b, int c) {
    Picture button(id, 20, 16, 'k');
    button.fill(0, 0, 19, 0, 'w');
    button.fill(0, 0, 0, 15, 'w');
    button.fill(1, 15, 19, 15, 'd');
    button.fill(19, 1, 19, 15, 'd');
    const int columns[3] = {5, 10, 15};
    const int heights[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        button.fill(columns[i], 2, columns[i], 13, 'd');
        button.fill(columns[i] - 2, heights[i], columns[i] + 1, heights[i] + 1, 'l');
        button.fill(columns[i] - 2, heights[i], columns[i] + 1, heights[i], 'w');
    }
    return button;
}

// A loudspeaker with the triangle of play, dark while released, bright while pressed.
Picture playButton(int id, char triangle) {
    Picture button(id, 20, 16, 'l');
    button.draw(0, 0, {
        "wwwwwwwwwwwwwwwwwwwd",
        "wlllllllllllllllllld",
        "wllllkllllllllllllld",
        "wlllkkllllllllllllld",
        "wllkdklllllTllllllld",
        "wkkddklllllTTlllllld",
        "wkddddklllLTTTllllld",
        "wkddddklllLTTTTlllld",
        "wkddddklllLTTTTlllld",
        "wkddddklllLTTTllllld",
        "wkkddklllllTTlllllld",
        "wllkdklllllTllllllld",
        "wlllkkllllllllllllld",
        "wllllkllllllllllllld",
        "wlllllllllllllllllld",
        "dddddddddddddddddddd",
    });
    for (auto& row : button.rows)
        for (char& c : row) {
            if (c == 'T') c = triangle;
            if (c == 'L') c = 'l';
        }
    return button;
}

// A small black key; the light edge at its right and bottom when released, at its left and top when pressed.
Picture fileButton(int id, bool pressed) {
    Picture button(id, 10, 8, 'k');
    if (pressed) {
        button.fill(0, 0, 9, 0, 'l');
        button.fill(0, 0, 0, 7, 'l');
    } else {
        button.fill(0, 7, 9, 7, 'l');
        button.fill(9, 0, 9, 7, 'l');
    }
    return button;
}

void write(std::ostream& out, const Picture& picture) {
    out << "static const char* const bitmap" << picture.id << "Rows[" << picture.height << "] = {\n";
    for (const auto& row : picture.rows) out << "    \"" << row << "\",\n";
    out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: mkbitmaps OUT.cpp\n";
        return 2;
    }
    std::vector<Picture> pictures = {
        staffFace(),
        keyboardFace(),
        lampButton(3, 'R'),
        lampButton(4, 'r'),
        mixerButton(5, 3, 8, 5),
        mixerButton(6, 7, 7, 7),
        playButton(9, 'n'),
        fileButton(10, false),
        playButton(11, 'G'),
        fileButton(12, true),
    };
    std::string temporary = std::string(argv[1]) + ".part";
    std::ofstream out(temporary);
    out << "// Generated by tools/mkbitmaps: the editor's bitmaps as picture rows.\n"
           "#include \"resources/resources.h\"\n\n"
           "static const PaletteEntry bitmapPalette[] = {\n";
    for (const Colour& c : palette) {
        char value[16];
        std::snprintf(value, sizeof value, "0x%06X", c.value);
        out << "    {'" << c.key << "', " << value << "},\n";
    }
    out << "};\n\n";
    for (const Picture& p : pictures) write(out, p);
    out << "const BitmapResource korvanBitmaps[" << pictures.size() << "] = {\n";
    for (const Picture& p : pictures)
        out << "    {MAKEINTRESOURCE(" << p.id << "), " << p.width << ", " << p.height << ", bitmapPalette, "
            << sizeof palette / sizeof palette[0] << ", bitmap" << p.id << "Rows},\n";
    out << "};\n";
    out.close();
    if (!out || std::rename(temporary.c_str(), argv[1]) != 0) {
        std::cerr << "mkbitmaps: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
