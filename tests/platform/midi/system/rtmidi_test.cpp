// The system back-end on a real MIDI server: a JACK server with the dummy driver and a client of the test's
// own; without an ALSA sequencer or a JACK server, no devices and not a word on standard error. And its
// module: loaded at the first call without the device file where a server may answer, never with the
// device file, and named when it is missing.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sstream>

#include "../jack_support.h"
#include "../midi_test_support.h"

namespace {

using namespace miditest;
using namespace std::chrono_literals;

class JackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running()) << "jackd did not start";
        ASSERT_TRUE(synth.ok());
        unsetenv("ZANTRA_MIDI");
        setenv("ZANTRA_RUNTIME", scratch.file("runtime").c_str(), 1);
        midi::reloadDevices();
        Recorder::instance().install();
    }
    HMIDIOUT openOutput(const std::string& name) {
        HMIDIOUT out = nullptr;
        UINT id = outputNamed(name);
        EXPECT_NE(id, static_cast<UINT>(-1)) << name;
        EXPECT_EQ(midiOutOpen(&out, id, reinterpret_cast<uintptr_t>(fakeWindow()), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
        return out;
    }
    // Sends bytes as one long message and waits for the header to come back.
    std::chrono::steady_clock::duration sendLong(HMIDIOUT out, Bytes& bytes) {
        MIDIHDR header{reinterpret_cast<LPSTR>(bytes.data()), static_cast<DWORD>(bytes.size()), 0, 0, 0, nullptr, 0};
        EXPECT_EQ(midiOutPrepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
        Recorder::instance().clear();
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(midiOutLongMsg(out, &header, sizeof header), MMSYSERR_NOERROR);
        EXPECT_TRUE(Recorder::instance().waitFor(MM_MOM_DONE, 1, 60s));
        auto done = Recorder::instance().of(MM_MOM_DONE).at(0).when;
        EXPECT_EQ(midiOutUnprepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
        return done - start;
    }
    ScratchDirectory scratch;
    jacktest::Server server;
    jacktest::Client synth{"synth", {"b-in", "a-in"}, true};
};

TEST_F(JackTest, the_client_ports_are_devices_sorted_by_name_with_stable_identifiers) {
    ASSERT_EQ(midiOutGetNumDevs(), 2u);
    ASSERT_EQ(midiInGetNumDevs(), 1u);
    const char* names[] = {"synth:a-in", "synth:b-in"};
    std::string listed;
    for (UINT i = 0; i < 2; ++i) {
        MIDIOUTCAPS caps{};
        ASSERT_EQ(midiOutGetDevCaps(i, &caps, sizeof caps), MMSYSERR_NOERROR);
        EXPECT_STREQ(caps.szPname, names[i]);
        EXPECT_EQ(caps.wMid, 0);
        EXPECT_EQ(caps.wPid, midi::productIdentifier(names[i]));
        EXPECT_GE(caps.wPid, 1);
        EXPECT_LE(caps.wPid, 32767);
        listed += "out 0 " + std::to_string(caps.wPid) + " " + names[i] + "\n";
    }
    MIDIINCAPS caps{};
    ASSERT_EQ(midiInGetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_STREQ(caps.szPname, "synth:out");
    listed += "in 0 " + std::to_string(caps.wPid) + " synth:out\n";

    // Another process finds the same devices under the same numbers, and the back-ends say nothing.
    HelperRun run = runHelper({"list"}, {}, scratch);
    EXPECT_NE(run.out.find(listed), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

// The dynamic loader's log of the helper (LD_DEBUG=files): the module and its libraries come with the first
// MIDI call, by dlopen, not with the program.
TEST_F(JackTest, the_first_call_loads_the_system_module_and_its_libraries_which_list_the_jack_ports) {
    HelperRun run = runHelper({"list"}, {{"LD_DEBUG", "files"}}, scratch);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("count 2 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" synth:a-in\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" synth:out\n"), std::string::npos) << run.out;
    size_t module = run.err.find("lib/zantra/zantra-midi-system.so [0];  dynamically loaded by");
    ASSERT_NE(module, std::string::npos) << run.err;
    for (const char* library : {"file=librtmidi.so", "file=libasound.so", "file=libjack.so"}) {
        size_t loaded = run.err.find(library);
        EXPECT_NE(loaded, std::string::npos) << library;
        EXPECT_GT(loaded, module) << library << " was loaded before the module";
    }
}

TEST_F(JackTest, a_patch_and_a_whole_bank_arrive_byte_exact_at_the_pace_of_the_wire) {
    HMIDIOUT out = openOutput("synth:a-in");
    Bytes patch = records(1);
    sendLong(out, patch);
    // Port 1 of the client is a-in (b-in was registered first).
    std::vector<jacktest::Arrival> arrived = synth.collect(265, 5s, 1);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].bytes, patch);

    // A message handed over just after the one before has ended follows on its wire clock; after a
    // pause of the wire it takes its whole wire time from the call.
    std::this_thread::sleep_for(50ms);
    Bytes bank = records(192);
    auto took = sendLong(out, bank);
    // 50,880 bytes of 10 bits at 31,250 bits a second.
    EXPECT_GE(took, std::chrono::microseconds(16281600));
    EXPECT_EQ(midiOutShortMsg(out, 0x7F3C91), MMSYSERR_NOERROR);
    arrived = synth.collect(bank.size() + 3, 10s, 1);
    std::string sizes;
    for (const auto& a : arrived) sizes += std::to_string(a.bytes.size()) + " ";
    ASSERT_EQ(arrived.size(), 193u) << "sizes in order: " << sizes << "; late cycles: " << synth.xruns();
    Bytes joined;
    for (size_t i = 0; i < 192; ++i) {
        EXPECT_EQ(arrived[i].bytes.size(), 265u) << "message " << i;
        joined.insert(joined.end(), arrived[i].bytes.begin(), arrived[i].bytes.end());
    }
    EXPECT_EQ(joined, bank);
    EXPECT_EQ(arrived[192].bytes, (Bytes{0x91, 0x3C, 0x7F}));
    EXPECT_TRUE(synth.take(0).empty());  // nothing strayed to the other port
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
}

TEST_F(JackTest, a_note_from_the_client_arrives_as_mim_data_and_system_exclusive_is_dropped) {
    HMIDIIN in = nullptr;
    ASSERT_EQ(midiInOpen(&in, 0, reinterpret_cast<uintptr_t>(fakeWindow()), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    ASSERT_EQ(midiInStart(in), MMSYSERR_NOERROR);
    synth.send({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
    synth.send({0x90, 0x3C, 0x64});
    ASSERT_TRUE(Recorder::instance().waitFor(MM_MIM_DATA, 1, 10s));
    std::this_thread::sleep_for(50ms);  // time for anything else to arrive
    auto data = Recorder::instance().of(MM_MIM_DATA);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].wParam, reinterpret_cast<WPARAM>(in));
    EXPECT_EQ(data[0].lParam, 0x643C90);
    EXPECT_EQ(midiInClose(in), MMSYSERR_NOERROR);
}

TEST_F(JackTest, a_second_process_cannot_open_a_port_the_first_holds) {
    HMIDIOUT out = openOutput("synth:b-in");
    HelperRun other = runHelper({"open-out", "synth:b-in"}, {}, scratch);
    EXPECT_NE(other.out.find("open 4\n"), std::string::npos) << other.out;  // MMSYSERR_ALLOCATED
    other = runHelper({"open-out", "synth:a-in"}, {}, scratch);
    EXPECT_NE(other.out.find("open 0\n"), std::string::npos) << other.out;
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
    other = runHelper({"open-out", "synth:b-in"}, {}, scratch);
    EXPECT_NE(other.out.find("open 0\nclose 0\n"), std::string::npos) << other.out;
}

// A JACK client of the test's that notes the name of every client registered after it. The server
// tells its clients of events in their order, so once a marker client of its own has been seen, every
// client registered before the marker has been noted.
class ClientWatch {
public:
    ClientWatch() {
        jack_status_t status{};
        client_ = jack_client_open("watch", JackNoStartServer, &status);
        if (!client_) return;
        jack_set_client_registration_callback(client_, &ClientWatch::registered, this);
        jack_activate(client_);
    }
    ~ClientWatch() {
        if (!client_) return;
        jack_deactivate(client_);
        jack_client_close(client_);
    }
    bool ok() const { return client_ != nullptr; }
    // The clients registered since the watch began, in their order, up to the marker.
    std::vector<std::string> registeredSoFar() {
        jack_status_t status{};
        jack_client_t* marker = jack_client_open("watch-marker", JackNoStartServer, &status);
        if (!marker) return {"(no marker)"};
        std::unique_lock guard(mutex_);
        changed_.wait_for(guard, 10s, [&] { return !names_.empty() && names_.back() == "watch-marker"; });
        std::vector<std::string> names = names_;
        guard.unlock();
        jack_client_close(marker);
        if (!names.empty() && names.back() == "watch-marker") names.pop_back();
        return names;
    }

private:
    static void registered(const char* name, int registering, void* self) {
        auto* watch = static_cast<ClientWatch*>(self);
        if (!registering) return;
        std::lock_guard guard(watch->mutex_);
        watch->names_.emplace_back(name);
        watch->changed_.notify_all();
    }
    jack_client_t* client_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> names_;
};

// Listing the ports, opening an output and an input, and sending through the output take one JACK
// client of the program's own.
TEST_F(JackTest, listing_the_ports_then_opening_an_output_and_an_input_make_one_client) {
    ClientWatch watch;
    ASSERT_TRUE(watch.ok());
    midi::reloadDevices();
    HMIDIOUT out = openOutput("synth:a-in");
    Bytes patch = records(1);
    sendLong(out, patch);
    std::vector<jacktest::Arrival> arrived = synth.collect(265, 5s, 1);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].bytes, patch);
    HMIDIIN in = nullptr;
    ASSERT_EQ(midiInOpen(&in, 0, reinterpret_cast<uintptr_t>(fakeWindow()), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    std::vector<std::string> clients = watch.registeredSoFar();
    ASSERT_EQ(clients.size(), 1u) << ::testing::PrintToString(clients);
    EXPECT_EQ(clients[0].rfind("zantra-", 0), 0u) << clients[0];
    EXPECT_EQ(midiInClose(in), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
}

TEST(SystemBackEnd, without_an_alsa_sequencer_or_a_jack_server_there_are_no_devices_and_no_messages) {
    struct stat info {};
    if (stat("/dev/snd/seq", &info) == 0) GTEST_SKIP() << "this machine has an ALSA sequencer";
    ScratchDirectory scratch;
    unsetenv("ZANTRA_MIDI");
    HelperRun run = runHelper({"list"}, {{"JACK_DEFAULT_SERVER", "zantra-no-server-" + std::to_string(getpid())}}, scratch);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.substr(0, 8), "count 0 ") << run.out;
    EXPECT_EQ(run.err, "");
}

TEST(SystemModule, a_program_with_the_device_file_loads_neither_the_module_nor_its_libraries) {
    ScratchDirectory scratch;
    writeFile(scratch.file("devices.txt"), "out 2 201 \"Synth\" capture=" + scratch.file("synth.bin") + "\n");
    HelperRun run = runHelper({"open-out", "Synth"}, {{"ZANTRA_MIDI", scratch.file("devices.txt")},
                                                      {"ZANTRA_RUNTIME", scratch.file("runtime")},
                                                      {"LD_DEBUG", "files"}},
                              scratch);
    EXPECT_EQ(run.out, "open 0\nclose 0\n");
    ASSERT_NE(run.err.find("calling init"), std::string::npos) << "no loader log:\n" << run.err;
    for (const char* name : {"zantra-midi-system", "librtmidi", "libasound", "libjack", "libdb-"})
        EXPECT_EQ(run.err.find(name), std::string::npos) << name << " loaded:\n" << run.err;
}

// A socket that no server listens on, where a server's would be; removed with the object.
class ServerSocket {
public:
    explicit ServerSocket(std::string path) : path_(std::move(path)) {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path_.copy(address.sun_path, sizeof address.sun_path - 1);
        bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~ServerSocket() {
        if (bound_) unlink(path_.c_str());
        if (fd_ >= 0) close(fd_);
    }
    bool bound() const { return bound_; }

private:
    std::string path_;
    int fd_ = -1;
    bool bound_ = false;
};

// Where no ALSA sequencer and no JACK server can answer, the module and its libraries stay unloaded; a
// trace of a server that may answer (JACK 2's socket for this user or for all users, PipeWire's socket,
// a PipeWire remote named) has it loaded and asked. No server listens, so there are no devices either way.
TEST(SystemModule, is_loaded_only_where_an_alsa_sequencer_or_a_jack_server_may_answer) {
    struct stat info {};
    if (stat("/dev/snd/seq", &info) == 0 || stat("/dev/aloadSEQ", &info) == 0)
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    if (stat(("/dev/shm/jack-" + std::to_string(getuid())).c_str(), &info) == 0 || stat("/run/pipewire/pipewire-0", &info) == 0)
        GTEST_SKIP() << "this machine has a JACK 1 or a PipeWire server";
    const std::string server = "zantra-no-server-" + std::to_string(getpid());
    const std::string uid = std::to_string(getuid());
    struct Case {
        const char* trace;
        std::string socketPath;  // made for the run, when not empty
        bool pipewireRemote;
        bool loaded;
    };
    ScratchDirectory scratch;
    std::filesystem::create_directory(scratch.file("xdg"));
    const Case cases[] = {
        {"none", "", false, false},
        {"JACK 2 server of this user", "/dev/shm/jack_" + server + "_" + uid + "_0", false, true},
        {"JACK 2 server of all users", "/dev/shm/jack_" + server + "_0", false, true},
        {"PipeWire in the runtime directory", scratch.file("xdg/pipewire-0"), false, true},
        {"PipeWire remote named", "", true, true},
    };
    unsetenv("ZANTRA_MIDI");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        std::optional<ServerSocket> socket;
        if (!c.socketPath.empty()) {
            socket.emplace(c.socketPath);
            ASSERT_TRUE(socket->bound()) << c.socketPath;
        }
        HelperRun run = runHelper({"list"},
                                  {{"JACK_DEFAULT_SERVER", server},
                                   {"XDG_RUNTIME_DIR", scratch.file("xdg")},
                                   {"PIPEWIRE_RUNTIME_DIR", ""},
                                   {"USERPROFILE", ""},
                                   {"PIPEWIRE_REMOTE", c.pipewireRemote ? "zantra-no-remote" : ""},
                                   {"ZANTRA_RUNTIME", scratch.file("runtime")},
                                   {"LD_DEBUG", "files"}},
                                  scratch);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out.substr(0, 8), "count 0 ") << run.out;
        ASSERT_NE(run.err.find("calling init"), std::string::npos) << "no loader log:\n" << run.err;
        for (const char* name : {"zantra-midi-system", "librtmidi", "libasound", "libjack"})
            EXPECT_EQ(run.err.find(name) != std::string::npos, c.loaded) << name << ":\n" << run.err;
    }
}

// A copy of the helper in a bin/ with no lib/ beside it finds no module: one line names the file and the
// reason, and the system has no devices, however often it is asked. (A socket where a JACK server's would
// be makes it look for the module.)
TEST(SystemModule, a_missing_module_gives_no_devices_and_one_line_naming_it) {
    ScratchDirectory scratch;
    unsetenv("ZANTRA_MIDI");
    setenv("ZANTRA_RUNTIME", scratch.file("runtime").c_str(), 1);
    std::filesystem::create_directory(scratch.file("bin"));
    std::string copy = scratch.file("bin/midi_helper");
    std::filesystem::copy_file(MIDI_HELPER, copy);
    const std::string server = "zantra-no-server-" + std::to_string(getpid());
    ServerSocket socket("/dev/shm/jack_" + server + "_0");
    ASSERT_TRUE(socket.bound());
    HelperRun run = runHelper({"list"}, {{"JACK_DEFAULT_SERVER", server}}, scratch, copy);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.substr(0, 8), "count 0 ") << run.out;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(scratch.file("bin/../lib/zantra/zantra-midi-system.so")), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
    EXPECT_EQ(runHelper({"open-out", "Synth"}, {}, scratch, copy).out, "open 2\n");  // MMSYSERR_BADDEVICEID
}

}  // namespace
