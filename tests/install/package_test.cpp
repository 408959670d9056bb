// The Debian package, made by CPack from this build: what it holds, what it depends on, and what
// desktop-file-validate and lintian say of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands.h"
#include "e2e.h"

namespace {

namespace fs = std::filesystem;
using install::shellWord;
using install::shell;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(DebianPackage, holds_the_suite_declares_its_libraries_and_passes_the_checks) {
    e2e::Sandbox sandbox;
    std::string out = sandbox.path("package");
    install::Result made =
        shell(shellWord(ZANTRA_CPACK) + " -G DEB --config " + shellWord(std::string(ZANTRA_BUILD_DIR) + "/CPackConfig.cmake") +
              " -B " + shellWord(out));
    ASSERT_EQ(made.status, 0) << made.output;
    std::string deb = out + "/zantra_" ZANTRA_VERSION "_" + shell("dpkg --print-architecture").output;
    deb.pop_back();  // the architecture's line end
    deb += ".deb";
    ASSERT_TRUE(fs::exists(deb)) << made.output;

    std::string contents = shell("dpkg-deb --contents " + shellWord(deb)).output;
    std::vector<std::string> files = {
        "usr/bin/korvan", "usr/bin/lumet", "usr/bin/dorvex",
        "usr/lib/zantra/zantra-windowing.so", "usr/lib/zantra/zantra-midi-system.so",
        "usr/share/zantra/help/index.html", "usr/share/applications/korvan.desktop",
        "usr/share/mime/packages/zantra-cbk.xml", "usr/share/icons/hicolor/scalable/apps/korvan.svg",
        "usr/share/man/man1/korvan.1.gz", "usr/share/man/man1/lumet.1.gz", "usr/share/man/man1/dorvex.1.gz",
        "usr/share/doc/zantra/copyright"};
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        std::string dimension = std::to_string(size) + "x" + std::to_string(size);
        files.push_back("usr/share/icons/hicolor/" + dimension + "/apps/korvan.png");
    }
    for (const std::string& file : files) EXPECT_TRUE(contains(contents, " ./" + file + "\n")) << file << "\n" << contents;

    std::string depends = shell("dpkg-deb --field " + shellWord(deb) + " Depends").output;
    for (const char* package : {"libc6", "libstdc++6", "libqt6widgets6", "librtmidi6", "libasound2", "fonts-liberation"})
        EXPECT_TRUE(contains(depends, package)) << package << " in " << depends;

    std::string unpacked = sandbox.path("unpacked");
    ASSERT_EQ(shell("dpkg-deb -x " + shellWord(deb) + " " + shellWord(unpacked)).status, 0);
    install::Result desktop = shell("desktop-file-validate " + shellWord(unpacked + "/usr/share/applications/korvan.desktop"));
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "");

    install::Result lint = shell("lintian --tag-display-limit 0 " + shellWord(deb));
    EXPECT_FALSE(contains("\n" + lint.output, "\nE: ")) << lint.output;
}

}  // namespace
