// The MCI sequencer: playing a file on the lent device, notifying its end, closing early, refusing bad files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "midi_test_support.h"
#include "smf_writer.h"

namespace {

using namespace miditest;

// Plays small MIDI files through mciSendCommand and checks two traces: the bytes each output
// captured and the notices the Recorder received. The device file gives each test two outputs, 0
// writing to synth.bin and 1 to other.bin. A test writes a song into the scratch directory, opens
// it, which takes an output, and plays it, which returns while the song still runs. It must
// therefore wait for a notice or for captured bytes before it compares anything.
class SequencerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Recorder::instance().install();
        useDeviceFile(scratch,
                      "out 2 201 \"Synth\" capture=synth.bin\n"
                      "out 2 203 \"Other\" capture=other.bin\n");
    }
    // Closes what a failed assertion left open, while the scratch directory with the capture files
    // still exists.
    void TearDown() override { mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0); }
    std::string song(const std::string& name, const Bytes& bytes) {
        std::string path = scratch.file(name);
        writeFile(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }
    // A type is passed together with its MCI_OPEN_TYPE flag, or neither is. The id is copied out
    // even when the open fails.
    MCIERROR open(const std::string& path, MCIDEVICEID& id, const char* type = nullptr) {
        MCI_OPEN_PARMS parameters{};
        parameters.lpstrElementName = path.c_str();
        parameters.lpstrDeviceType = type;
        MCIERROR result = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | (type ? MCI_OPEN_TYPE : 0),
                                         reinterpret_cast<uintptr_t>(&parameters));
        id = parameters.wDeviceID;
        return result;
    }
    MCIERROR play(MCIDEVICEID id) {
        MCI_PLAY_PARMS parameters{};
        // The window that MM_MCINOTIFY is addressed to; the tests compare it with the notice's
        // hwnd.
        parameters.dwCallback = reinterpret_cast<uintptr_t>(fakeWindow());
        return mciSendCommand(id, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<uintptr_t>(&parameters));
    }
    ScratchDirectory scratch;
};

TEST_F(SequencerTest, plays_both_tracks_in_order_with_the_tempo_change_and_notifies_at_the_end) {
    // Quarter notes of 100 ms, then 200 ms: the song ends after 400 ms.
    std::string path = song("song.mid", smfwriter::twoTrackSong(100000));
    MCIDEVICEID id = 0;
    ASSERT_EQ(open(path, id, "sequencer"), 0u);
    EXPECT_NE(id, 0u);
    // Taken before the play command, so the measured time can only be longer than the song's. The
    // check below sets no upper limit, since a busy machine may deliver the notice late.
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(play(id), 0u);
    ASSERT_TRUE(Recorder::instance().waitFor(MM_MCINOTIFY));
    auto notices = Recorder::instance().of(MM_MCINOTIFY);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].hwnd, fakeWindow());
    EXPECT_EQ(notices[0].wParam, WPARAM{MCI_NOTIFY_SUCCESSFUL});
    EXPECT_EQ(notices[0].lParam, static_cast<LPARAM>(id));
    EXPECT_GE(notices[0].when - start, std::chrono::milliseconds(400));
    // Both tracks merged by time into 20 bytes, each message with its own status byte. The note-on
    // of key 64 with velocity 0 is expected as it stands, not turned into a note-off.
    Bytes expected = {0xC1, 0x05, 0x91, 60, 100, 0x81, 60, 0, 0x91, 64, 90, 0x91, 64, 0, 0xB1, 7, 100, 0xE1, 0x00, 0x40};
    EXPECT_EQ(readBytes(scratch.file("synth.bin")), expected);

    // The device stays held until the close.
    HMIDIOUT out = nullptr;
    EXPECT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
    EXPECT_EQ(Recorder::instance().of(MM_MCINOTIFY).size(), 1u);  // nothing more to tell
    ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    midiOutClose(out);
}

TEST_F(SequencerTest, closing_during_play_silences_the_notes_releases_the_device_and_notifies_aborted) {
    smfwriter::Track track;
    // Key 60 and the sustain pedal go down at once, and the note-off comes 96 * 20 ticks later, 20
    // quarter notes at 96 ticks each. With no tempo event a quarter lasts 500 ms, so the song runs
    // for 10 seconds and the close falls well inside it.
    track.event(0, {0x90, 60, 100}).event(0, {0xB0, 64, 127}).event(96 * 20, {0x80, 60, 0}).end();
    std::string path = song("long.mid", smfwriter::file(0, 96, {track}));
    MCIDEVICEID id = 0;
    ASSERT_EQ(open(path, id), 0u);
    ASSERT_EQ(play(id), 0u);
    // Six bytes are the note-on and the pedal message: both are down when the close arrives.
    ASSERT_TRUE(waitForSize(scratch.file("synth.bin"), 6));
    EXPECT_EQ(mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0), 0u);
    // Read without waiting: the aborted notice must be there by the time the close returns.
    auto notices = Recorder::instance().of(MM_MCINOTIFY);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].wParam, WPARAM{MCI_NOTIFY_ABORTED});
    EXPECT_EQ(notices[0].lParam, static_cast<LPARAM>(id));
    // The last six bytes come from the close: a note-off for the sounding key, then the pedal
    // released.
    EXPECT_EQ(readBytes(scratch.file("synth.bin")), (Bytes{0x90, 60, 100, 0xB0, 64, 127, 0x80, 60, 0, 0xB0, 64, 0}));
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    midiOutClose(out);
    EXPECT_EQ(mciSendCommand(id, MCI_PLAY, 0, 0), MCIERR_INVALID_DEVICE_ID);
}

TEST_F(SequencerTest, plays_on_the_output_the_process_closed_last_and_sends_system_exclusive_whole) {
    // Opening and closing output 1 makes it the one closed last; the other tests, which skip this,
    // find their song on output 0.
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, 1, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    midiOutClose(out);
    Bytes patch = records(1);
    smfwriter::Track track;
    // A MIDI file stores a system exclusive event as 0xF0, a length and the bytes after the 0xF0,
    // so the first byte of the patch is left out here. The output must still receive the patch
    // with it.
    track.sysex(0, Bytes(patch.begin() + 1, patch.end())).event(1, {0x90, 60, 1}).event(1, {0x80, 60, 0}).end();
    MCIDEVICEID id = 0;
    ASSERT_EQ(open(song("patch.mid", smfwriter::file(0, 96, {track})), id), 0u);
    ASSERT_EQ(play(id), 0u);
    ASSERT_TRUE(Recorder::instance().waitFor(MM_MCINOTIFY));
    Bytes expected = patch;
    expected.insert(expected.end(), {0x90, 60, 1, 0x80, 60, 0});
    EXPECT_EQ(readBytes(scratch.file("other.bin")), expected);
    EXPECT_EQ(readBytes(scratch.file("synth.bin")), Bytes{});
}

TEST_F(SequencerTest, a_file_that_is_not_a_valid_midi_file_fails_the_open_and_holds_nothing) {
    Bytes valid = smfwriter::twoTrackSong();
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The 14 bytes of "header only" are the whole header chunk: a 4-byte name, a 4-byte length and
    // 6 bytes of data, with no track after it.
    const Case cases[] = {
        {"truncated", Bytes(valid.begin(), valid.end() - 5)},
        {"a text file", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}},
        {"empty", Bytes{}},
        {"header only", Bytes(valid.begin(), valid.begin() + 14)},
    };
    for (const Case& c : cases) {
        MCIDEVICEID id = 0;
        EXPECT_EQ(open(song("bad.mid", c.bytes), id), MCIERR_INVALID_FILE) << c.what;
    }
    MCIDEVICEID id = 0;
    EXPECT_EQ(open(scratch.file("missing.mid"), id), MCIERR_FILE_NOT_FOUND);
    // A named pipe is refused before anything waits for its writer.
    ASSERT_EQ(mkfifo(scratch.file("pipe.mid").c_str(), 0600), 0);
    EXPECT_EQ(open(scratch.file("pipe.mid"), id), MCIERR_INVALID_FILE);
    // The file is good here, so the refusal comes from the device type alone.
    EXPECT_EQ(open(song("good.mid", valid), id, "waveaudio"), MCIERR_INVALID_DEVICE_NAME);
    HMIDIOUT out = nullptr;
    // Succeeds only if none of the failed opens kept the output.
    ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    midiOutClose(out);
    EXPECT_EQ(mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0), 0u);  // nothing open: nothing to do
    EXPECT_TRUE(Recorder::instance().of(MM_MCINOTIFY).empty());
}

TEST_F(SequencerTest, a_device_held_by_another_process_fails_the_open) {
    Helper holder({"hold-out", "Synth"}, {}, scratch);
    // The helper must hold the output before this process tries, or the open below could win it.
    ASSERT_TRUE(holder.waitForOutput("open 0"));
    MCIDEVICEID id = 0;
    // The conflict shows at the open, not first at the play, because the open is what takes the
    // output.
    EXPECT_EQ(open(song("song.mid", smfwriter::twoTrackSong()), id), MCIERR_SEQ_PORT_INUSE);
}

// Whether a thread of this process runs with SCHED_FIFO.
bool aThreadRunsInRealTime() {
    // Linux lists each thread here under its thread id, which sched_getscheduler accepts in place
    // of a pid. A thread under SCHED_RR does not count.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        if (sched_getscheduler(std::stoi(task.path().filename().string())) == SCHED_FIFO) return true;
    return false;
}

TEST_F(SequencerTest, the_player_runs_at_real_time_priority_where_the_system_grants_it) {
    rlimit limit{};
    getrlimit(RLIMIT_RTPRIO, &limit);
    // Root or a nonzero limit is taken as a sign that the priority can be had.
    if (geteuid() != 0 && limit.rlim_cur == 0) GTEST_SKIP() << "no real-time priority for this user";
    smfwriter::Track track;
    track.event(0, {0x90, 60, 100}).event(96 * 20, {0x80, 60, 0}).end();
    MCIDEVICEID id = 0;
    ASSERT_EQ(open(song("long.mid", smfwriter::file(0, 96, {track})), id), 0u);
    testing::internal::CaptureStderr();
    ASSERT_EQ(play(id), 0u);
    // The first three bytes show that the player is at work, and the long note keeps it running
    // while the threads are inspected.
    ASSERT_TRUE(waitForSize(scratch.file("synth.bin"), 3));
    EXPECT_TRUE(aThreadRunsInRealTime());
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Without CAP_SYS_NICE and with no real-time limit the request is refused, as for an ordinary user.
TEST_F(SequencerTest, a_refused_real_time_priority_is_said_once_on_standard_error_and_the_file_plays) {
    rlimit none{0, 0};
    // Lowers the hard limit as well, for the rest of this process, so a test that needs real-time
    // priority should not follow in the same run.
    ASSERT_EQ(setrlimit(RLIMIT_RTPRIO, &none), 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 splits the capabilities over two 32-bit words. CAP_SYS_NICE is 23, so 23 / 32
    // picks word 0 and 23 % 32 its bit 23.
    __user_cap_data_struct capabilities[2]{};
    ASSERT_EQ(syscall(SYS_capget, &header, capabilities), 0);
    capabilities[CAP_SYS_NICE / 32].effective &= ~(1u << (CAP_SYS_NICE % 32));
    // Applies to the calling thread and is inherited by threads it starts later, so it must come
    // before the play. The set was read first so that the other capabilities stay.
    ASSERT_EQ(syscall(SYS_capset, &header, capabilities), 0);

    std::string path = song("song.mid", smfwriter::twoTrackSong(10000));
    // One capture spans both rounds, so the single line counted below shows that the second play
    // does not repeat the message.
    testing::internal::CaptureStderr();
    for (int round = 1; round <= 2; ++round) {
        MCIDEVICEID id = 0;
        ASSERT_EQ(open(path, id), 0u);
        ASSERT_EQ(play(id), 0u);
        // Notices add up over the test, so the second round waits for two.
        ASSERT_TRUE(Recorder::instance().waitFor(MM_MCINOTIFY, round));
        EXPECT_EQ(Recorder::instance().of(MM_MCINOTIFY).back().wParam, WPARAM{MCI_NOTIFY_SUCCESSFUL});
        EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("MIDI files play without real-time scheduling"), std::string::npos) << said;
    EXPECT_FALSE(aThreadRunsInRealTime());
    // Two plays of the 20-byte song, the second appended to the first's capture.
    EXPECT_EQ(readBytes(scratch.file("synth.bin")).size(), 2u * 20u);
}

}  // namespace
