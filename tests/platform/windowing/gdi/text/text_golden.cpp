// Records the text corpus: text_golden [--qt] [--pictures] [FILE]. Without FILE the records go to
// standard output; --qt draws without the font files, through Qt (the way golden.txt was first
// recorded); --pictures adds each record's pictures, for finding what differs between two runs. Lines
// starting with '#' are comments, left out of the comparison.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gdi/font.h"
#include "platform.h"
#include "text_corpus.h"

const ResourceTable programResources = {nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    bool withPictures = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pictures") == 0)
            withPictures = true;
        else if (std::strcmp(argv[i], "--qt") == 0)
            gdi::setFontDirectories({});
        else if (argv[i][0] == '-') {
            std::fprintf(stderr, "usage: text_golden [--qt] [--pictures] [FILE]\n");
            return 2;
        } else
            path = argv[i];
    }
    std::vector<std::string> strings = corpus::resourceStrings();
    std::vector<std::string> lines = withPictures ? corpus::pictures(strings) : corpus::records(strings);
    FILE* out = path ? std::fopen(path, "w") : stdout;
    if (!out) {
        std::perror(path);
        return 1;
    }
    std::fprintf(out, "# The text corpus as GDI draws it (tests/platform/windowing/gdi/text/text_golden); the fonts are\n"
                      "# fonts-liberation 1.07.4, rendered by FreeType 2.12.1 in monochrome with full hinting.\n");
    for (const std::string& line : lines) std::fprintf(out, "%s\n", line.c_str());
    if (path && std::fclose(out) != 0) {
        std::perror(path);
        return 1;
    }
    return 0;
}
