// The device file: its lines, the capture, the wire rate and every fault option.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "midi_test_support.h"

namespace {

using namespace miditest;
using namespace std::chrono_literals;

// Checks the text file that stands in for MIDI hardware, first as a parser and then as running
// devices. The parser tests hand text straight to parseDeviceFile, and two more run a helper
// process to see what a program lists and prints. The fixture tests write a device file into a
// scratch directory, open ports by name or index and drive them through the midiOut and midiIn
// calls. They judge the result by return codes, by the notifications the shared Recorder collects
// and by the bytes in the capture file. A sent header and its buffer must stay alive until
// MM_MOM_DONE or a reset gives them back, so tests wait for that before unpreparing.
TEST(MidiDeviceFile, lists_devices_in_file_order_with_identifiers_names_and_options) {
    // The text mixes what the parser must tolerate: a comment line, a trailing comment, a blank
    // line, a CRLF ending, a quoted path with a blank and a # inside quotes that belongs to the
    // name.
    const char* text =
        "# virtual devices\n"
        "out 2 201 \"Wave Blaster\" capture=wave.bin rate=31250   # the synthesiser\n"
        "in 2 202 \"Keyboard\"\n"
        "\n"
        "out 0 7 \"A port name that is longer than thirty-one bytes\" capture=\"/tmp/with blank.bin\"\r\n"
        "out 1 5 \"Faulty # not a comment\" nocaps noopen noclose=3 nolong noprepare\n";
    midi::DeviceList list;
    std::vector<std::string> problems;
    EXPECT_TRUE(midi::parseDeviceFile(text, "/dir", list, problems));
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(list.outputs.size(), 3u);
    ASSERT_EQ(list.inputs.size(), 1u);
    EXPECT_EQ(list.outputs[0].name, "Wave Blaster");
    EXPECT_EQ(list.outputs[0].mid, 2);
    EXPECT_EQ(list.outputs[0].pid, 201);
    EXPECT_EQ(list.outputs[0].pacing.baud, 31250u);
    // The name is cut to 31 bytes, which with the terminating zero fills the 32 characters of
    // szPname. The cut falls right after "than".
    EXPECT_EQ(list.outputs[1].name, "A port name that is longer than");
    // Without a rate option baud stays 0, and the line still counts as well formed.
    EXPECT_EQ(list.outputs[1].pacing.baud, 0u);
    EXPECT_EQ(list.outputs[2].name, "Faulty # not a comment");
    const midi::Faults& faults = list.outputs[2].faults;
    EXPECT_TRUE(faults.noCaps && faults.noOpen && faults.noLong && faults.noPrepare);
    // Unlike the plain flags, noclose carries a number: how many closes are to fail.
    EXPECT_EQ(faults.noClose, 3);
    EXPECT_EQ(list.inputs[0].name, "Keyboard");
    EXPECT_EQ(list.inputs[0].pid, 202);
}

// A bad line costs only itself: the parser records one problem with its line number, carries on,
// and returns false even though the list holds usable devices.
TEST(MidiDeviceFile, malformed_lines_are_skipped_with_a_reason) {
    // Each entry breaks one rule. For example, 70000 does not fit a 16-bit identifier, a rate of 0
    // is refused, nocaps takes no value, and feed belongs to inputs, so it is refused on an
    // output.
    const char* malformed[] = {
        "put 1 2 \"x\"",           "out 1 \"x\"",
        "out a 2 \"x\"",           "out 1 70000 \"x\"",
        "out 1 2 x",               "out 1 2 \"x",
        "out 1 2 \"x\" rate=0",    "out 1 2 \"x\" rate=fast",
        "out 1 2 \"x\" noclose=",  "out 1 2 \"x\" loud",
        "out 1 2 \"x\" nocaps=1",  "out 1 2 \"x\" capture=",
        "out 1 2 \"x\" feed=keys", "in 1 2 \"x\" feed=",
    };
    for (const char* line : malformed) {
        midi::DeviceList list;
        std::vector<std::string> problems;
        // The good line comes second, so finding it in the list shows that parsing went on past
        // the bad one.
        std::string text = std::string(line) + "\nout 3 4 \"good\"\n";
        EXPECT_FALSE(midi::parseDeviceFile(text, "/dir", list, problems)) << line;
        ASSERT_EQ(problems.size(), 1u) << line;
        EXPECT_NE(problems[0].find("line 1"), std::string::npos) << problems[0];
        ASSERT_EQ(list.outputs.size(), 1u) << line;
        EXPECT_EQ(list.outputs[0].name, "good");
    }
}

TEST(MidiDeviceFile, a_malformed_line_is_reported_once_on_standard_error) {
    ScratchDirectory scratch;
    writeFile(scratch.file("devices.txt"), "out 2 201 \"Synth\"\nout 2 x \"Broken\"\nin 2 202 \"Keys\"\n");
    HelperRun run = runHelper({"list"}, {{"ZANTRA_MIDI", scratch.file("devices.txt")}}, scratch);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("count 1"), std::string::npos) << run.out;
    // The helper walks the devices twice in one process, so the whole list must appear two times
    // over, without the broken entry.
    EXPECT_NE(run.out.find("out 2 201 Synth\nin 2 202 Keys\nout 2 201 Synth\nin 2 202 Keys\n"), std::string::npos)
        << run.out;
    // Counting newlines over all of standard error shows that repeated device queries do not
    // repeat the complaint.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("line 2"), std::string::npos) << run.err;
}

TEST(MidiDeviceFile, a_device_file_that_is_not_a_regular_file_gives_no_devices_and_no_wait) {
    ScratchDirectory scratch;
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // The file type therefore has to be found out without such a blocking open.
    ASSERT_EQ(mkfifo(scratch.file("pipe").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(scratch.file("directory").c_str(), 0700), 0);
    for (std::string name : {"pipe", "directory"}) {
        HelperRun run = runHelper({"list"}, {{"ZANTRA_MIDI", scratch.file(name)}}, scratch);
        EXPECT_EQ(run.exitCode, 0) << name;
        EXPECT_NE(run.out.find("count 0"), std::string::npos) << name << ": " << run.out;
        EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << name << ": " << run.err;
    }
}

class DeviceFileTest : public ::testing::Test {
protected:
    void SetUp() override { Recorder::instance().install(); }
    void devices(const std::string& text) { useDeviceFile(scratch, text); }
    // Opens with a window callback so that the port's notifications can be recorded. It uses
    // EXPECT because the ASSERT macros return void and cannot stand in a function with a result,
    // so after a failed open the caller goes on with whatever handle it got.
    HMIDIOUT open(const std::string& name) {
        HMIDIOUT out = nullptr;
        EXPECT_EQ(midiOutOpen(&out, outputNamed(name), reinterpret_cast<uintptr_t>(fakeWindow()), 0, CALLBACK_WINDOW),
                  MMSYSERR_NOERROR);
        return out;
    }
    ScratchDirectory scratch;
};

TEST_F(DeviceFileTest, capture_holds_every_byte_sent_in_order_and_appends_across_processes) {
    devices("out 2 201 \"Synth\" capture=capture.bin\n");
    HMIDIOUT out = open("Synth");
    // A short message is packed with the status in the lowest byte: 0x7F3C91 goes out as 91 3C 7F.
    // The status decides the length, so C1, D1 and F3 send two bytes, F8 one, and F2 three.
    const DWORD shorts[] = {0x7F3C91, 0x0005C1, 0x0040D1, 0x4000E1, 0x0000F8, 0x000102F2, 0x0005F3};
    for (DWORD message : shorts) EXPECT_EQ(midiOutShortMsg(out, message), MMSYSERR_NOERROR);
    Bytes patch = records(2);
    MIDIHDR header{reinterpret_cast<LPSTR>(patch.data()), static_cast<DWORD>(patch.size()), 0, 0, 0, nullptr, 0};
    ASSERT_EQ(midiOutPrepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(midiOutLongMsg(out, &header, sizeof header), MMSYSERR_NOERROR);
    // The long message is sent in the background, so the header may be unprepared and patch may go
    // out of scope only after this notification.
    ASSERT_TRUE(Recorder::instance().waitFor(MM_MOM_DONE));
    midiOutUnprepareHeader(out, &header, sizeof header);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);

    // The first process has closed the port by now. The helper opens the same device, and its
    // three bytes must land behind the existing ones instead of replacing them.
    HelperRun other = runHelper({"send-out", "Synth", "F0", "01", "F7"}, {}, scratch);
    EXPECT_NE(other.out.find("sent 0"), std::string::npos) << other.out << other.err;

    Bytes expected = {0x91, 0x3C, 0x7F, 0xC1, 0x05, 0xD1, 0x40, 0xE1, 0x00, 0x40, 0xF8, 0xF2, 0x02, 0x01, 0xF3, 0x05};
    expected.insert(expected.end(), patch.begin(), patch.end());
    expected.insert(expected.end(), {0xF0, 0x01, 0xF7});
    EXPECT_EQ(readBytes(scratch.file("capture.bin")), expected);
}

// The output's thread starts with its first message, but a watched port is looked after from its open:
// unplugged and plugged back before anything was sent, it is told gone and back, and then carries a message.
TEST_F(DeviceFileTest, a_watched_output_unplugged_before_its_first_message_is_told_gone_and_back) {
    std::string plug = scratch.file("plugged");
    // The existence of this file is what counts as the port being plugged in; its content is empty
    // throughout.
    writeFile(plug, "");
    devices("out 2 201 \"Synth\" capture=capture.bin present=" + plug + "\n");
    HMIDIOUT out = open("Synth");
    ASSERT_EQ(std::remove(plug.c_str()), 0);
    // This wait must come before the file is written again, or the absence could be too short to
    // be noticed and neither notification would come.
    ASSERT_TRUE(Recorder::instance().waitFor(MM_MOM_GONE));
    writeFile(plug, "");
    ASSERT_TRUE(Recorder::instance().waitFor(MM_MOM_BACK));
    Bytes patch = records(1);
    MIDIHDR header{reinterpret_cast<LPSTR>(patch.data()), static_cast<DWORD>(patch.size()), 0, 0, 0, nullptr, 0};
    ASSERT_EQ(midiOutPrepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(midiOutLongMsg(out, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_TRUE(Recorder::instance().waitFor(MM_MOM_DONE));
    midiOutUnprepareHeader(out, &header, sizeof header);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
    // The capture equals the patch exactly, so going and coming back put no bytes on the wire.
    EXPECT_EQ(readBytes(scratch.file("capture.bin")), patch);
}

// What is appended to an input's feed file after its open arrives while it is started, made into whole
// messages whatever the pieces; what the file held before the open does not.
TEST_F(DeviceFileTest, an_input_receives_what_is_appended_to_its_feed_while_it_is_started) {
    std::string feed = scratch.file("keys.bin");
    writeFile(feed, std::string("\x90\x3C\x64", 3));
    devices("in 2 202 \"Keys\" feed=keys.bin\n");
    HMIDIIN in = nullptr;
    ASSERT_EQ(midiInOpen(&in, inputNamed("Keys"), reinterpret_cast<uintptr_t>(fakeWindow()), 0, CALLBACK_WINDOW),
              MMSYSERR_NOERROR);
    ASSERT_EQ(midiInStart(in), MMSYSERR_NOERROR);
    // Drops what was recorded up to here, so that the later comparison sees only data from the
    // appends.
    Recorder::instance().clear();
    auto append = [&](const std::string& bytes) {
        std::ofstream(feed, std::ios::binary | std::ios::app) << bytes;
    };
    // A controller message without its last byte. The pause lets the reader meet the incomplete
    // piece on its own; the next append supplies 7F, giving 0x7F40B0, and then a whole program
    // change, 0x05C0.
    append(std::string("\xB0\x40", 2));
    std::this_thread::sleep_for(100ms);
    append(std::string("\x7F\xC0\x05", 3));
    ASSERT_TRUE(Recorder::instance().waitFor(MM_MIM_DATA, 2));
    midiInStop(in);
    // This note comes after the stop and must not show up. There is no event to wait for when
    // nothing should happen, hence the fixed pause before the close.
    append(std::string("\x90\x3E\x64", 3));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(midiInClose(in), MMSYSERR_NOERROR);
    std::vector<LPARAM> arrived;
    for (const auto& n : Recorder::instance().of(MM_MIM_DATA)) arrived.push_back(n.lParam);
    EXPECT_EQ(arrived, (std::vector<LPARAM>{0x7F40B0, 0x05C0}));
}

TEST_F(DeviceFileTest, rate_makes_a_long_message_done_only_after_its_wire_time) {
    devices("out 2 201 \"Synth\" capture=capture.bin rate=31250\n");
    HMIDIOUT out = open("Synth");
    Bytes patch = records(1);
    MIDIHDR header{reinterpret_cast<LPSTR>(patch.data()), static_cast<DWORD>(patch.size()), 0, 0, 0, nullptr, 0};
    ASSERT_EQ(midiOutPrepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
    // The clock is read before the call, so the measured span can only be longer than the
    // transmission. Only a lower bound is checked, which keeps a slow machine from failing the
    // test.
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(midiOutLongMsg(out, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_FALSE(std::atomic_ref<DWORD>(header.dwFlags).load() & MHDR_DONE);  // the call did not wait
    ASSERT_TRUE(Recorder::instance().waitFor(MM_MOM_DONE));
    auto done = Recorder::instance().of(MM_MOM_DONE)[0].when;
    // 265 bytes of 10 bits at 31250 bits a second.
    EXPECT_GE(done - start, std::chrono::microseconds(84800));
    EXPECT_EQ(readBytes(scratch.file("capture.bin")), patch);
    midiOutUnprepareHeader(out, &header, sizeof header);
    midiOutClose(out);
}

TEST_F(DeviceFileTest, a_short_message_during_a_transmission_goes_between_two_whole_records) {
    devices("out 2 201 \"Synth\" capture=capture.bin rate=31250\n");
    HMIDIOUT out = open("Synth");
    Bytes bank = records(3);
    MIDIHDR header{reinterpret_cast<LPSTR>(bank.data()), static_cast<DWORD>(bank.size()), 0, 0, 0, nullptr, 0};
    midiOutPrepareHeader(out, &header, sizeof header);
    ASSERT_EQ(midiOutLongMsg(out, &header, sizeof header), MMSYSERR_NOERROR);
    // One captured byte proves the transmission has begun. Three records take about 254 ms at this
    // rate, which leaves time for the note to arrive in the middle.
    ASSERT_TRUE(waitForSize(scratch.file("capture.bin"), 1));
    EXPECT_EQ(midiOutShortMsg(out, 0x7F3C90), MMSYSERR_NOERROR);
    ASSERT_TRUE(Recorder::instance().waitFor(MM_MOM_DONE));
    Bytes capture = readBytes(scratch.file("capture.bin"));
    ASSERT_EQ(capture.size(), bank.size() + 3);
    // Data bytes inside a system exclusive record have the top bit clear, so the first 0x90 is the
    // note's status. Records are 265 bytes long: offset 265 or 530 is a seam, while 300 would
    // leave a remainder of 35.
    size_t note = 0;
    while (note < capture.size() && capture[note] != 0x90) ++note;
    EXPECT_EQ(note % 265, 0u) << "the note landed inside a record at " << note;
    // Taking the three note bytes out must give the bank back unchanged, so nothing was lost or
    // reordered around the note.
    Bytes withoutNote = capture;
    withoutNote.erase(withoutNote.begin() + static_cast<long>(note), withoutNote.begin() + static_cast<long>(note) + 3);
    EXPECT_EQ(withoutNote, bank);
    midiOutUnprepareHeader(out, &header, sizeof header);
    midiOutClose(out);
}

TEST_F(DeviceFileTest, reset_ends_a_transmission_gives_the_header_back_and_silences_what_sounds) {
    devices("out 2 201 \"Synth\" capture=capture.bin rate=31250\n");
    HMIDIOUT out = open("Synth");
    midiOutShortMsg(out, 0x7F3C90);  // note on, left on
    midiOutShortMsg(out, 0x7F4091);  // note on, then off
    midiOutShortMsg(out, 0x004081);
    midiOutShortMsg(out, 0x7F40B0);  // sustain pedal down
    // 192 records are 50880 bytes, about 16 seconds at 3125 bytes a second, so the reset comes
    // long before the natural end.
    Bytes bank = records(192);
    MIDIHDR header{reinterpret_cast<LPSTR>(bank.data()), static_cast<DWORD>(bank.size()), 0, 0, 0, nullptr, 0};
    midiOutPrepareHeader(out, &header, sizeof header);
    ASSERT_EQ(midiOutLongMsg(out, &header, sizeof header), MMSYSERR_NOERROR);
    // 12 bytes are the four short messages; 600 more put the transmission into its third record.
    ASSERT_TRUE(waitForSize(scratch.file("capture.bin"), 12 + 600));
    // A close is refused while a header is still queued, and the handle stays usable, as the reset
    // that follows needs it.
    EXPECT_EQ(midiOutClose(out), MIDIERR_STILLPLAYING);
    EXPECT_EQ(midiOutReset(out), MMSYSERR_NOERROR);
    // The flags are checked straight after the reset returns, without waiting: the header is
    // already done, no longer queued and still prepared.
    EXPECT_EQ(std::atomic_ref<DWORD>(header.dwFlags).load(), DWORD{MHDR_DONE | MHDR_PREPARED});
    ASSERT_TRUE(Recorder::instance().waitFor(MM_MOM_DONE));
    EXPECT_EQ(Recorder::instance().of(MM_MOM_DONE)[0].lParam, reinterpret_cast<LPARAM>(&header));

    Bytes capture = readBytes(scratch.file("capture.bin"));
    Bytes before = {0x90, 0x3C, 0x7F, 0x91, 0x40, 0x7F, 0x81, 0x40, 0x00, 0xB0, 0x40, 0x7F};
    // Only what still sounds is silenced: the note 3C on the first channel and its sustain pedal.
    // Note 40 on the second channel was already switched off and gets no second note off.
    Bytes after = {0x80, 0x3C, 0x00, 0xB0, 0x40, 0x00};
    ASSERT_GT(capture.size(), before.size() + after.size());
    // How far the bank got is not fixed, so it is worked out from the file size less the 12 bytes
    // before and the 6 after. Those bytes must be an unbroken beginning of the bank.
    size_t sent = capture.size() - before.size() - after.size();
    EXPECT_LT(sent, bank.size());
    EXPECT_EQ(Bytes(capture.begin(), capture.begin() + 12), before);
    EXPECT_EQ(Bytes(capture.begin() + 12, capture.end() - 6), Bytes(bank.begin(), bank.begin() + static_cast<long>(sent)));
    EXPECT_EQ(Bytes(capture.end() - 6, capture.end()), after);
    EXPECT_EQ(midiOutUnprepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
}

// Devices are addressed by index here, since a port with nocaps cannot be found by name. Outputs
// and inputs are numbered separately, each from 0 in file order.
TEST_F(DeviceFileTest, every_fault_option_makes_its_call_fail_and_leaves_the_other_devices_alone) {
    devices(
        "out 1 1 \"nocaps\" nocaps\n"
        "out 1 2 \"noopen\" noopen\n"
        "out 1 3 \"noclose\" noclose=2\n"
        "out 1 4 \"nolong\" nolong capture=nolong.bin\n"
        "out 1 5 \"noprepare\" noprepare\n"
        "in 1 6 \"in-nocaps\" nocaps\n"
        "in 1 7 \"in-noopen\" noopen\n"
        "in 1 8 \"in-noclose\" noclose=1\n");
    MIDIOUTCAPS outCaps{};
    EXPECT_EQ(midiOutGetDevCaps(0, &outCaps, sizeof outCaps), MMSYSERR_ERROR);
    EXPECT_EQ(midiOutGetDevCaps(1, &outCaps, sizeof outCaps), MMSYSERR_NOERROR);
    // Identifier 2 at index 1 shows that the port whose capabilities fail still holds index 0 and
    // does not shift the others.
    EXPECT_EQ(outCaps.wPid, 2);
    MIDIINCAPS inCaps{};
    EXPECT_EQ(midiInGetDevCaps(0, &inCaps, sizeof inCaps), MMSYSERR_ERROR);
    EXPECT_EQ(midiInGetDevCaps(1, &inCaps, sizeof inCaps), MMSYSERR_NOERROR);

    HMIDIOUT out = nullptr;
    EXPECT_EQ(midiOutOpen(&out, 1, 0, 0, CALLBACK_NULL), MMSYSERR_ERROR);
    EXPECT_EQ(out, nullptr);

    ASSERT_EQ(midiOutOpen(&out, 2, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    // The handle survives a failed close, so the same one is closed until the third call succeeds.
    EXPECT_EQ(midiOutClose(out), MMSYSERR_ERROR);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_ERROR);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
    // Opening again does not renew the failures: the count belongs to the device, not to the
    // handle.
    ASSERT_EQ(midiOutOpen(&out, 2, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);  // the two failures are used up

    ASSERT_EQ(midiOutOpen(&out, 3, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    Bytes patch = records(1);
    MIDIHDR header{reinterpret_cast<LPSTR>(patch.data()), static_cast<DWORD>(patch.size()), 0, 0, 0, nullptr, 0};
    // With nolong, preparing still works and only the long send is refused. Short messages pass,
    // so the capture holds just the three note bytes.
    EXPECT_EQ(midiOutPrepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutLongMsg(out, &header, sizeof header), MMSYSERR_NOTSUPPORTED);
    EXPECT_EQ(midiOutShortMsg(out, 0x7F3C90), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
    EXPECT_EQ(readBytes(scratch.file("nolong.bin")), (Bytes{0x90, 0x3C, 0x7F}));

    ASSERT_EQ(midiOutOpen(&out, 4, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    // The header still carries the prepared flag from the previous port, where it was never
    // unprepared. Clearing it is what lets the long send below report the header as unprepared
    // after the failed prepare.
    header.dwFlags = 0;
    EXPECT_EQ(midiOutPrepareHeader(out, &header, sizeof header), MMSYSERR_NOMEM);
    EXPECT_EQ(midiOutLongMsg(out, &header, sizeof header), MIDIERR_UNPREPARED);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);

    HMIDIIN in = nullptr;
    // Index 1 is the input with noopen and index 2 the one with noclose=1, where a single close
    // fails and the next succeeds.
    EXPECT_EQ(midiInOpen(&in, 1, 0, 0, CALLBACK_NULL), MMSYSERR_ERROR);
    ASSERT_EQ(midiInOpen(&in, 2, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(midiInClose(in), MMSYSERR_ERROR);
    EXPECT_EQ(midiInClose(in), MMSYSERR_NOERROR);
}

}  // namespace
