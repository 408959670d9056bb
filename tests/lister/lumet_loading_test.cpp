// Lumet loads Qt only when it needs a window: the listing path runs on the layer's base alone, an
// error box brings in the windowing side (and Qt) at that moment.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e.h"

namespace {

// A viewer that keeps the memory map of the process that started it (the layer's keeper, a fork of
// the program that called WinExec, so it maps what the program mapped) and the listing it was given.
struct MapsViewer {
    e2e::Sandbox box;
    std::string maps = box.path("maps.txt");
    std::string viewed = box.path("viewed.txt");
    std::string viewer = box.path("viewer.sh");

    MapsViewer() {
        e2e::writeFile(viewer, "#!/bin/sh\ncat /proc/$PPID/maps > '" + maps + ".part'\ncat \"$1\" > '" + viewed +
                                   "'\nmv '" + maps + ".part' '" + maps + "'\n");
        chmod(viewer.c_str(), 0755);
    }

    e2e::Run run(const std::string& program, const std::vector<std::string>& args, const std::string& script = "") {
        e2e::Options options;
        options.args = args;
        options.script = script;
        // The dynamic loader names every object it loads on standard error.
        options.env = {{"ZANTRA_NOTEPAD", viewer}, {"LD_DEBUG", "files"}};
        return e2e::run(box, program, options);
    }

    std::string mapsSeen() {
        for (int i = 0; i < 400 && !std::filesystem::exists(maps); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return e2e::readFile(maps);
    }
};

TEST(LumetLoading, lists_a_bank_without_loading_qt) {
    MapsViewer viewer;
    std::string bank = viewer.box.path("bank.cbk");
    e2e::makeBank(bank, {"--demo", "--count", "192"});
    auto run = viewer.run("lumet", {bank});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.has("exit\t0"));
    ASSERT_EQ(run.linesOf("exec").size(), 1u);
    std::string maps = viewer.mapsSeen();
    EXPECT_NE(maps.find("/lumet\n"), std::string::npos) << "not the map of Lumet's process:\n" << maps;
    EXPECT_EQ(maps.find("libQt6"), std::string::npos) << maps;
    EXPECT_EQ(maps.find("zantra-windowing"), std::string::npos) << maps;
    EXPECT_NE(e2e::readFile(viewer.viewed).find("Total number of patches listed : 192"), std::string::npos);
    // Nor later, up to its end.
    EXPECT_NE(run.standardError.find("/lumet"), std::string::npos) << "no loader output:\n" << run.standardError;
    EXPECT_EQ(run.standardError.find("libQt6"), std::string::npos) << run.standardError;
}

// The same viewer started by a program of the layer linked with the windowing side sees Qt: the map
// tells what the program loaded.
TEST(LumetLoading, the_viewer_sees_qt_in_a_program_linked_with_the_windowing_side) {
    MapsViewer viewer;
    std::string listing = viewer.box.path("listing.txt");
    e2e::writeFile(listing, "text\n");
    auto run = viewer.run("sys_exec_program", {"notepad.exe " + listing});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(viewer.mapsSeen().find("libQt6Widgets"), std::string::npos);
}

TEST(LumetLoading, an_error_box_loads_the_windowing_side_and_takes_its_answer_from_the_script) {
    MapsViewer viewer;
    auto run = viewer.run("lumet", {viewer.box.path("missing.cbk")}, "ok\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.has("beep\thand"));
    EXPECT_TRUE(run.has("msgbox\tZantra Lumet\tUnable to open file! (E01)\texclamation\tok\tok"));
    EXPECT_TRUE(run.has("exit\t1"));
    EXPECT_NE(run.standardError.find("zantra-windowing.so"), std::string::npos) << run.standardError;
    EXPECT_NE(run.standardError.find("libQt6Widgets"), std::string::npos);
    EXPECT_EQ(run.standardError.find("cannot load"), std::string::npos) << run.standardError;
}

}  // namespace
