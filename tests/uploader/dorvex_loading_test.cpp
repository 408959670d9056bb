// Dorvex loads Qt only when it needs a window: sending a bank runs on the layer's base alone (its
// busy cursor included); an error box or the open-file dialog brings in the windowing side then.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e.h"

namespace {

struct Uploader {
    e2e::Sandbox box;
    std::string bank = box.path("bank.cbk");
    std::string capture = box.path("capture.bin");
    std::string devices = "out 0 77 \"Wave Blaster\" capture=" + capture + "\n";

    Uploader() { e2e::writeFile(box.windir + "/korvan.ini", "[configuration]\nmidiout=77\n"); }

    // The dynamic loader names every object it loads on standard error.
    e2e::Run run(const std::vector<std::string>& args, const std::string& script = "") {
        e2e::Options options;
        options.args = args;
        options.script = script;
        options.midiDevices = devices;
        options.env = {{"LD_DEBUG", "files"}};
        return e2e::run(box, "dorvex", options);
    }
};

bool loadedQt(const e2e::Run& run) { return run.standardError.find("libQt6") != std::string::npos; }

TEST(DorvexLoading, sends_a_bank_without_loading_qt) {
    Uploader uploader;
    std::string command = e2e::binary("mkbank") + " '" + uploader.bank + "' --demo --count 24";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto run = uploader.run({uploader.bank});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.linesOf("msgbox").empty());
    EXPECT_EQ(e2e::readFile(uploader.capture), e2e::readFile(uploader.bank));
    EXPECT_NE(run.standardError.find("/dorvex"), std::string::npos) << "no loader output:\n" << run.standardError;
    EXPECT_FALSE(loadedQt(run)) << run.standardError;
}

// Without a path and without a running editor, FindWindow answers from the window registry; the
// open-file dialog is what loads the windowing side.
TEST(DorvexLoading, the_open_file_dialog_and_an_error_box_load_the_windowing_side) {
    Uploader uploader;
    auto cancelled = uploader.run({}, "file cancel\n");
    EXPECT_EQ(cancelled.exitCode, 0);
    ASSERT_EQ(cancelled.linesOf("open").size(), 1u);
    EXPECT_TRUE(cancelled.linesOf("msgbox").empty());
    EXPECT_TRUE(loadedQt(cancelled));

    auto missing = uploader.run({uploader.box.path("missing.cbk")}, "ok\n");
    EXPECT_TRUE(missing.has("msgbox\tZantra Dorvex\tUnable to open file! (E01)\texclamation\tok\tok"));
    EXPECT_TRUE(missing.has("exit\t1"));
    EXPECT_TRUE(loadedQt(missing));
}

}  // namespace
