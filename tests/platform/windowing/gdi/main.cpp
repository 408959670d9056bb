// The GDI tests' main: fonts need a QGuiApplication, which runs offscreen; the test resources.
#include <QGuiApplication>

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform.h"

namespace {

// Supplies the small palette, bitmap and icon that the tests' program resources consist of, then
// starts Qt and runs the tests.
const PaletteEntry testPalette[] = {{'#', RGB(0, 0, 0)}, {'.', RGB(255, 255, 255)}, {'r', RGB(255, 0, 0)},
                                    {' ', ICON_TRANSPARENT}};
const char* const faceRows[] = {"#..r", ".##.", "r..#"};
const char* const iconRows[] = {"  # ", " ### ", "  r "};
const BitmapResource bitmaps[] = {{MAKEINTRESOURCE(2), 4, 3, testPalette, 4, faceRows}};
const IconResource icons[] = {{MAKEINTRESOURCE(1), 4, 3, testPalette, 4, iconRows}};

}  // namespace

const ResourceTable programResources = {nullptr, 0, nullptr, 0, nullptr, 0, bitmaps, 1, icons, 1, nullptr, 0};

int main(int argc, char** argv) {
    // This has to come before the application object, which picks its platform when constructed.
    // The last argument, 0, keeps a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
