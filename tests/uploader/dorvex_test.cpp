// Dorvex end to end: banks made by mkbank sent through virtual devices, the captures, the coded errors.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e.h"

namespace {

namespace fs = std::filesystem;

// Whether a process holds the flock on path, as /proc/locks shows it. The test must not try the lock
// itself: a program starting meanwhile would take it for a copy already running.
bool lockHeld(const std::string& path) {
    struct stat info {};
    // A lock file that does not exist yet counts as not held, so waitForLock can start polling
    // before the program has created it.
    if (stat(path.c_str(), &info) != 0) return false;
    char file[64];
    // The kernel names a locked file in /proc/locks as major:minor:inode, with the device numbers
    // in hexadecimal and the inode in decimal. The spaces put around this text in the search below
    // keep inode 123 from matching a line about inode 1234.
    std::snprintf(file, sizeof file, "%02x:%02x:%lu", major(info.st_dev), minor(info.st_dev), (unsigned long)info.st_ino);
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);)
        if (line.find("FLOCK") != std::string::npos && line.find(std::string(" ") + file + " ") != std::string::npos)
            return true;
    return false;
}

// Waits until a process holds the lock (at most 30 s, so a broken program ends the test).
bool waitForLock(const std::string& path) {
    for (int i = 0; i < 3000; ++i) {
        if (lockHeld(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A sandbox with one virtual output of product identifier 77, configured in korvan.ini.
struct Uploader {
    // The box comes first because members are initialised in declaration order: bank and capture
    // call box.path, and devices is built from capture.
    e2e::Sandbox box;
    std::string bank = box.path("bank.cbk");
    std::string capture = box.path("capture.bin");
    std::string devices = "out 0 77 \"Wave Blaster\" capture=" + capture + "\n";

    Uploader() { configure("[configuration]\nmidiout=77\n"); }
    void configure(const std::string& ini) { e2e::writeFile(box.windir + "/korvan.ini", ini); }

    // Devices and korvan.ini are taken as they stand at the call, so a test changes them
    // beforehand. Several runs on one Uploader share the sandbox, its settings and its capture.
    e2e::Run run(const std::vector<std::string>& args, const std::string& script = "",
                 const std::map<std::string, std::string>& env = {}) {
        e2e::Options options;
        options.args = args;
        options.script = script;
        options.midiDevices = devices;
        options.env = env;
        return e2e::run(box, "dorvex", options);
    }
    // A capture that was never created reads as empty, so a test can expect "" whether or not the
    // device made the file.
    std::string sent() const { return fs::exists(capture) ? e2e::readFile(capture) : ""; }
};

// A running editor for the length of its script: a ZantraKorvan window holding device 0.
struct RunningEditor {
    Uploader& uploader;
    std::thread thread;
    explicit RunningEditor(Uploader& u) : uploader(u) {
        std::string ready = u.box.path("editor-ready");
        // The thread keeps a reference to the Uploader, which must therefore be declared before
        // the RunningEditor and so be destroyed after it. The path in ready is copied, as it is
        // local to this constructor.
        thread = std::thread([&u, ready] {
            e2e::Options options;
            options.args = {ready};
            // The length of this script is how long the window and the device stay held; runs that
            // must meet the editor have to fall within it.
            options.script = "wait 6000\n";
            options.midiDevices = u.devices;
            e2e::run(u.box, "fakekorvan", options);
        });
        // fakekorvan creates this file only after its window exists and it has called midiOutOpen,
        // so its appearance means a program started now meets both. After about 10 s the
        // constructor returns anyway, and the test's own expectations decide.
        for (int i = 0; i < 1000 && !fs::exists(ready); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Blocks until the script has run out. Destroying a std::thread that is still joinable would
    // end the whole test program.
    ~RunningEditor() { thread.join(); }
};

void expectError(const e2e::Run& run, const std::string& text) {
    EXPECT_EQ(run.exitCode, 1) << text;
    auto beeps = run.linesOf("beep");
    // The count is asserted because the next line indexes the vector. A failed ASSERT leaves only
    // this helper; the calling test goes on.
    ASSERT_EQ(beeps.size(), 1u) << text;
    EXPECT_EQ(beeps[0], "beep\thand");
    auto boxes = run.linesOf("msgbox");
    ASSERT_EQ(boxes.size(), 1u) << text;
    EXPECT_EQ(boxes[0], "msgbox\tZantra Dorvex\t" + text + "\texclamation\tok\tok");
}

}  // namespace

TEST(Dorvex, sends_a_full_bank_byte_for_byte) {
    Uploader uploader;
    // The demo data fills the first 24 records and the rest keep the default patch. Byte 263
    // becomes 0x5A in all of them, and the value -1 at offset 45 of record 7 is stored as two
    // bytes of 0x7F.
    e2e::makeBankFromDescription(uploader.bank, {"count 192", "demo", "b263 *=0x5A", "param 7:45=-1"});
    auto run = uploader.run({uploader.bank});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.linesOf("msgbox").empty());
    EXPECT_TRUE(run.linesOf("open").empty());
    std::string file = e2e::readFile(uploader.bank);
    // 192 records of 265 bytes make 50,880, the longest bank accepted here: the refusal test below
    // expects E03 at 50,881.
    ASSERT_EQ(file.size(), 50880u);
    EXPECT_TRUE(uploader.sent() == file);
}

TEST(Dorvex, sends_damaged_later_records_unchanged) {
    Uploader uploader;
    // Record 0 stays intact because bad framing there is refused with E15. The others lose their
    // end byte, device byte and start byte in turn, and record 4 gets a data byte with its high
    // bit set.
    e2e::makeBankFromDescription(uploader.bank, {"count 5", "bad 1", "bad 2=device", "bad 3=start", "byte 4:100=0xC3"});
    auto run = uploader.run({uploader.bank});
    EXPECT_TRUE(run.linesOf("msgbox").empty());
    EXPECT_TRUE(uploader.sent() == e2e::readFile(uploader.bank));
}

TEST(Dorvex, refuses_with_its_codes_and_sends_nothing) {
    struct Case {
        const char* what;
        std::vector<std::string> description;
        std::string ini;      // empty: the default configuration
        std::string devices;  // empty: the default device
        const char* message;
    };
    // Same identifier as the default device, so the word a case appends is what makes it fail. The
    // line end is left to each case.
    const std::string device = "out 0 77 \"Wave Blaster\"";
    // The sizes also pin the order of the checks. 50,881 is no multiple of 265 either, yet must
    // give E03 and not E14; 531 is 2 * 265 + 1; an empty file passes as a multiple and is refused
    // with E15.
    std::vector<Case> cases = {
        {"50,881 bytes", {"count 192", "tail 1"}, "", "", "File too long! (E03)"},
        {"531 bytes", {"count 2", "tail 1"}, "", "", "File size weird! (E14)"},
        {"empty file", {"count 0"}, "", "", "CBK file seems corrupted! (E15)"},
        {"bad first record", {"count 2", "bad 0"}, "", "", "CBK file seems corrupted! (E15)"},
        {"device 1 in the first record", {"count 2", "bad 0=device"}, "", "", "CBK file seems corrupted! (E15)"},
        {"no output device", {"count 1"}, "", "in 0 5 \"Keys\"\n", "MIDI output device not found! (E08)"},
        {"no midiout key", {"count 1"}, "[configuration]\nmidiin=77\n", "", "Please use Korvan to configure MIDI output device! (E09)"},
        {"no settings file", {"count 1"}, "-", "", "Please use Korvan to configure MIDI output device! (E09)"},
        {"midiout -1", {"count 1"}, "[configuration]\nmidiout=-1\n", "", "Please use Korvan to configure MIDI output device! (E09)"},
        {"capabilities fail", {"count 1"}, "", device + " nocaps\n", "Not enough memory! (E10)"},
        {"later capabilities fail", {"count 1"}, "", device + "\nout 0 78 \"Other\" nocaps\n", "Not enough memory! (E10)"},
        {"open fails", {"count 1"}, "", device + " noopen\n", "Unable to open MIDI output device! (E11)"},
        {"unknown identifier", {"count 1"}, "[configuration]\nmidiout=78\n", "", "Unable to open MIDI output device! (E12)"},
        {"prepare fails", {"count 1"}, "", device + " noprepare\n", "Not enough memory! (E13)"},
        {"long message refused", {"count 1"}, "", device + " nolong\n", "Unable to post! (E18)"},
        {"the device cannot write", {"count 3"}, "", device + " capture=/dev/full\n", "Unable to post! (E18)"},
        {"the device cannot write, paced", {"count 3"}, "", device + " capture=/dev/full rate=31250\n",
         "Unable to post! (E18)"},
    };
    for (const auto& c : cases) {
        // A fresh sandbox for each case, so no settings or capture carry over.
        Uploader uploader;
        e2e::makeBankFromDescription(uploader.bank, c.description);
        if (c.ini == "-")
            fs::remove(uploader.box.windir + "/korvan.ini");
        else if (!c.ini.empty())
            uploader.configure(c.ini);
        if (!c.devices.empty()) uploader.devices = c.devices;
        auto run = uploader.run({uploader.bank});
        expectError(run, c.message);
        EXPECT_EQ(uploader.sent(), "") << c.what;
    }
}

TEST(Dorvex, refuses_files_it_cannot_open_or_read) {
    Uploader uploader;
    expectError(uploader.run({uploader.box.path("missing.cbk")}), "Unable to open file! (E01)");
    // A name of 300 characters is beyond the 255 bytes Linux file systems commonly allow.
    expectError(uploader.run({std::string(300, 'x')}), "Unable to open file! (E01)");
    e2e::makeBankFromDescription(uploader.bank, {"count 2"});
    // The bank itself is valid, so the injected fault is what fails the run; it is set for this
    // run only.
    expectError(uploader.run({uploader.bank}, "", {{"ZANTRA_FAULTS", "read:1"}}), "Unable to read file! (E05)");
    EXPECT_EQ(uploader.sent(), "");
}

TEST(Dorvex, uses_the_last_device_that_reports_the_configured_identifier) {
    Uploader uploader;
    std::string first = uploader.box.path("first.bin"), other = uploader.box.path("other.bin");
    // Devices 0 and 2 both report 77. A search that stopped at the first match would send to
    // first.bin.
    uploader.devices = "out 0 77 \"Port A\" capture=" + first + "\nout 0 12 \"Other\" capture=" + other +
                       "\nout 0 77 \"Port B\" capture=" + uploader.capture + "\n";
    e2e::makeBankFromDescription(uploader.bank, {"count 3"});
    auto run = uploader.run({uploader.bank});
    EXPECT_TRUE(run.linesOf("msgbox").empty());
    EXPECT_TRUE(uploader.sent() == e2e::readFile(uploader.bank));
    // An unused device may leave an empty capture or none; testing existence first keeps file_size
    // from throwing.
    EXPECT_FALSE(fs::exists(first) && fs::file_size(first) > 0);
    EXPECT_FALSE(fs::exists(other) && fs::file_size(other) > 0);
}

TEST(Dorvex, beside_a_running_editor_refuses_without_a_path_and_reports_the_held_device) {
    Uploader uploader;
    e2e::makeBankFromDescription(uploader.bank, {"count 1"});
    RunningEditor editor(uploader);
    // The script has a file ready for the dialog, so the missing "open" line shows that the
    // refusal comes before any question.
    auto noPath = uploader.run({}, "file " + uploader.bank + "\n");
    expectError(noPath, "Run Dorvex using 'Post Selected CBK' function within Korvan! (E17)");
    EXPECT_TRUE(noPath.linesOf("open").empty());
    // With a path the run gets past E17 and fails at the device. The wording is the same, so only
    // the code tells the two apart.
    auto held = uploader.run({uploader.bank});
    expectError(held, "Run Dorvex using 'Post Selected CBK' function within Korvan! (E16)");
    EXPECT_EQ(uploader.sent(), "");
}

TEST(Dorvex, asks_for_a_bank_when_started_without_one) {
    Uploader uploader;
    e2e::makeBankFromDescription(uploader.bank, {"count 2"});
    auto cancelled = uploader.run({}, "file cancel\n");
    ASSERT_EQ(cancelled.linesOf("open").size(), 1u);
    auto open = e2e::fields(cancelled.linesOf("open")[0]);
    EXPECT_EQ(open[1], "Zantra Dorvex");
    EXPECT_EQ(open.back(), "cancel");
    EXPECT_TRUE(cancelled.linesOf("msgbox").empty());
    EXPECT_EQ(uploader.sent(), "");

    // The cancelled run sent nothing, so the capture holds this run's bytes alone.
    auto chosen = uploader.run({}, "file " + uploader.bank + "\n");
    EXPECT_TRUE(chosen.linesOf("msgbox").empty());
    EXPECT_TRUE(uploader.sent() == e2e::readFile(uploader.bank));
}

TEST(Dorvex, ends_only_after_the_wire_time_and_a_second_copy_ends_at_once) {
    Uploader uploader;
    uploader.devices = "out 0 77 \"Wave Blaster\" capture=" + uploader.capture + " rate=31250\n";
    e2e::makeBankFromDescription(uploader.bank, {"count 20"});
    // 5,300 bytes of 10 bits at 31,250 baud.
    const double wireSeconds = 5300 * 10 / 31250.0;
    // The thread writes first and elapsed, so they may be read only after the join.
    e2e::Run first;
    double elapsed = 0;
    std::thread sending([&] {
        auto start = std::chrono::steady_clock::now();
        // The script waits beyond the wire time: at its end the progress window would be closed, which cancels.
        first = uploader.run({uploader.bank}, "wait 5000\n");
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    // The second copy starts once the first holds its instance lock, so it finds that copy running.
    const bool firstRunning = waitForLock(uploader.box.runtime + "/dorvex.lock");
    auto second = uploader.run({uploader.bank});
    sending.join();
    // Asserted after the join, since leaving the test with the thread still joinable would end the
    // program.
    ASSERT_TRUE(firstRunning) << "the first copy never held its instance lock";
    // The second copy leaves silently with 2, unlike the coded errors, which show a box and exit
    // with 1.
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_TRUE(second.linesOf("msgbox").empty());
    EXPECT_TRUE(first.linesOf("msgbox").empty());
    EXPECT_GE(elapsed, wireSeconds);
    // Equality with one copy of the bank also shows that the second run added nothing to the
    // shared capture.
    EXPECT_TRUE(uploader.sent() == e2e::readFile(uploader.bank));
}
