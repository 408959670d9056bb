// MIDI file playback end to end: generated files played through the sequencer onto the editor's lent
// output, the ways of stopping, the end of playback, a refused file, the MIDI directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "korvan_e2e.h"
#include "smf_writer.h"

using korvan::Editor;

namespace {

namespace fs = std::filesystem;

// Plays generated songs through the editor and judges the result by the bytes its virtual output
// captured. The song builders write a short file that can end by itself and a long one that has to
// be stopped; messagesIn() cuts the capture into messages, and the expected sequences are put
// together with join(). Each script loads a patch first, so a capture opens with programAndPatch,
// and whatever follows shows what playback, its end and the shutdown sent. The state lines tell
// whether the play command, menu item 121, was available.
const std::string loadFirst = std::string(korvan::chooseOutput) + "\ndialog Load Patch: push 1\n";

void writeSong(const std::string& path, const smfwriter::Track& notes) {
    // One track at 96 ticks a quarter. The songs set no tempo, so the standard's default of 120
    // quarters a minute applies and a tick lasts about 5.2 ms.
    std::vector<uint8_t> data = smfwriter::file(0, 96, {notes});
    e2e::writeFile(path, std::string(data.begin(), data.end()));
}

// Two notes of a quarter each at 120 quarters a minute: half a second.
std::string shortSong(const Editor& editor) {
    smfwriter::Track notes;
    // The deltas add up to 48 + 48 = 96 ticks, one quarter, which is 0.5 s.
    notes.event(0, {0x90, 60, 100}).event(48, {0x80, 60, 0}).event(0, {0x90, 64, 100}).event(48, {0x80, 64, 0}).end();
    std::string path = editor.sandbox.path("short.mid");
    writeSong(path, notes);
    return path;
}

// 200 notes a tenth of a second apart: twenty seconds, far longer than any test waits.
std::string longSong(const Editor& editor) {
    smfwriter::Track notes;
    // A note takes 10 + 9 = 19 ticks, about 99 ms, and gives two messages, so the whole song would
    // send 400.
    for (int i = 0; i < 200; ++i) notes.event(i ? 10 : 0, {0x90, 60, 100}).event(9, {0x80, 60, 0});
    notes.end();
    std::string path = editor.sandbox.path("long.mid");
    writeSong(path, notes);
    return path;
}

// The capture as messages in spaced hexadecimal; a system-exclusive message as "patch" followed by its
// name's bytes when it is one of the editor's 265-byte patches.
std::vector<std::string> messagesIn(const std::string& capture) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < capture.size()) {
        unsigned char status = static_cast<unsigned char>(capture[i]);
        // Three bytes fit notes and controllers. Every message is expected to carry its own status
        // byte; running status is not resolved.
        size_t length = 3;
        if (status == 0xF0) {
            size_t end = capture.find('\xF7', i);
            // The closing F7 belongs to the message, hence the + 1. Without one the rest of the
            // capture is taken, which also ends the loop.
            length = end == std::string::npos ? capture.size() - i : end - i + 1;
        } else if ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) {
            length = 2;
        }
        std::string message = capture.substr(i, length);
        // Only the system-exclusive branch can yield 265 bytes, so the length alone marks a patch.
        // Its contents are dropped here; a test that cares about them has to search the raw
        // capture.
        out.push_back(length == 265 ? "patch" : korvan::hex(message));
        i += length;
    }
    return out;
}

std::string menuState(const e2e::Run& run, const std::string& id) {
    // Later lines overwrite earlier ones, so the result is the item's state at the last "state"
    // step, or empty if the item was not listed.
    std::string last;
    for (const auto& line : run.linesOf("state")) {
        auto f = e2e::fields(line);
        if (f.size() >= 7 && f[1] == "main" && f[2] == "menu" && f[3] == id) last = f[6];
    }
    return last;
}

// On MIDI channel 2: program change to 0, controller 7 (volume) at 127, then the patch itself.
const std::vector<std::string> programAndPatch = {"C1 00", "B1 07 7F", "patch"};
// The messages of shortSong() in hexadecimal: key 60 is 3C, 64 is 40, velocity 100 is 64.
const std::vector<std::string> twoNotes = {"90 3C 64", "80 3C 00", "90 40 64", "80 40 00"};

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST(MidiFile, a_file_plays_to_its_end_then_the_patch_is_sent_again_and_f4_plays_it_once_more) {
    Editor editor;
    std::string bank = editor.bank("bank.cbk", {"--count", "2"});
    std::string song = shortSong(editor);
    // Each wait of 2500 ms leaves the half-second song ample time to end by itself. The state is
    // taken between the two plays, so it shows the menu after a natural end.
    e2e::Run run = editor.run(loadFirst + "menu 120\nfile " + song + "\nkey F4\nwait 2500\nstate main\n" +
                                  "key F4\nwait 2500\n",
                              {bank});
    // The load, two plays each followed by the program change and the patch, the shutdown's patch.
    EXPECT_EQ(messagesIn(e2e::readFile(editor.capture)),
              join({programAndPatch, twoNotes, programAndPatch, twoNotes, programAndPatch, {"patch"}}));
    EXPECT_EQ(menuState(run, "121"), "enabled");
    EXPECT_TRUE(korvan::messages(run).empty());
}

TEST(MidiFile, f4_a_key_or_a_click_anywhere_stops_the_playback) {
    // Every way of stopping gets its own editor and song, so each starts from a running playback.
    for (const char* stop : {"key F4", "key A", "click main 300 300", "click korvanKeyb 5 5", "menu 121"}) {
        Editor editor;
        std::string bank = editor.bank("bank.cbk", {"--count", "1"});
        std::string song = longSong(editor);
        // After 300 ms about three of the 200 notes have been played, so the stop falls well
        // inside the song.
        e2e::Run run = editor.run(loadFirst + "menu 120\nfile " + song + "\nkey F4\nwait 300\n" + stop +
                                      "\nstate main\n",
                                  {bank});
        std::vector<std::string> sent = messagesIn(e2e::readFile(editor.capture));
        // Some notes, then the end of playback; nothing of the file after it.
        ASSERT_GE(sent.size(), 3u + 2u + 3u + 1u) << stop;
        // The size check above keeps end() - 4 inside the vector. These four are the three sent
        // when playback ends and the patch sent at shutdown.
        std::vector<std::string> tail(sent.end() - 4, sent.end());
        EXPECT_EQ(tail, join({programAndPatch, {"patch"}})) << stop;
        // Takes off the 3 messages of the load and the 4 of the tail. A song played to its end
        // would leave 400 here, so fewer proves the stop.
        size_t notes = sent.size() - 3 - 4;
        EXPECT_GT(notes, 0u) << stop;
        EXPECT_LT(notes, 400u) << stop;
        EXPECT_EQ(menuState(run, "121"), "enabled") << stop;
    }
}

TEST(MidiFile, ending_the_editor_stops_the_playback) {
    Editor editor;
    std::string bank = editor.bank("bank.cbk", {"--count", "1"});
    std::string song = longSong(editor);
    e2e::Run run = editor.run(loadFirst + "menu 120\nfile " + song + "\nkey F4\nwait 300\nmenu 1\n", {bank});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.linesOf("exit"), std::vector<std::string>{"exit\t0"});
    std::vector<std::string> sent = messagesIn(e2e::readFile(editor.capture));
    // Also keeps the unsigned subtraction below from wrapping round.
    ASSERT_GT(sent.size(), 3u);
    EXPECT_LT(sent.size() - 3, 400u) << "the file played on after the end";
}

TEST(MidiFile, an_edit_made_during_playback_reaches_the_synthesiser_at_its_end) {
    Editor editor;
    std::string bank = editor.bank("bank.cbk", {"--count", "1"});
    std::string song = longSong(editor);
    // The rename is made while the song still plays; the F4 after it stops the playback.
    e2e::Run run = editor.run(loadFirst + "menu 120\nfile " + song + "\nkey F4\n" +
                                  "command 107\ndialog Patch Name: type 101 Renamed; push 1\nkey F4\nno\n",
                              {bank});
    std::string capture = e2e::readFile(editor.capture);
    // Each character takes two bytes: R is 52 hexadecimal, which fits in seven bits, so its second
    // byte is 00.
    std::string renamed = korvan::bytes("52 00 65 00 6E 00 61 00 6D 00 65 00 64 00");  // "Renamed", 7-bit pairs
    // The load sent the same five bytes, so the search runs from the back to reach those sent when
    // playback ended.
    size_t endOfPlay = capture.rfind(korvan::bytes("C1 00 B1 07 7F"));
    ASSERT_NE(endOfPlay, std::string::npos);
    // Skips the five bytes of program change and volume to land on the patch.
    std::string patchAfterPlay = capture.substr(endOfPlay + 5, 265);
    // The offset found is relative to the patch. With endOfPlay + 5 added it must equal the first
    // match in the whole capture, so no earlier copy of the name can exist.
    EXPECT_NE(patchAfterPlay.find(renamed), std::string::npos) << korvan::hex(patchAfterPlay);
    // While the file played, the output was the sequencer's: the rename was sent nowhere else.
    EXPECT_EQ(capture.find(renamed), endOfPlay + 5 + patchAfterPlay.find(renamed));
}

TEST(MidiFile, a_file_the_sequencer_refuses_is_forgotten_silently_and_the_devices_work_again) {
    Editor editor;
    std::string bank = editor.bank("bank.cbk", {"--count", "2"});
    std::string notMidi = editor.sandbox.path("notes.mid");
    e2e::writeFile(notMidi, "these are not MIDI data\n");
    // Menu 121 is tried on purpose while it should be grayed. Loading patch 1 afterwards shows
    // that the editor has its output back.
    e2e::Run run = editor.run(loadFirst + "menu 120\nfile " + notMidi + "\nkey F4\nstate main\nmenu 121\n" +
                                  "key F3\ndialog Load Patch: select 101 1; push 1\n",
                              {bank});
    EXPECT_TRUE(korvan::messages(run).empty());
    EXPECT_EQ(menuState(run, "121"), "grayed");
    bool refused = false;
    // A step that could not be carried out leaves a "script" line naming it, and that line is what
    // is looked for.
    for (const auto& line : run.linesOf("script")) refused = refused || line.find("menu 121") != std::string::npos;
    EXPECT_TRUE(refused) << "Play MIDI File was not grayed";
    std::string sent = e2e::readFile(editor.capture);
    // Record 1 is bytes 265 to 529 of the bank, expected right after its own program change, C1
    // 01.
    EXPECT_NE(sent.find(korvan::bytes("C1 01 B1 07 7F") + korvan::record(bank, 1)), std::string::npos);
}

// The dialog's next start offers the directory of the file chosen last; the root stays "/".
TEST(MidiFile, the_midi_dialog_starts_in_the_directory_of_the_last_chosen_file) {
    Editor editor;
    std::string bank = editor.bank("bank.cbk", {"--count", "1"});
    std::string inSubdirectory = editor.sandbox.path("music/songs/a.mid");
    fs::create_directories(fs::path(inSubdirectory).parent_path());
    e2e::writeFile(inSubdirectory, "");
    // The process number keeps test processes running side by side from sharing a file in the
    // root, which lies outside the sandbox.
    std::string inRoot = "/zantra-korvan-test-" + std::to_string(getpid()) + ".mid";
    e2e::writeFile(inRoot, "");
    if (!korvan::exists(inRoot)) GTEST_SKIP() << "the root is not writable here";
    struct Case {
        std::string file, directory;
    } cases[] = {{inSubdirectory, editor.sandbox.path("music/songs")}, {inRoot, "/"}};
    for (const Case& c : cases) {
        // The first dialog chooses the file and the second is only opened and cancelled, to log
        // the directory it offers. Both cases share one Editor, so the check of the first "open"
        // line also shows that the directory is not kept from run to run.
        e2e::Run run = editor.run(loadFirst + "menu 120\nfile " + c.file + "\nmenu 120\nfile cancel\n", {bank});
        std::vector<std::string> opens = run.linesOf("open");
        ASSERT_EQ(opens.size(), 2u) << c.file;
        EXPECT_EQ(e2e::fields(opens[0])[1], "Select MIDI file");
        EXPECT_EQ(e2e::fields(opens[0])[2], editor.sandbox.root) << "at first: the current directory";
        EXPECT_EQ(e2e::fields(opens[1])[2], c.directory) << c.file;
    }
    // Lies outside the sandbox, so the test removes it itself.
    fs::remove(inRoot);
}

}  // namespace
