// Dorvex's progress, Cancel and upload gap end to end: the terminal's line, the window's Cancel through
// the script, the capture against the bank.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e.h"

namespace {

namespace fs = std::filesystem;

const size_t PATCH = 265;

struct Uploader {
    e2e::Sandbox box;
    std::string bank = box.path("bank.cbk");
    std::string capture = box.path("capture.bin");
    std::string devices = "out 0 77 \"Wave Blaster\" capture=" + capture + " rate=31250\n";

    explicit Uploader(int patches, const std::string& ini = "[configuration]\nmidiout=77\n") {
        e2e::writeFile(box.windir + "/korvan.ini", ini);
        std::string command = e2e::binary("mkbank") + " '" + bank + "' --demo --count " + std::to_string(patches);
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
    e2e::Run run(const std::string& script, bool onTerminal = false, bool withScript = true) {
        e2e::Options options;
        options.args = {bank};
        options.script = script;
        options.withScript = withScript;
        options.midiDevices = devices;
        options.standardErrorOnTerminal = onTerminal;
        return e2e::run(box, "dorvex", options);
    }
    std::string sent() const { return fs::exists(capture) ? e2e::readFile(capture) : ""; }
};

TEST(DorvexProgress, a_terminal_gets_one_updating_line_of_patches_sent_and_time_left) {
    Uploader uploader(192);
    e2e::Run run = uploader.run("", true, false);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(uploader.sent() == e2e::readFile(uploader.bank));
    // One line rewritten in place: carriage returns between the states, one line end at the finish.
    const std::string& text = run.standardError;
    std::regex state("\rDorvex: (\\d+) of 192 patches sent, (\\d+) s left");
    int previousSent = -1, previousLeft = 1000, states = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), state); it != std::sregex_iterator(); ++it) {
        int sent = std::stoi((*it)[1]), left = std::stoi((*it)[2]);
        EXPECT_GE(sent, previousSent);
        EXPECT_LE(left, previousLeft);
        previousSent = sent;
        previousLeft = left;
        ++states;
    }
    EXPECT_GT(states, 2) << text;
    EXPECT_EQ(previousSent, 192);
    EXPECT_EQ(previousLeft, 0);
    // The first state comes after half a second: some patches are out, about 16 s are left.
    std::smatch first;
    ASSERT_TRUE(std::regex_search(text, first, state));
    EXPECT_GT(std::stoi(first[1]), 0);
    EXPECT_LE(std::stoi(first[2]), 17);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

TEST(DorvexProgress, a_short_upload_shows_no_progress) {
    Uploader uploader(4);  // 113 ms on the wire
    e2e::Run run = uploader.run("", true, false);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, "");
    EXPECT_TRUE(uploader.sent() == e2e::readFile(uploader.bank));
}

// Cancel, the window's close box and Esc each stop the upload.
TEST(DorvexProgress, cancel_stops_at_a_record_boundary_and_names_the_patches_sent) {
    for (const char* cancel : {"push \"Zantra Dorvex\" 2", "sysclose \"Zantra Dorvex\"", "key Esc"}) {
        SCOPED_TRACE(cancel);
        Uploader uploader(60);  // 5 s on the wire
        e2e::Run run = uploader.run(std::string("wait 1500\nstate \"Zantra Dorvex\"\n") + cancel + "\n");
        std::string sent = uploader.sent();
        std::string bank = e2e::readFile(uploader.bank);
        ASSERT_GT(sent.size(), 0u);
        ASSERT_LT(sent.size(), bank.size());
        EXPECT_EQ(sent.size() % PATCH, 0u);
        EXPECT_EQ((unsigned char)sent.back(), 0xF7);
        EXPECT_TRUE(bank.compare(0, sent.size(), sent) == 0);
        EXPECT_EQ(run.exitCode, 1);  // not everything was sent
        std::vector<std::string> boxes = run.linesOf("msgbox");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(e2e::fields(boxes[0])[2],
                  "Upload cancelled after " + std::to_string(sent.size() / PATCH) + " of 60 patches. (E19)");
        // The window showed the count, the time left and Cancel while it went on.
        bool counted = false, cancelShown = false;
        for (const std::string& line : run.linesOf("state")) {
            std::vector<std::string> f = e2e::fields(line);
            if (f.size() > 4 && f[2] == "control" && f[3] == "101")
                counted = std::regex_search(f[5], std::regex("^\\d+ of 60 patches sent, \\d+ s left$"));
            if (f.size() > 4 && f[2] == "control" && f[3] == "2") cancelShown = f[5] == "Cancel";
        }
        EXPECT_TRUE(counted);
        EXPECT_TRUE(cancelShown);
    }
}

// The capture's growth, looked at while Dorvex runs: the time each record was complete.
std::vector<double> recordTimes(Uploader& uploader, size_t records) {
    std::vector<double> times;
    std::thread sending([&] { uploader.run("", false, false); });
    auto start = std::chrono::steady_clock::now();
    while (times.size() < records && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        size_t size = fs::exists(uploader.capture) ? fs::file_size(uploader.capture) : 0;
        while (times.size() < size / PATCH)
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    sending.join();
    return times;
}

TEST(DorvexProgress, the_upload_gap_pauses_between_records_and_keeps_the_bytes) {
    Uploader uploader(5, "[configuration]\nmidiout=77\nuploadgap=150\n");
    uploader.devices = "out 0 77 \"Wave Blaster\" capture=" + uploader.capture + "\n";  // no wire time
    std::vector<double> times = recordTimes(uploader, 5);
    ASSERT_EQ(times.size(), 5u);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 140.0) << "record " << i;
    EXPECT_TRUE(uploader.sent() == e2e::readFile(uploader.bank));
}

// The editor's dialog allows 0 to 1000 ms; a larger stored gap (a hand edit) is taken as 1000 ms, not as
// the 24.8 days a record that 2147483647 would be.
TEST(DorvexProgress, a_gap_beyond_the_dialogs_limit_is_taken_as_its_limit) {
    Uploader uploader(3, "[configuration]\nmidiout=77\nuploadgap=2147483647\n");
    uploader.devices = "out 0 77 \"Wave Blaster\" capture=" + uploader.capture + "\n";  // no wire time
    std::vector<double> times = recordTimes(uploader, 3);
    ASSERT_EQ(times.size(), 3u);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 990.0) << "record " << i;
    EXPECT_TRUE(uploader.sent() == e2e::readFile(uploader.bank));
}

TEST(DorvexProgress, without_a_gap_the_records_follow_each_other_as_one_stream) {
    for (const char* ini : {"[configuration]\nmidiout=77\n", "[configuration]\nmidiout=77\nuploadgap=0\n",
                            "[configuration]\nmidiout=77\nuploadgap=-20\n"}) {
        Uploader uploader(5, ini);
        uploader.devices = "out 0 77 \"Wave Blaster\" capture=" + uploader.capture + "\n";
        e2e::Run run = uploader.run("");
        EXPECT_EQ(run.exitCode, 0) << ini;
        EXPECT_TRUE(run.linesOf("msgbox").empty()) << ini;
        EXPECT_TRUE(uploader.sent() == e2e::readFile(uploader.bank)) << ini;
    }
}

}  // namespace
