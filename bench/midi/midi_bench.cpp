// Benchmarks of the MIDI service: a 265-byte long message from midiOutLongMsg to its last byte, on a virtual
// device's capture and at a JACK client; how closely the sequencer keeps a file's times (30 seconds; 60
// seconds of dense notes, also beside a busy loop on every core); the input's check of each message.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "jack_support.h"
#include "input_parser.h"
#include "mci_handing.h"
#include "midi_backend.h"
#include "platform.h"
#include "smf_writer.h"
#include "../scratch.h"

const ResourceTable programResources = {};

namespace {

using Clock = std::chrono::steady_clock;

struct Scratch {
    std::string path;
    Scratch() {
        path = bench::scratchFolder("zantra-midi-bench");
        setenv("ZANTRA_RUNTIME", (path + "/runtime").c_str(), 1);
    }
    ~Scratch() { std::filesystem::remove_all(path); }
};

BOOL ignore(HWND, UINT, WPARAM, LPARAM) { return TRUE; }

std::vector<char> patch() {
    std::vector<char> bytes(265);
    bytes[0] = static_cast<char>(0xF0);
    for (size_t i = 1; i < 264; ++i) bytes[i] = static_cast<char>(i & 0x7F);
    bytes[264] = static_cast<char>(0xF7);
    return bytes;
}

void waitDone(MIDIHDR& header) {
    while (!(std::atomic_ref<DWORD>(header.dwFlags).load() & MHDR_DONE))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// Output 0 becomes a virtual device "Synth" whose capture is a FIFO in scratch; answers the FIFO's read
// end, opened without blocking on a writer and then set back to blocking reads.
int captureThroughFifo(const Scratch& scratch) {
    std::string fifo = scratch.path + "/capture";
    mkfifo(fifo.c_str(), 0600);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    fcntl(reader, F_SETFL, 0);
    std::ofstream(scratch.path + "/devices.txt") << "out 2 201 \"Synth\" capture=" << fifo << "\n";
    setenv("ZANTRA_MIDI", (scratch.path + "/devices.txt").c_str(), 1);
    midi::reloadDevices();
    midi::setNotifier(ignore);
    return reader;
}

// A device file whose capture is a FIFO read here: the read returns as the layer writes.
void BM_LongMessageToVirtualDeviceCapture(benchmark::State& state) {
    Scratch scratch;
    int reader = captureThroughFifo(scratch);
    HMIDIOUT out = nullptr;
    if (midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        state.SkipWithError("cannot open the virtual device");
        return;
    }
    std::vector<char> bytes = patch();
    MIDIHDR header{bytes.data(), 265, 0, 0, 0, nullptr, 0};
    midiOutPrepareHeader(out, &header, sizeof header);
    char buffer[512];
    for (auto _ : state) {
        auto start = Clock::now();
        midiOutLongMsg(out, &header, sizeof header);
        size_t got = 0;
        while (got < 265) {
            ssize_t n = read(reader, buffer, sizeof buffer);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        waitDone(header);
    }
    midiOutUnprepareHeader(out, &header, sizeof header);
    midiOutClose(out);
    close(reader);
    unsetenv("ZANTRA_MIDI");
}
BENCHMARK(BM_LongMessageToVirtualDeviceCapture)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A JACK server with the dummy driver at 48 kHz and a period of state.range(0) frames; the time runs until
// the client's process cycle that receives the last byte.
void BM_LongMessageToJackClient(benchmark::State& state) {
    Scratch scratch;
    unsetenv("ZANTRA_MIDI");
    jacktest::Server server(static_cast<int>(state.range(0)));
    jacktest::Client synth("synth", {"in"}, false);
    if (!server.running() || !synth.ok()) {
        state.SkipWithError("no JACK server");
        return;
    }
    midi::reloadDevices();
    midi::setNotifier(ignore);
    HMIDIOUT out = nullptr;
    if (midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        state.SkipWithError("cannot open synth:in");
        return;
    }
    std::vector<char> bytes = patch();
    MIDIHDR header{bytes.data(), 265, 0, 0, 0, nullptr, 0};
    midiOutPrepareHeader(out, &header, sizeof header);
    for (auto _ : state) {
        auto start = Clock::now();
        midiOutLongMsg(out, &header, sizeof header);
        std::vector<jacktest::Arrival> arrived = synth.collect(265, std::chrono::seconds(5));
        if (arrived.empty()) {
            state.SkipWithError("nothing arrived");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(arrived.back().when - start).count());
        waitDone(header);  // the wire time of the patch, 85 ms, before the next one may go
    }
    midiOutUnprepareHeader(out, &header, sizeof header);
    midiOutClose(out);
}
BENCHMARK(BM_LongMessageToJackClient)->Arg(16)->Arg(256)->Iterations(40)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A file of 31 seconds, 2700 notes on two tracks (one each 10.4 or 12.5 ms, the tempo changing every 400) played by the sequencer on a virtual device whose capture is a FIFO; each message's arrival
// against its time in the file. Reported: the spread (largest minus smallest offset) and the 99th
// percentile of the distance from the median offset.
void BM_SequencerTiming(benchmark::State& state) {
    Scratch scratch;
    int reader = captureThroughFifo(scratch);

    // 960 ticks a quarter; the tempo alternates between 120 and 100 quarters a minute.
    smfwriter::Track tempo, notes, more;
    std::vector<double> times;  // seconds of each message in the file
    double now = 0;
    uint32_t quarter = 500000;
    const uint32_t step = 20;  // ticks between events
    for (int i = 0; i < 2700; ++i) {
        if (i % 400 == 0) {
            quarter = quarter == 500000 ? 600000 : 500000;
            tempo.tempo(i == 0 ? 0 : 400 * step, quarter);
        }
        smfwriter::Track& track = i % 2 ? more : notes;
        uint8_t channel = static_cast<uint8_t>(i % 2);
        track.event(i < 2 ? static_cast<uint32_t>(i) * step : 2 * step, {static_cast<uint8_t>(0x90 | channel), 60, 100});
        times.push_back(now);
        now += step * quarter / 960.0 / 1e6;
    }
    tempo.end();
    notes.end();
    more.end();
    std::vector<uint8_t> file = smfwriter::file(1, 960, {tempo, notes, more});
    std::string path = scratch.path + "/song.mid";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));

    for (auto _ : state) {
        MCI_OPEN_PARMS open{};
        open.lpstrElementName = path.c_str();
        if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<uintptr_t>(&open)) != 0) {
            state.SkipWithError("the sequencer refused the file");
            break;
        }
        MCI_PLAY_PARMS play{};
        mciSendCommand(open.wDeviceID, MCI_PLAY, 0, reinterpret_cast<uintptr_t>(&play));
        std::vector<Clock::time_point> arrivals;
        size_t bytes = 0;
        char buffer[64];
        while (arrivals.size() < times.size()) {
            ssize_t n = read(reader, buffer, sizeof buffer);
            if (n <= 0) break;
            auto when = Clock::now();
            bytes += static_cast<size_t>(n);
            while (arrivals.size() < bytes / 3 && arrivals.size() < times.size()) arrivals.push_back(when);
        }
        mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0);
        std::vector<double> offsets;
        for (size_t i = 0; i < arrivals.size(); ++i)
            offsets.push_back(std::chrono::duration<double>(arrivals[i] - arrivals[0]).count() - times[i]);
        std::vector<double> sorted = offsets;
        std::sort(sorted.begin(), sorted.end());
        double median = sorted[sorted.size() / 2];
        std::vector<double> distance;
        for (double o : offsets) distance.push_back(std::abs(o - median));
        std::sort(distance.begin(), distance.end());
        state.counters["events"] = static_cast<double>(arrivals.size());
        state.counters["spread_ms"] = (sorted.back() - sorted.front()) * 1e3;
        state.counters["p99_ms"] = distance[distance.size() * 99 / 100] * 1e3;
        state.counters["file_s"] = times.back();
    }
    close(reader);
    unsetenv("ZANTRA_MIDI");
}
BENCHMARK(BM_SequencerTiming)->Iterations(1)->Unit(benchmark::kSecond);

// The machine's own share: a thread that only sleeps until each of 2700 times 11.5 ms apart (as long as
// the file above) and notes how late it wakes, with the same two figures.
void BM_BareSleepTiming(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> late;
        Clock::time_point start = Clock::now();
        for (int i = 0; i < 2700; ++i) {
            Clock::time_point due = start + std::chrono::microseconds(11500 * i);
            std::this_thread::sleep_until(due);
            late.push_back(std::chrono::duration<double>(Clock::now() - due).count());
        }
        std::vector<double> sorted = late;
        std::sort(sorted.begin(), sorted.end());
        double median = sorted[sorted.size() / 2];
        std::vector<double> distance;
        for (double l : late) distance.push_back(std::abs(l - median));
        std::sort(distance.begin(), distance.end());
        state.counters["spread_ms"] = (sorted.back() - sorted.front()) * 1e3;
        state.counters["p99_ms"] = distance[distance.size() * 99 / 100] * 1e3;
    }
}
BENCHMARK(BM_BareSleepTiming)->Iterations(1)->Unit(benchmark::kSecond);

// A 60-second file of dense notes, without (0) and with (1) a busy loop on every core.
// 960 ticks a quarter, the tempo alternating between 120 and 100 quarters a minute every 500 notes; a note
// every 20 ticks (10.4 or 12.5 ms) on one of two tracks, each followed by its note off 10 ticks later.
struct Song {
    std::vector<uint8_t> file;
    std::vector<double> times;  // seconds of each message in the file
};

Song denseSong(double seconds) {
    smfwriter::Track tempo, tracks[2];
    Song song;
    double now = 0;
    uint32_t quarter = 500000;
    const uint32_t step = 20;
    uint32_t lastTick[2] = {0, 0};
    uint32_t tick = 0;
    for (int i = 0; now < seconds; ++i, tick += step) {
        if (i % 500 == 0) {
            quarter = quarter == 500000 ? 600000 : 500000;
            tempo.tempo(i == 0 ? 0 : 500 * step, quarter);
        }
        int t = i % 2;
        uint8_t channel = static_cast<uint8_t>(t);
        uint8_t note = static_cast<uint8_t>(48 + i % 24);
        tracks[t].event(tick - lastTick[t], {static_cast<uint8_t>(0x90 | channel), note, 100});
        tracks[t].event(step / 2, {static_cast<uint8_t>(0x80 | channel), note, 0});
        lastTick[t] = tick + step / 2;
        double tickSeconds = quarter / 960.0 / 1e6;
        song.times.push_back(now);
        song.times.push_back(now + step / 2 * tickSeconds);
        now += step * tickSeconds;
    }
    tempo.end();
    tracks[0].end();
    tracks[1].end();
    song.file = smfwriter::file(1, 960, {tempo, tracks[0], tracks[1]});
    // The two tracks interleave: note on, note off, next note on.
    std::sort(song.times.begin(), song.times.end());
    return song;
}

// A busy loop on every core, at normal priority, for as long as it lives.
struct CpuLoad {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    explicit CpuLoad(bool on) {
        if (!on) return;
        unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i)
            threads.emplace_back([this] {
                volatile uint64_t spin = 0;
                while (!stop.load(std::memory_order_relaxed)) spin = spin + 1;
            });
    }
    ~CpuLoad() {
        stop = true;
        for (auto& t : threads) t.join();
    }
};

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()))];
}

// state.range(0): 1 with the busy loops. The arrivals are taken by a thread that asks for a real-time
// priority above the player's, so that the measurement is not what the load delays.
void BM_SequencerTimingSixtySeconds(benchmark::State& state) {
    Scratch scratch;
    int reader = captureThroughFifo(scratch);

    Song song = denseSong(60.0);
    std::string path = scratch.path + "/song.mid";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(song.file.data()), static_cast<long>(song.file.size()));

    for (auto _ : state) {
        CpuLoad load(state.range(0) != 0);
        std::vector<Clock::time_point> arrivals;
        arrivals.reserve(song.times.size());
        bool readerRealTime = false;
        MCI_OPEN_PARMS open{};
        open.lpstrElementName = path.c_str();
        if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<uintptr_t>(&open)) != 0) {
            state.SkipWithError("the sequencer refused the file");
            break;
        }
        // The FIFO has its writer once the sequencer holds the device: reads block from here on.
        std::atomic<bool> reading{false};
        std::thread collector([&] {
            sched_param parameters{};
            parameters.sched_priority = 41;
            readerRealTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters) == 0;
            reading = true;
            size_t bytes = 0;
            char buffer[64];
            while (arrivals.size() < song.times.size()) {
                ssize_t n = read(reader, buffer, sizeof buffer);
                if (n <= 0) break;
                auto when = Clock::now();
                bytes += static_cast<size_t>(n);
                while (arrivals.size() < bytes / 3 && arrivals.size() < song.times.size()) arrivals.push_back(when);
            }
        });
        // The reader waits in its read before the play, so that the first arrival is timed when it comes,
        // not when the reader's thread first runs.
        while (!reading) std::this_thread::sleep_for(std::chrono::microseconds(100));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        MCI_PLAY_PARMS play{};
        Clock::time_point played = Clock::now();
        mciSendCommand(open.wDeviceID, MCI_PLAY, 0, reinterpret_cast<uintptr_t>(&play));
        collector.join();
        mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0);

        if (arrivals.empty()) {
            state.SkipWithError("nothing arrived");
            break;
        }
        // Each message against its place in the file, counted from the play command: how late it left.
        std::vector<double> late;
        for (size_t i = 0; i < arrivals.size(); ++i)
            late.push_back(std::chrono::duration<double>(arrivals[i] - played).count() - song.times[i]);
        double median = percentile(late, 0.5);
        // The spread: each lateness against the usual one, the first message's included.
        std::vector<double> distance;
        for (double l : late) distance.push_back(std::abs(l - median));
        state.counters["first_ms"] = late[0] * 1e3;
        state.counters["events"] = static_cast<double>(arrivals.size());
        state.counters["file_s"] = song.times.back();
        state.counters["median_ms"] = median * 1e3;
        state.counters["p99_ms"] = percentile(distance, 0.99) * 1e3;
        state.counters["worst_ms"] = *std::max_element(distance.begin(), distance.end()) * 1e3;
        state.counters["over_1ms"] = static_cast<double>(std::count_if(distance.begin(), distance.end(), [](double d) { return d > 1e-3; }));
        state.counters["reader_rt"] = readerRealTime ? 1 : 0;
    }
    close(reader);
    unsetenv("ZANTRA_MIDI");
}
BENCHMARK(BM_SequencerTimingSixtySeconds)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);


// The machine's floor for the same figures: a thread with the player's real-time priority (where granted)
// that only sleeps to absolute deadlines 5.75 ms apart for 60 seconds and notes how late it wakes.
void BM_RealTimeSleepTiming(benchmark::State& state) {
    for (auto _ : state) {
        CpuLoad load(state.range(0) != 0);
        std::vector<double> late;
        bool realTime = false;
        std::thread sleeper([&] {
            sched_param parameters{};
            parameters.sched_priority = 40;
            realTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters) == 0;
            Clock::time_point start = Clock::now();
            for (int i = 0; i < 10434; ++i) {
                Clock::time_point due = start + std::chrono::microseconds(5750 * i);
                std::this_thread::sleep_until(due);
                late.push_back(std::chrono::duration<double>(Clock::now() - due).count());
            }
        });
        sleeper.join();
        double median = percentile(late, 0.5);
        std::vector<double> distance;
        for (double l : late) distance.push_back(std::abs(l - median));
        state.counters["median_ms"] = median * 1e3;
        state.counters["p99_ms"] = percentile(distance, 0.99) * 1e3;
        state.counters["worst_ms"] = *std::max_element(distance.begin(), distance.end()) * 1e3;
        state.counters["over_1ms"] = static_cast<double>(std::count_if(distance.begin(), distance.end(), [](double d) { return d > 1e-3; }));
        state.counters["real_time"] = realTime ? 1 : 0;
    }
}
BENCHMARK(BM_RealTimeSleepTiming)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// A virtual device that takes everything, with nothing on the way (no capture, no reader).
void playToVirtualDevice(const Scratch& scratch) {
    std::ofstream(scratch.path + "/devices.txt") << "out 2 201 \"Synth\"\n";
    setenv("ZANTRA_MIDI", (scratch.path + "/devices.txt").c_str(), 1);
    midi::reloadDevices();
    midi::setNotifier(ignore);
}

MCIDEVICEID openSong(const std::string& path) {
    MCI_OPEN_PARMS open{};
    open.lpstrElementName = path.c_str();
    if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<uintptr_t>(&open)) != 0) return 0;
    return open.wDeviceID;
}

// How late each message of the last play left the player: its handing time against its time in the
// file, counted from the play's call.
std::vector<double> playerLateness(const mci::HandingLog& log, const std::vector<double>& times) {
    std::vector<double> late;
    size_t count = std::min(log.count.load(), times.size());
    for (size_t i = 0; i < count; ++i)
        late.push_back(std::chrono::duration<double>(log.handed[i] - log.asked).count() - times[i]);
    return late;
}

// The player and the machine's floor in one run: the sequencer plays the 60-second file of dense notes
// while beside it a bare thread of the same real-time priority class sleeps to absolute deadlines 5.75 ms
// apart (clock_nanosleep with TIMER_ABSTIME on CLOCK_MONOTONIC, the player's timer slack) and notes how
// late it wakes. The player's lateness is taken where it hands each message to the output
// (mci_handing.h), not through a reader, so that both figures are a thread's own wake-ups. Reported for
// each: the median, the 99th percentile and the worst lateness; the player's over the sleeper's; and
// the player's first message after the play's call.
void BM_PlayerBesideSleeper(benchmark::State& state) {
    Scratch scratch;
    playToVirtualDevice(scratch);
    Song song = denseSong(60.0);
    std::string path = scratch.path + "/song.mid";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(song.file.data()), static_cast<long>(song.file.size()));
    for (auto _ : state) {
        mci::HandingLog log;
        log.handed.resize(song.times.size());
        mci::watchHanding(&log);
        MCIDEVICEID device = openSong(path);
        if (!device) {
            state.SkipWithError("the sequencer refused the file");
            break;
        }
        constexpr int sleeps = 10434;  // 60 seconds
        std::vector<double> sleeperLate;
        sleeperLate.reserve(sleeps);
        bool sleeperRealTime = false;
        std::atomic<bool> waiting{false};
        std::atomic<int64_t> startNanoseconds{0};
        std::thread sleeper([&] {
            sched_param parameters{};
            parameters.sched_priority = 40;
            sleeperRealTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters) == 0;
            prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
            waiting = true;
            while (startNanoseconds.load() == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
            int64_t start = startNanoseconds.load();
            for (int i = 0; i < sleeps; ++i) {
                int64_t due = start + int64_t{5750000} * i;
                timespec deadline{static_cast<time_t>(due / 1000000000), static_cast<long>(due % 1000000000)};
                while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
                }
                timespec woke{};
                clock_gettime(CLOCK_MONOTONIC, &woke);
                sleeperLate.push_back(static_cast<double>(int64_t{woke.tv_sec} * 1000000000 + woke.tv_nsec - due) / 1e9);
            }
        });
        while (!waiting) std::this_thread::sleep_for(std::chrono::microseconds(100));
        // steady_clock is CLOCK_MONOTONIC: the sleeper's deadlines count from the play's call too.
        Clock::time_point played = Clock::now();
        startNanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(played.time_since_epoch()).count();
        MCI_PLAY_PARMS play{};
        mciSendCommand(device, MCI_PLAY, MCI_WAIT, reinterpret_cast<uintptr_t>(&play));
        sleeper.join();
        mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0);
        mci::watchHanding(nullptr);

        std::vector<double> late = playerLateness(log, song.times);
        if (late.empty()) {
            state.SkipWithError("nothing was handed");
            break;
        }
        double playerP99 = percentile(late, 0.99), sleeperP99 = percentile(sleeperLate, 0.99);
        double playerWorst = *std::max_element(late.begin(), late.end());
        double sleeperWorst = *std::max_element(sleeperLate.begin(), sleeperLate.end());
        state.counters["events"] = static_cast<double>(late.size());
        state.counters["first_ms"] = late[0] * 1e3;
        state.counters["median_ms"] = percentile(late, 0.5) * 1e3;
        state.counters["p99_ms"] = playerP99 * 1e3;
        state.counters["worst_ms"] = playerWorst * 1e3;
        state.counters["sleeper_median_ms"] = percentile(sleeperLate, 0.5) * 1e3;
        state.counters["sleeper_p99_ms"] = sleeperP99 * 1e3;
        state.counters["sleeper_worst_ms"] = sleeperWorst * 1e3;
        state.counters["p99_ratio"] = playerP99 / sleeperP99;
        state.counters["worst_ratio"] = playerWorst / sleeperWorst;
        state.counters["sleeper_rt"] = sleeperRealTime ? 1 : 0;
    }
    unsetenv("ZANTRA_MIDI");
}
BENCHMARK(BM_PlayerBesideSleeper)->Iterations(1)->Unit(benchmark::kSecond);

// The first message after Play, where the player hands it to the output: 200 plays of a one-note file,
// each after a pause of a few milliseconds, so that the player is asleep when the play comes.
void BM_FirstMessageAfterPlay(benchmark::State& state) {
    Scratch scratch;
    playToVirtualDevice(scratch);
    smfwriter::Track notes;
    notes.event(0, {0x90, 60, 100});
    notes.event(0, {0x80, 60, 0});
    notes.end();
    std::vector<uint8_t> file = smfwriter::file(0, 960, {notes});
    std::string path = scratch.path + "/note.mid";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
    for (auto _ : state) {
        MCIDEVICEID device = openSong(path);
        if (!device) {
            state.SkipWithError("the sequencer refused the file");
            break;
        }
        std::vector<double> first;
        for (int i = 0; i < 200; ++i) {
            mci::HandingLog log;
            log.handed.resize(2);
            mci::watchHanding(&log);
            std::this_thread::sleep_for(std::chrono::milliseconds(3 + i % 5));
            MCI_PLAY_PARMS play{};
            mciSendCommand(device, MCI_PLAY, MCI_WAIT, reinterpret_cast<uintptr_t>(&play));
            mci::watchHanding(nullptr);
            if (log.count.load() > 0) first.push_back(std::chrono::duration<double>(log.handed[0] - log.asked).count());
        }
        mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0);
        if (first.empty()) {
            state.SkipWithError("nothing was handed");
            break;
        }
        state.counters["plays"] = static_cast<double>(first.size());
        state.counters["min_ms"] = percentile(first, 0.0) * 1e3;
        state.counters["median_ms"] = percentile(first, 0.5) * 1e3;
        state.counters["p99_ms"] = percentile(first, 0.99) * 1e3;
        state.counters["max_ms"] = *std::max_element(first.begin(), first.end()) * 1e3;
    }
    unsetenv("ZANTRA_MIDI");
}
BENCHMARK(BM_FirstMessageAfterPlay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The input's check of every message before the thru sees it (input_parser.h): a note on as one piece, and
// a stream of a note with a clock inside it, running status and an unterminated system-exclusive message.
void BM_InputCheckNote(benchmark::State& state) {
    const uint8_t note[] = {0x90, 0x3C, 0x64};
    midi::InputParser parser;
    uint32_t last = 0;
    for (auto _ : state) {
        parser.feed(note, sizeof note, [&](uint32_t packed) { last = packed; });
        benchmark::DoNotOptimize(last);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InputCheckNote)->Unit(benchmark::kNanosecond);

void BM_InputCheckMixedStream(benchmark::State& state) {
    const uint8_t stream[] = {0x90, 0x3C, 0xF8, 0x64, 0x3E, 0x50, 0xF0, 0x01, 0x02, 0x80, 0x3C, 0x00};
    midi::InputParser parser;
    uint32_t messages = 0;
    for (auto _ : state) {
        parser.feed(stream, sizeof stream, [&](uint32_t) { ++messages; });
        benchmark::DoNotOptimize(messages);
    }
    state.SetItemsProcessed(static_cast<int64_t>(messages));  // four a piece: clock, two notes, note off
}
BENCHMARK(BM_InputCheckMixedStream)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
