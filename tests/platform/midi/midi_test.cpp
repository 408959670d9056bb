// The mmsystem front: handles and notifications, headers, long messages, exclusive use, input delivery.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "midi_test_support.h"

// The layer's window services ask every program for its resources; this one has none.
const ResourceTable programResources = {};

namespace {

using namespace miditest;

// Gives each test two outputs and two inputs from a scratch device file, and puts the recorder in
// place of a window's queue. Ids follow the file's order, counted apart for each direction:
// outputs 0 Synth and 1 Slow, inputs 0 Keys and 1 Pads. What a test sends lands in the capture
// file named on the output's line and is read back after the close; what an input receives is
// handed in through midi::deliverToOpenInput.
class MidiFrontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder is one object for the whole process, so install() also drops what an
        // earlier test left in it; the tests count notifications from zero.
        Recorder::instance().install();
        useDeviceFile(scratch,
                      "out 2 201 \"Synth\" capture=synth.bin\n"
                      "out 2 203 \"Slow\" capture=slow.bin rate=31250\n"
                      "in 2 202 \"Keys\"\n"
                      "in 2 204 \"Pads\"\n");
    }
    uintptr_t window() { return reinterpret_cast<uintptr_t>(fakeWindow()); }
    ScratchDirectory scratch;
};

TEST_F(MidiFrontTest, open_and_close_notify_the_callback_window_with_the_handle) {
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, 0, window(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    ASSERT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
    HMIDIIN in = nullptr;
    ASSERT_EQ(midiInOpen(&in, 0, window(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    ASSERT_EQ(midiInClose(in), MMSYSERR_NOERROR);
    // There is no wait here: open and close must have recorded their notifications by the time
    // they return.
    auto seen = Recorder::instance().seen();
    ASSERT_EQ(seen.size(), 4u);
    const UINT messages[] = {MM_MOM_OPEN, MM_MOM_CLOSE, MM_MIM_OPEN, MM_MIM_CLOSE};
    const WPARAM handles[] = {reinterpret_cast<WPARAM>(out), reinterpret_cast<WPARAM>(out),
                              reinterpret_cast<WPARAM>(in), reinterpret_cast<WPARAM>(in)};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].hwnd, fakeWindow());
        EXPECT_EQ(seen[i].message, messages[i]);
        EXPECT_EQ(seen[i].wParam, handles[i]);
    }

    ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    ASSERT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
    EXPECT_EQ(Recorder::instance().seen().size(), 4u);  // no callback, no notification
}

TEST_F(MidiFrontTest, bad_identifiers_handles_and_flags_are_refused) {
    HMIDIOUT out = nullptr;
    EXPECT_EQ(midiOutOpen(&out, 2, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_FUNCTION), MMSYSERR_INVALFLAG);
    MIDIOUTCAPS caps{};
    EXPECT_EQ(midiOutGetDevCaps(2, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
    HMIDIIN in = nullptr;
    EXPECT_EQ(midiInOpen(&in, 2, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
    // A non-null pointer that no open returned: a handle has to be recognised as one, not just
    // tested for null.
    EXPECT_EQ(midiOutShortMsg(reinterpret_cast<HMIDIOUT>(&caps), 0x90), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutClose(nullptr), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiInStart(nullptr), MMSYSERR_INVALHANDLE);
}

TEST_F(MidiFrontTest, short_messages_send_the_bytes_their_status_needs) {
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    struct Case {
        DWORD message;
        Bytes bytes;
    };
    // The status is the lowest byte and the data bytes follow upwards: 0x7F3C91 goes out as 91 3C
    // 7F. The FF bytes above a shorter message must not be sent, so 0xFF05C1 gives C1 05 and
    // 0xFFFFFE gives FE.
    const Case cases[] = {
        {0x7F3C91, {0x91, 0x3C, 0x7F}}, {0x003C81, {0x81, 0x3C, 0x00}}, {0x7F07B9, {0xB9, 0x07, 0x7F}},
        {0xFF05C1, {0xC1, 0x05}},       {0xFF40D0, {0xD0, 0x40}},        {0x4000E0, {0xE0, 0x00, 0x40}},
        {0xFFFFFE, {0xFE}},             {0x0102F2, {0xF2, 0x02, 0x01}},  {0xFF08F1, {0xF1, 0x08}},
    };
    Bytes expected;
    for (const Case& c : cases) {
        EXPECT_EQ(midiOutShortMsg(out, c.message), MMSYSERR_NOERROR);
        expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
    }
    // The two refused calls must also leave no byte behind, which the comparison of the whole
    // capture below checks.
    EXPECT_EQ(midiOutShortMsg(out, 0x3C), MMSYSERR_INVALPARAM);  // no status byte
    EXPECT_EQ(midiOutShortMsg(out, 0xF0), MMSYSERR_INVALPARAM);  // system exclusive is a long message
    midiOutClose(out);
    EXPECT_EQ(readBytes(scratch.file("synth.bin")), expected);
}

TEST_F(MidiFrontTest, a_long_message_goes_out_whole_and_comes_back_done_with_its_header) {
    HMIDIOUT out = nullptr;
    // Device 1 is the paced one: 265 bytes of 10 bits at 31250 bits a second take 84.8 ms, long
    // enough for the three refused calls below to find the header still in use.
    ASSERT_EQ(midiOutOpen(&out, 1, window(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    Bytes patch = records(1);
    // The flags start at 0, so the header counts as unprepared until midiOutPrepareHeader sets its
    // bit. Header and patch must both stay alive until the message is done.
    MIDIHDR header{reinterpret_cast<LPSTR>(patch.data()), static_cast<DWORD>(patch.size()), 0, 0, 0, nullptr, 0};
    EXPECT_EQ(midiOutLongMsg(out, &header, sizeof header), MIDIERR_UNPREPARED);
    ASSERT_EQ(midiOutPrepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(header.dwFlags, DWORD{MHDR_PREPARED});
    ASSERT_EQ(midiOutLongMsg(out, &header, sizeof header), MMSYSERR_NOERROR);
    // While the device owns the header (85 ms on this device's wire), it stays as it is.
    EXPECT_EQ(midiOutLongMsg(out, &header, sizeof header), MIDIERR_STILLPLAYING);
    EXPECT_EQ(midiOutUnprepareHeader(out, &header, sizeof header), MIDIERR_STILLPLAYING);
    EXPECT_EQ(midiOutClose(out), MIDIERR_STILLPLAYING);
    ASSERT_TRUE(Recorder::instance().waitFor(MM_MOM_DONE));
    auto done = Recorder::instance().of(MM_MOM_DONE);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].hwnd, fakeWindow());
    EXPECT_EQ(done[0].wParam, reinterpret_cast<WPARAM>(out));
    EXPECT_EQ(done[0].lParam, reinterpret_cast<LPARAM>(&header));
    // The header is completed while this thread waits, so the flags are read through atomic_ref
    // instead of by a plain load.
    EXPECT_EQ(std::atomic_ref<DWORD>(header.dwFlags).load(), DWORD{MHDR_DONE | MHDR_PREPARED});
    EXPECT_EQ(midiOutUnprepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(header.dwFlags, DWORD{MHDR_DONE});
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
    // A single copy of the patch also shows that the second send, refused above, put nothing on
    // the wire.
    EXPECT_EQ(readBytes(scratch.file("slow.bin")), patch);
}

TEST_F(MidiFrontTest, a_message_the_device_cannot_write_comes_back_done_and_failed) {
    // Replaces the device file of SetUp. Every write to /dev/full fails for lack of space, which
    // gives an output that opens but cannot be written.
    useDeviceFile(scratch, "out 2 201 \"Full\" capture=/dev/full\n"
                           "out 2 203 \"Full, slow\" capture=/dev/full rate=31250\n"
                           "out 2 205 \"Fine\" capture=fine.bin\n");
    Bytes bank = records(3);
    MIDIHDR header{reinterpret_cast<LPSTR>(bank.data()), static_cast<DWORD>(bank.size()), 0, 0, 0, nullptr, 0};
    // A short message reports the failure in its return value, a long one only in the header's
    // flags. Those are read after unpreparing, so MHDR_PREPARED is missing from them. The working
    // device must stay last, so that it gets a header still marked as failed.
    struct Case {
        UINT device;
        MMRESULT shortResult;
        DWORD flags;  // after the long message
    } cases[] = {{0, MMSYSERR_ERROR, MHDR_DONE | MHDR_FAILED},
                 {1, MMSYSERR_ERROR, MHDR_DONE | MHDR_FAILED},
                 {2, MMSYSERR_NOERROR, MHDR_DONE}};  // the same header: its mark is cleared at the send
    for (const Case& c : cases) {
        HMIDIOUT out = nullptr;
        ASSERT_EQ(midiOutOpen(&out, c.device, window(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
        EXPECT_EQ(midiOutShortMsg(out, 0x7F3C91), c.shortResult) << "device " << c.device;
        ASSERT_EQ(midiOutPrepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
        ASSERT_EQ(midiOutLongMsg(out, &header, sizeof header), MMSYSERR_NOERROR);
        while (midiOutUnprepareHeader(out, &header, sizeof header) == MIDIERR_STILLPLAYING) std::this_thread::yield();
        EXPECT_EQ(header.dwFlags, c.flags) << "device " << c.device;
        EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
    }
    Bytes expected{0x91, 0x3C, 0x7F};
    expected.insert(expected.end(), bank.begin(), bank.end());
    EXPECT_EQ(readBytes(scratch.file("fine.bin")), expected);
}

TEST_F(MidiFrontTest, a_whole_bank_of_192_patches_arrives_byte_exact) {
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, 0, window(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    Bytes bank = records(192);
    // 192 * 265 = 50880. Each record's data starts 7 above that of the one before (01, then 08),
    // so swapped neighbours change the bytes.
    ASSERT_EQ(bank.size(), 50880u);
    MIDIHDR header{reinterpret_cast<LPSTR>(bank.data()), static_cast<DWORD>(bank.size()), 0, 0, 0, nullptr, 0};
    midiOutPrepareHeader(out, &header, sizeof header);
    ASSERT_EQ(midiOutLongMsg(out, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_TRUE(Recorder::instance().waitFor(MM_MOM_DONE));
    midiOutUnprepareHeader(out, &header, sizeof header);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
    EXPECT_EQ(readBytes(scratch.file("synth.bin")), bank);
}

TEST_F(MidiFrontTest, a_held_device_cannot_be_opened_again_until_closed_or_its_holder_ends) {
    HMIDIOUT out = nullptr, again = nullptr;
    ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutOpen(&again, 0, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    EXPECT_EQ(midiOutOpen(&again, 1, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);  // another device is free
    midiOutClose(again);
    // The helper inherits this process's environment, and with it the same device file and runtime
    // directory, so the refusal must hold between processes as well as within one.
    HelperRun other = runHelper({"open-out", "Synth"}, {}, scratch);
    EXPECT_NE(other.out.find("open 4\n"), std::string::npos) << other.out;  // MMSYSERR_ALLOCATED
    midiOutClose(out);
    other = runHelper({"open-out", "Synth"}, {}, scratch);
    EXPECT_NE(other.out.find("open 0\nclose 0\n"), std::string::npos) << other.out;

    // A holder that crashes lets go as well.
    Helper holder({"hold-out", "Synth"}, {}, scratch);
    // The helper runs on its own; without this wait, the open below could come before the
    // helper's.
    ASSERT_TRUE(holder.waitForOutput("open 0"));
    EXPECT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    // SIGKILL leaves the helper no chance to close the device. kill() returns only after waitpid
    // has collected the process, so the next open needs no retry.
    holder.kill();
    ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    midiOutClose(out);

    Helper inputHolder({"hold-in", "Keys"}, {}, scratch);
    ASSERT_TRUE(inputHolder.waitForOutput("open 0"));
    HMIDIIN in = nullptr;
    EXPECT_EQ(midiInOpen(&in, 0, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    inputHolder.finish();
    ASSERT_EQ(midiInOpen(&in, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    midiInClose(in);
}

TEST_F(MidiFrontTest, a_started_input_posts_short_messages_packed_and_drops_system_exclusive) {
    HMIDIIN keys = nullptr;
    ASSERT_EQ(midiInOpen(&keys, 0, window(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    Recorder::instance().clear();
    const Bytes note = {0x90, 0x3C, 0x64};
    // The result tells whether an input is open, not whether the message was posted: it is true
    // here, and false at the end of the test once both are closed.
    EXPECT_TRUE(midi::deliverToOpenInput(note.data(), note.size()));  // not started: dropped
    EXPECT_TRUE(Recorder::instance().seen().empty());

    ASSERT_EQ(midiInStart(keys), MMSYSERR_NOERROR);
    const Bytes messages[] = {{0x90, 0x3C, 0x64}, {0xC0, 0x05}, {0xF0, 0x7E, 0xF7}, {0xF8}, {0xE3, 0x01, 0x40}};
    for (const Bytes& m : messages) midi::deliverToOpenInput(m.data(), m.size());
    auto data = Recorder::instance().of(MM_MIM_DATA);
    ASSERT_EQ(data.size(), 4u);
    // The first byte is the lowest and absent bytes are zero: 90 3C 64 becomes 0x643C90 and C0 05
    // becomes 0x05C0. Five messages went in, and F0 7E F7 has no entry.
    const LPARAM packed[] = {0x643C90, 0x05C0, 0xF8, 0x4001E3};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(data[i].hwnd, fakeWindow());
        EXPECT_EQ(data[i].wParam, reinterpret_cast<WPARAM>(keys));
        EXPECT_EQ(data[i].lParam, packed[i]);
    }

    // The input opened last receives; stopping ends the delivery; closing ends the open input.
    HMIDIIN pads = nullptr;
    ASSERT_EQ(midiInOpen(&pads, 1, window(), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    midiInStart(pads);
    Recorder::instance().clear();
    midi::deliverToOpenInput(note.data(), note.size());
    ASSERT_EQ(Recorder::instance().of(MM_MIM_DATA).size(), 1u);
    EXPECT_EQ(Recorder::instance().of(MM_MIM_DATA)[0].wParam, reinterpret_cast<WPARAM>(pads));
    midiInStop(pads);
    midi::deliverToOpenInput(note.data(), note.size());
    // Keys is still open and started, yet the count stays at 1: a stopped input does not pass its
    // messages to the one opened before it.
    EXPECT_EQ(Recorder::instance().of(MM_MIM_DATA).size(), 1u);
    midiInClose(pads);
    midiInClose(keys);
    EXPECT_FALSE(midi::deliverToOpenInput(note.data(), note.size()));
}

TEST_F(MidiFrontTest, the_device_closed_last_is_the_one_lent_to_the_sequencer) {
    EXPECT_EQ(midi::lentOutputDevice(), 0u);
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, 1, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    // Opening changes nothing; the close below moves the value. Device 1 is used since 0 is
    // already the answer before any close here.
    EXPECT_EQ(midi::lentOutputDevice(), 0u);
    midiOutClose(out);
    EXPECT_EQ(midi::lentOutputDevice(), 1u);
}

}  // namespace
