// The Debian package, made by CPack from this build: what it holds, what it depends on, what
// desktop-file-validate, appstreamcli, mandoc and lintian say of it, and its programs run from it.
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

// Builds the .deb once inside a sandbox and then examines that one artifact in stages: its content
// listing and Depends field, its unpacked tree, its control directory, lintian's report, and
// finally runs of the unpacked programs. Each stage runs a command through the shell and judges
// its status or captured output, with substring matching for the longer texts. Steps that later
// ones stand on, such as the build and both extractions, are ASSERTs that end the test; the other
// checks are EXPECTs, so one run can report several mismatches.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(DebianPackage, holds_the_suite_declares_its_libraries_and_passes_the_checks) {
    e2e::Sandbox sandbox;
    std::string out = sandbox.path("package");
    // -B sends the package into the sandbox, where the path composed below looks for it, instead
    // of into the build tree.
    install::Result made =
        shell(shellWord(ZANTRA_CPACK) + " -G DEB --config " + shellWord(std::string(ZANTRA_BUILD_DIR) + "/CPackConfig.cmake") +
              " -B " + shellWord(out));
    ASSERT_EQ(made.status, 0) << made.output;
    // The expected name is composed, not searched for, so it is checked too: on amd64 it is
    // zantra_, the version, then _amd64.deb.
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
        "usr/share/doc/zantra/copyright", "usr/share/metainfo/org.example.zantra.korvan.metainfo.xml"};
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        std::string dimension = std::to_string(size) + "x" + std::to_string(size);
        files.push_back("usr/share/icons/hicolor/" + dimension + "/apps/korvan.png");
    }
    // The leading " ./" and the closing line end pin the whole path: a longer name does not match,
    // nor does a symbolic link, which is listed with " -> " and its target.
    for (const std::string& file : files) EXPECT_TRUE(contains(contents, " ./" + file + "\n")) << file << "\n" << contents;

    std::string depends = shell("dpkg-deb --field " + shellWord(deb) + " Depends").output;
    // A substring is enough here, so version constraints and suffixed names such as libasound2t64
    // pass as well.
    for (const char* package : {"libc6", "libstdc++6", "libqt6widgets6", "librtmidi6", "libasound2", "fonts-liberation", "libxcb1", "liblo7"})
        EXPECT_TRUE(contains(depends, package)) << package << " in " << depends;

    std::string unpacked = sandbox.path("unpacked");
    ASSERT_EQ(shell("dpkg-deb -x " + shellWord(deb) + " " + shellWord(unpacked)).status, 0);
    install::Result desktop = shell("desktop-file-validate " + shellWord(unpacked + "/usr/share/applications/korvan.desktop"));
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    // The validator can print warnings and still exit with 0, so its output has to be empty too.
    EXPECT_EQ(desktop.output, "");

    // --no-net keeps the validator from checking web links, so the result does not hang on a
    // connection.
    install::Result appstream =
        shell("appstreamcli validate --no-net " + shellWord(unpacked + "/usr/share/metainfo/org.example.zantra.korvan.metainfo.xml"));
    EXPECT_EQ(appstream.status, 0) << appstream.output;
    for (const char* page : {"korvan", "lumet", "dorvex"}) {
        // mandoc reads the date and finds nothing to warn of; zcat keeps its name out of the messages.
        install::Result manual =
            shell("zcat " + shellWord(unpacked + "/usr/share/man/man1/" + page + ".1.gz") + " | mandoc -T lint -W warning");
        EXPECT_EQ(manual.output, "") << page;
    }

    // No maintainer scripts (none to call ldconfig), and binaries hardened as Debian's are.
    std::string control = sandbox.path("control");
    ASSERT_EQ(shell("dpkg-deb -e " + shellWord(deb) + " " + shellWord(control)).status, 0);
    for (const char* script : {"preinst", "postinst", "prerm", "postrm"}) EXPECT_FALSE(fs::exists(control + "/" + script)) << script;
    // Info tags are shown and the display limit is lifted so that the searches below see tags
    // lintian would otherwise hold back.
    install::Result lint = shell("lintian --display-info --tag-display-limit 0 " + shellWord(deb));
    std::vector<std::string> refused = {"\nE: ", "\nW: ", "ldconfig"};
    // The sanitizer build leaves Debian's flags out (fortified functions would hide overflows from it).
    if (ZANTRA_DEBIAN_HARDENED) refused.push_back("hardening-");
    // The line end put in front lets "\nE: " match on the very first line too. Other info tags are
    // tolerated; "ldconfig" and "hardening-" are refused at whatever severity they appear.
    for (const std::string& kind : refused) EXPECT_FALSE(contains("\n" + lint.output, kind)) << kind << "\n" << lint.output;

    // The programs run from the package's tree as it would be installed.
    for (const char* program : {"korvan", "lumet", "dorvex"}) {
        install::Result version = shell(shellWord(unpacked + "/usr/bin/" + program) + " --version");
        EXPECT_EQ(version.output, std::string(program) + " " ZANTRA_VERSION "\n");
    }
    std::string bank = sandbox.path("bank.cbk");
    ASSERT_EQ(shell(shellWord(e2e::binary("mkbank")) + " " + shellWord(bank) + " --count 2").status, 0);
    std::string viewed = sandbox.path("viewed.txt");
    // The relative bank path needs the cd first. The viewer is a command with its own arguments,
    // quoted as one word; Lumet's listing goes to cp, which copies it into the sandbox.
    install::Result listed = shell("cd " + shellWord(sandbox.root) + " && env QT_QPA_PLATFORM=offscreen ZANTRA_SCRIPT=/dev/null" +
                                   " ZANTRA_WINDIR=" + shellWord(sandbox.windir) + " ZANTRA_RUNTIME=" + shellWord(sandbox.runtime) +
                                   " TMPDIR=" + shellWord(sandbox.tmp) + " ZANTRA_NOTEPAD=" + shellWord("cp -t " + sandbox.path("")) +
                                   " " + shellWord(unpacked + "/usr/bin/lumet") + " bank.cbk");
    EXPECT_EQ(listed.status, 0) << listed.output;
}

}  // namespace
