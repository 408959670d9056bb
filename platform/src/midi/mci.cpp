// The MCI sequencer: plays Standard MIDI Files on the output device the process lends it.
//   MCI_OPEN (MCI_OPEN_ELEMENT, optional MCI_OPEN_TYPE "sequencer") reads the whole file and opens the
//   output device the process closed last, else the first; MCI_PLAY plays from the start in the
//   sequence's player thread, made at the open and waiting between plays;
//   MCI_STOP and MCI_CLOSE (one device or MCI_ALL_DEVICE_ID) end it. A play with MCI_NOTIFY posts
//   MM_MCINOTIFY (wParam the code, lParam the device) when it ends: successful at the end of the file,
//   aborted when stopped or closed, superseded by a new play. Sounding notes are silenced at every end.
//   The player sleeps to each event's absolute time from the start of play, in a thread of real-time
//   priority where the system grants one (mci_realtime.cpp); otherwise one line on standard error says
//   so and play goes on.
#include <linux/futex.h>
#include <strings.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "mci_handing.h"
#include "mci_realtime.h"
#include "midi_backend.h"
#include "smf.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t largestFile = 16 * 1024 * 1024;

std::atomic<mci::HandingLog*> handingLog{nullptr};

// The player's sleep: until an absolute time on CLOCK_MONOTONIC (steady_clock's clock), unless word is
// set first, with no lock taken (a futex wait on the word, which the kernel times like clock_nanosleep
// with TIMER_ABSTIME). False when word was set.
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free);
bool sleepUntilUnless(std::atomic<uint32_t>& word, Clock::time_point time) {
    auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    timespec deadline{static_cast<time_t>(since / 1000000000), static_cast<long>(since % 1000000000)};
    while (word.load(std::memory_order_acquire) == 0) {
        // A time already passed (a play's first events, or events behind) needs no trip into the kernel.
        if (Clock::now() >= time) return true;
        // Returns at once when the word is no longer 0; EINTR and spurious wake-ups go round again.
        if (syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_BITSET | FUTEX_PRIVATE_FLAG, 0u,
                    &deadline, nullptr, FUTEX_BITSET_MATCH_ANY) == -1 &&
            errno == ETIMEDOUT)
            return word.load(std::memory_order_acquire) == 0;
    }
    return false;
}

void setAndWake(std::atomic<uint32_t>& word) {
    word.store(1, std::memory_order_release);
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE | FUTEX_PRIVATE_FLAG, INT_MAX, nullptr, nullptr, 0);
}

struct Sequence {
    MCIDEVICEID id = 0;
    smf::Song song;
    smf::Timeline timeline;
    HMIDIOUT output = nullptr;

    // The player: started at the open with its priority, it waits between plays, so that a play's first
    // event leaves as soon as the play is asked for, without a thread's start on the way.
    std::thread player;
    std::mutex mutex;  // guards the fields below
    std::condition_variable wake;
    std::atomic<uint32_t> stopRequested{0};  // the player's sleep ends early once set (sleepUntilUnless)
    bool playRequested = false;
    bool playing = false;   // from the play's request until its end
    bool quitting = false;  // the sequence is going: the player ends
    bool ready = false;     // the player waits for its first play, at its priority
    Clock::time_point playStart;
    mci::HandingLog* log = nullptr;  // the play's, taken at its request
    HWND notifyWindow = nullptr;  // a play's pending notification, posted once by whoever ends it
    bool notifyPending = false;
    int realTimeError = -1;  // the kernel's answer to the player's priority; -1 until the starter has asked

    // At the end of the process: only the thread is stopped (the MIDI service may be gone already).
    ~Sequence() {
        {
            std::lock_guard guard(mutex);
            quitting = true;
        }
        setAndWake(stopRequested);
        wake.notify_all();
        if (player.joinable()) player.join();
    }

    void startPlayer() {
        player = std::thread([this] { serve(); });
        int error = mci::askKernelForRealTime(player.native_handle());
        {
            std::lock_guard guard(mutex);
            realTimeError = error;
        }
        wake.notify_all();
        // The open returns with the player waiting, so that a play right after it finds it there.
        std::unique_lock guard(mutex);
        wake.wait(guard, [&] { return ready; });
    }

    // Ends a play in progress; posts its pending notification with code (0: none).
    void stop(WPARAM code) {
        {
            std::lock_guard guard(mutex);
            if (playing) setAndWake(stopRequested);
        }
        wake.notify_all();
        if (output) midiOutReset(output);  // cuts a system-exclusive event short
        awaitEnd();
        {
            std::lock_guard guard(mutex);
            stopRequested.store(0);
        }
        if (code) postPending(code);
    }

    // Waits until no play is in progress.
    void awaitEnd() {
        std::unique_lock guard(mutex);
        wake.wait(guard, [&] { return !playing; });
    }

    void postPending(WPARAM code) {
        HWND window = nullptr;
        {
            std::lock_guard guard(mutex);
            if (!notifyPending) return;
            notifyPending = false;
            window = notifyWindow;
        }
        midi::notify(window, MM_MCINOTIFY, code, static_cast<LPARAM>(id));
    }

    // The file's times count from this call, which wakes the player at once.
    void play(HWND window, bool withNotify) {
        {
            std::lock_guard guard(mutex);
            notifyPending = withNotify && window;
            notifyWindow = window;
            playStart = Clock::now();
            log = handingLog.load();
            if (log) log->asked = playStart;
            playRequested = playing = true;
        }
        wake.notify_all();
    }

    // Waits until the time or a stop; false when stopped.
    bool waitUntil(Clock::time_point time) { return sleepUntilUnless(stopRequested, time); }

    // The starter asks the kernel for the player's priority; where it is refused, the player asks the
    // desktop's service for itself, and plays on at normal priority when that fails too.
    void takeRealTime() {
        int error = 0;
        {
            std::unique_lock guard(mutex);
            wake.wait(guard, [&] { return realTimeError >= 0; });
            error = realTimeError;
        }
        if (error != 0 && !mci::askRealtimeKit()) mci::sayNoRealTime(error);
    }

    void serve() {
        takeRealTime();
        // The least timer slack: woken at each deadline, not up to 50 us after it, at any priority.
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        std::unique_lock guard(mutex);
        ready = true;
        wake.notify_all();
        for (;;) {
            wake.wait(guard, [&] { return quitting || playRequested; });
            if (quitting) return;
            playRequested = false;
            Clock::time_point start = playStart;
            mci::HandingLog* playLog = log;
            guard.unlock();
            run(start, playLog);
            guard.lock();
            playing = false;
            wake.notify_all();
        }
    }

    void run(Clock::time_point start, mci::HandingLog* playLog) {
        bool finished = true;
        for (const smf::Cue& cue : timeline.cues) {
            if (!waitUntil(start + std::chrono::microseconds(cue.microseconds))) {
                finished = false;
                break;
            }
            if (playLog) noteHanding(*playLog);
            send(*cue.event);
        }
        if (finished) finished = waitUntil(start + std::chrono::microseconds(timeline.endMicroseconds));
        midiOutReset(output);  // silences the notes the file left on
        if (finished) postPending(MCI_NOTIFY_SUCCESSFUL);
    }

    static void noteHanding(mci::HandingLog& playLog) {
        size_t n = playLog.count.load(std::memory_order_relaxed);
        if (n >= playLog.handed.size()) return;
        playLog.handed[n] = Clock::now();
        playLog.count.store(n + 1, std::memory_order_release);
    }

    void send(const smf::Event& event) {
        switch (event.kind) {
        case smf::EventKind::Channel:
            midiOutShortMsg(output, DWORD{event.status} | DWORD{event.data1} << 8 |
                                        (event.size > 2 ? DWORD{event.data2} << 16 : 0));
            break;
        case smf::EventKind::SystemExclusive:
        case smf::EventKind::Escape:
            if (event.length) midi::sendLongNow(output, song.bytes.data() + event.offset, event.length);
            break;
        default:
            break;
        }
    }
};

struct Sequencer {
    std::mutex mutex;
    std::vector<std::unique_ptr<Sequence>> open;
    MCIDEVICEID nextId = 1;

    Sequence* find(MCIDEVICEID id) {
        for (auto& sequence : open)
            if (sequence->id == id) return sequence.get();
        return nullptr;
    }
};

Sequencer& sequencer() {
    // The MIDI service is made first, so that it is still there while open sequences are torn down.
    static const bool serviceMade = (midiOutGetNumDevs(), true);
    static Sequencer instance;
    (void)serviceMade;
    return instance;
}

void notifyCommand(DWORD flags, uintptr_t callback, MCIDEVICEID id) {
    if (flags & MCI_NOTIFY) midi::notify(reinterpret_cast<HWND>(callback), MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, id);
}

MCIERROR openSequence(DWORD flags, MCI_OPEN_PARMS* parameters) {
    if (!parameters) return MCIERR_MISSING_PARAMETER;
    if ((flags & MCI_OPEN_TYPE) && (!parameters->lpstrDeviceType || strcasecmp(parameters->lpstrDeviceType, "sequencer") != 0))
        return MCIERR_INVALID_DEVICE_NAME;
    if (!(flags & MCI_OPEN_ELEMENT) || !parameters->lpstrElementName) return MCIERR_MISSING_PARAMETER;

    // Only a regular file is read: a named pipe or a device would keep the program waiting here.
    struct stat kind {};
    if (stat(parameters->lpstrElementName, &kind) == 0 && !S_ISREG(kind.st_mode)) return MCIERR_INVALID_FILE;
    std::ifstream file(parameters->lpstrElementName, std::ios::binary);
    if (!file) return MCIERR_FILE_NOT_FOUND;
    std::vector<uint8_t> data;
    char buffer[65536];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        data.insert(data.end(), buffer, buffer + file.gcount());
        if (data.size() > largestFile) return MCIERR_INVALID_FILE;
    }
    if (file.bad()) return MCIERR_INVALID_FILE;

    auto sequence = std::make_unique<Sequence>();
    if (smf::read(data.data(), data.size(), sequence->song) != smf::Result::Ok) return MCIERR_INVALID_FILE;
    sequence->timeline = smf::schedule(sequence->song);

    if (midiOutGetNumDevs() == 0) return MCIERR_SEQ_NOMIDIPRESENT;
    switch (midiOutOpen(&sequence->output, midi::lentOutputDevice(), 0, 0, CALLBACK_NULL)) {
    case MMSYSERR_NOERROR:
        break;
    case MMSYSERR_ALLOCATED:
        return MCIERR_SEQ_PORT_INUSE;
    default:
        return MCIERR_HARDWARE;
    }

    sequence->startPlayer();
    Sequencer& s = sequencer();
    std::lock_guard guard(s.mutex);
    sequence->id = s.nextId++;
    parameters->wDeviceID = sequence->id;
    s.open.push_back(std::move(sequence));
    return 0;
}

MCIERROR closeSequence(MCIDEVICEID id, DWORD flags, MCI_GENERIC_PARMS* parameters) {
    Sequencer& s = sequencer();
    std::vector<std::unique_ptr<Sequence>> closing;
    {
        std::lock_guard guard(s.mutex);
        for (auto it = s.open.begin(); it != s.open.end();) {
            if (id == MCI_ALL_DEVICE_ID || (*it)->id == id) {
                closing.push_back(std::move(*it));
                it = s.open.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (closing.empty() && id != MCI_ALL_DEVICE_ID) return MCIERR_INVALID_DEVICE_ID;
    for (auto& sequence : closing) {
        sequence->stop(0);
        // The device goes back before the notification, so that its handler can open it again.
        midiOutClose(sequence->output);
        sequence->output = nullptr;
        sequence->postPending(MCI_NOTIFY_ABORTED);
    }
    if (parameters) notifyCommand(flags, parameters->dwCallback, id);
    return 0;
}

}  // namespace

MCIERROR mciSendCommand(MCIDEVICEID device, UINT message, DWORD flags, uintptr_t parameters) {
    if (message == MCI_OPEN) {
        auto* open = reinterpret_cast<MCI_OPEN_PARMS*>(parameters);
        MCIERROR result = openSequence(flags, open);
        if (result == 0) notifyCommand(flags, open->dwCallback, open->wDeviceID);
        return result;
    }
    if (message == MCI_CLOSE) return closeSequence(device, flags, reinterpret_cast<MCI_GENERIC_PARMS*>(parameters));
    if (message != MCI_PLAY && message != MCI_STOP) return MCIERR_UNRECOGNIZED_COMMAND;

    Sequencer& s = sequencer();
    Sequence* sequence = nullptr;
    {
        std::lock_guard guard(s.mutex);
        sequence = s.find(device);
    }
    if (!sequence) return MCIERR_INVALID_DEVICE_ID;
    if (message == MCI_STOP) {
        sequence->stop(MCI_NOTIFY_ABORTED);
        if (parameters) notifyCommand(flags, reinterpret_cast<MCI_GENERIC_PARMS*>(parameters)->dwCallback, device);
        return 0;
    }
    if (flags & (MCI_FROM | MCI_TO)) return MCIERR_UNSUPPORTED_FUNCTION;
    auto* play = reinterpret_cast<MCI_PLAY_PARMS*>(parameters);
    if ((flags & MCI_NOTIFY) && !play) return MCIERR_MISSING_PARAMETER;
    sequence->stop(MCI_NOTIFY_SUPERSEDED);
    sequence->play(play ? reinterpret_cast<HWND>(play->dwCallback) : nullptr, flags & MCI_NOTIFY);
    if (flags & MCI_WAIT) sequence->awaitEnd();
    return 0;
}

void mci::watchHanding(HandingLog* log) { handingLog.store(log); }
