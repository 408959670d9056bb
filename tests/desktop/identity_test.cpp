// The installed editor's windows on a desktop carry Korvan's icon: _NET_WM_ICON as openbox reads it,
// against the PNG files the install put into the icon theme.
#include <gtest/gtest.h>

#include <QImage>

#include <sstream>
#include <string>
#include <vector>

#include "desktop.h"
#include "korvan_e2e.h"

namespace {

using desktop::Desktop;
using desktop::Process;

// _NET_WM_ICON's entries (width, height, then the ARGB pixels row by row), by their size.
std::map<int, std::vector<unsigned>> iconsOf(const std::string& xprop) {
    std::map<int, std::vector<unsigned>> icons;
    // Output without an equals sign, as when the window has no such property, gives an empty map,
    // which the test sees as a missing list of sizes.
    size_t equals = xprop.find('=');
    if (equals == std::string::npos) return icons;
    std::string list = xprop.substr(equals + 1);
    // With the commas turned into spaces, plain stream extraction reads the whole list; it stops
    // at the first word that is not a number.
    for (char& c : list)
        if (c == ',') c = ' ';
    std::istringstream numbers(list);
    std::vector<unsigned long> values;
    for (unsigned long value; numbers >> value;) values.push_back(value);
    for (size_t at = 0; at + 2 <= values.size();) {
        size_t width = values[at], height = values[at + 1];
        // An entry must be square, not empty and wholly present, or the walk ends and keeps the
        // entries read so far. This check comes before the copy below, so that the copy stays
        // inside the values.
        if (width == 0 || width != height || at + 2 + width * height > values.size()) break;
        icons[static_cast<int>(width)].assign(values.begin() + at + 2, values.begin() + at + 2 + width * height);
        // A 16 by 16 icon takes 2 + 256 values, so the entry after one at 0 starts at 258.
        at += 2 + width * height;
    }
    return icons;
}

// A PNG's pixels as ARGB, row by row, in the order iconsOf keeps them, so that the two vectors
// compare directly. A file that cannot be loaded gives an empty vector.
std::vector<unsigned> pixelsOf(const std::string& png) {
    QImage image = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_ARGB32);
    std::vector<unsigned> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) pixels.push_back(image.pixel(x, y));
    return pixels;
}

// Qt keeps pixmaps premultiplied: a half-transparent pixel's colour comes back rounded, the same
// picture once premultiplied again.
std::vector<unsigned> premultiplied(std::vector<unsigned> pixels) {
    // Each colour is scaled by its alpha: 0x80FF0000 becomes 0x80800000, and a fully transparent
    // pixel becomes 0 whatever colour it held.
    for (unsigned& pixel : pixels) pixel = qPremultiply(pixel);
    return pixels;
}

TEST(DesktopIdentity, every_window_of_the_installed_editor_carries_korvans_icon_from_the_icon_theme) {
    Desktop desk;
    ASSERT_TRUE(desk.ready());
    e2e::Sandbox sandbox;
    std::string prefix = sandbox.path("prefix");
    // The single quotes keep a path with spaces as one argument for the shell.
    std::string install = std::string(ZANTRA_CMAKE) + " --install '" ZANTRA_BUILD_DIR "' --prefix '" + prefix + "' > /dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
    std::string bank = sandbox.path("two.cbk");
    e2e::makeBank(bank, {"--count", "2"});
    e2e::writeFile(sandbox.path("devices.txt"),
                   korvan::outputDevice("Virtual Wave Blaster", sandbox.path("capture.mid")) + "\n");
    // The settings and the device list have to be in place before the process below starts.
    e2e::writeFile(sandbox.windir + "/korvan.ini", "[configuration]\nmidiout=201\n[options]\nwarnings=0\n");
    // The program run is the one under the install prefix, with its display set to this test's
    // desktop and its settings, state and cache directories in the sandbox.
    Process editor({prefix + "/bin/korvan", bank},
                   desktop::environment({{"DISPLAY", desk.displayName()},
                                         {"WAYLAND_DISPLAY", ""},
                                         {"QT_QPA_PLATFORM", ""},
                                         {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
                                         {"ZANTRA_SCRIPT", ""},
                                         {"ZANTRA_MIDI", sandbox.path("devices.txt")},
                                         {"ZANTRA_WINDIR", sandbox.windir},
                                         {"ZANTRA_RUNTIME", sandbox.runtime},
                                         {"XDG_RUNTIME_DIR", sandbox.xdgRuntime},
                                         {"TMPDIR", sandbox.tmp},
                                         {"XDG_STATE_HOME", sandbox.path("state")},
                                         {"XDG_CACHE_HOME", sandbox.path("cache")}}),
                   sandbox.path("stderr.txt"));
    unsigned long dialog = desk.waitForWindow("^Load Patch$");
    unsigned long main = desk.waitForWindow("^Zantra Korvan$");
    ASSERT_TRUE(dialog && main);
    for (unsigned long window : {main, dialog}) {
        // The six sizes expected below make 8752 values of 32 bits, 35008 bytes, well within the
        // length given to xprop; 32c has them printed as unsigned decimals.
        std::map<int, std::vector<unsigned>> icons =
            iconsOf(desk.tool({"xprop", "-id", std::to_string(window), "-len", "4000000", "-notype", "32c", "_NET_WM_ICON"}));
        std::vector<int> sizes;
        // The map is ordered by size, so the list comes out ascending whatever the order in the
        // property.
        for (const auto& [size, pixels] : icons) sizes.push_back(size);
        EXPECT_EQ(sizes, (std::vector<int>{16, 22, 24, 32, 48, 64})) << window;
        for (int size : {16, 48}) {
            std::string side = std::to_string(size);
            std::vector<unsigned> installed = pixelsOf(prefix + "/share/icons/hicolor/" + side + "x" + side + "/apps/korvan.png");
            // For 16 pixels this wants 256 values, so an icon file that is absent or unreadable
            // stops the test here.
            ASSERT_EQ(installed.size(), static_cast<size_t>(size * size));
            // A size the window lacks yields an empty vector from the map, and the comparison
            // fails.
            EXPECT_TRUE(premultiplied(icons[size]) == premultiplied(installed)) << "the " << side << " pixel icon of window " << window;
        }
        // On X11 a taskbar matches the window with the installed entry by its class.
        EXPECT_EQ(desk.tool({"xprop", "-id", std::to_string(window), "WM_CLASS"}), "WM_CLASS(STRING) = \"korvan\", \"korvan\"\n");
    }
    // The newlines around the key make it match as a whole line, not as part of a longer one.
    std::string entry = e2e::readFile(prefix + "/share/applications/korvan.desktop");
    EXPECT_NE(entry.find("\nStartupWMClass=korvan\n"), std::string::npos) << entry;
    desk.key("Escape");
    ASSERT_TRUE(desk.windowGone(dialog));
}

}  // namespace
