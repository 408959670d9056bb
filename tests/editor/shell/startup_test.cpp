// Start-up: the questions until a patch is loaded, and the single instance.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "korvan_e2e.h"

using korvan::Editor;

namespace {

// Drives the editor through its start with scripted answers and compares the message boxes, titles
// and exit code left in the transcript. The table test replays one answer script per case in a
// fresh Editor, so no case sees another's files. The second test runs two editors in one sandbox
// at the same time: a background thread holds the first open while the test thread polls its
// transcript, starts the second and then joins the thread before it reads the first's result.
const char* const notValid = "This file is not a valid CBK file! Unable to open.";
const char* const selectFirst = "You have to select a .CBK file first! Continue?";
const char* const loadFirst = "You have to load a patch first! Do you want to?";

TEST(StartUp, the_editor_keeps_asking_for_a_bank_until_a_patch_is_loaded_or_the_user_says_no) {
    struct Case {
        const char* what;
        // With the bank on the command line no file dialog comes first, so such a script begins
        // with the "ok" for the refusal.
        bool commandLine;           // start with the invalid bank on the command line
        std::string answers;        // %g: the good bank, %b: the invalid bank
        std::vector<std::string> messages;
        bool loaded;
    } cases[] = {
        {"cancel, then No", false, "file cancel\nno\n", {selectFirst}, false},
        {"cancel, Yes, cancel, No", false, "file cancel\nyes\nfile cancel\nno\n", {selectFirst, selectFirst}, false},
        {"an invalid bank, then No", false, "file %b\nok\nno\n", {notValid, loadFirst}, false},
        {"an invalid bank, Yes, a good bank", false, "file %b\nok\nyes\nfile %g\n", {notValid, loadFirst}, true},
        {"an invalid bank on the command line", true, "ok\nfile cancel\nno\n", {notValid, selectFirst}, false},
    };
    for (const Case& c : cases) {
        Editor editor;
        std::string good = editor.bank("good.cbk", {"--count", "1"});
        std::string bad = editor.bank("bad.cbk", {"--count", "1", "--tail", "3"});
        std::string answers = c.answers;
        // Each pass searches again from the start until the two-character key is gone, so a path
        // must not contain the key itself. "file %b" becomes "file " and the full path of bad.cbk.
        for (auto [key, path] : {std::pair{"%g", good}, std::pair{"%b", bad}})
            for (size_t at; (at = answers.find(key)) != std::string::npos;) answers.replace(at, 2, path);
        e2e::Run run = editor.run(std::string(korvan::chooseOutput) + "\n" + answers,
                                  c.commandLine ? std::vector<std::string>{bad} : std::vector<std::string>{});
        EXPECT_EQ(run.exitCode, 0) << c.what;
        EXPECT_EQ(korvan::messages(run), c.messages) << c.what;
        // The bare title is left out by titles(), so one loaded patch counts 1 and none counts 0.
        EXPECT_EQ(korvan::titles(run).size(), c.loaded ? 1u : 0u) << c.what;
        EXPECT_TRUE(run.linesOf("script").empty()) << c.what << ": every interaction took its scripted answer";
    }
}

TEST(StartUp, a_second_start_brings_the_first_to_the_front_and_opens_nothing) {
    Editor editor;
    std::string first = editor.bank("first.cbk", {"--count", "1", "--name", "0=First"});
    std::string second = editor.bank("second.cbk", {"--count", "1", "--name", "0=Second"});
    std::atomic<bool> firstDone = false;
    // Written by the thread without a lock; it may be read only after the join.
    e2e::Run firstRun;
    std::thread running([&] {
        firstRun = editor.run(std::string(korvan::chooseOutput) + "\nwait 4000\n", {first});
        firstDone = true;
    });
    // The second start goes once the first shows its patch.
    for (int i = 0; i < 2000 && !firstDone; ++i) {
        // 2000 rounds of 5 ms give the first editor at least ten seconds, and firstDone cuts the
        // wait short if it ends early.
        bool shown = false;
        for (const auto& entry : std::filesystem::directory_iterator(editor.sandbox.root))
            if (entry.path().filename().string().rfind("transcript-", 0) == 0 &&
                e2e::readFile(entry.path()).find("title\tZantraKorvan") != std::string::npos)
                shown = true;
        if (shown) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    e2e::Options options;
    options.args = {second};
    options.midiDevices = editor.devices;
    auto started = std::chrono::steady_clock::now();
    e2e::Run secondRun = e2e::run(editor.sandbox, "korvan", options);
    auto took = std::chrono::steady_clock::now() - started;
    running.join();
    // The join has made firstDone true, so the time decides: the second start may take no longer
    // than the 4000 ms the first spends waiting.
    EXPECT_FALSE(firstDone && took > std::chrono::seconds(4)) << "the second start ended while the first ran";
    EXPECT_EQ(secondRun.exitCode, 0);
    EXPECT_TRUE(secondRun.linesOf("title").empty());
    EXPECT_TRUE(secondRun.linesOf("dialog").empty());
    EXPECT_TRUE(secondRun.linesOf("msgbox").empty());
    // The blank after the patch name is part of the title.
    EXPECT_EQ(korvan::titles(firstRun), std::vector<std::string>{"Zantra Korvan - First "});
}

}  // namespace
