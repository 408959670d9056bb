// MIDI devices: the mmsystem front (device list, handles, long-message transmission, input delivery)
// over the back-ends of midi_backend.h.
//   Outputs: a thread per open output transmits long messages in the background, paced by the device;
//   a message the device fails to carry ends there, done and marked MHDR_FAILED. Short messages wait
//   only for the end of a system-exclusive message in progress. midiOutReset ends
//   a transmission, gives every header back, then sends a note off (8n kk 00) for each note that short
//   messages turned on and left on, and a sustain off (Bn 40 00) on each channel holding the pedal.
//   Inputs: every whole message but system exclusive is posted as MM_MIM_DATA while the input is started.
//   A device whose port may go away and come back (the system's ports, a device file's with present=) is
//   watched while open: a port found gone is told to the callback window once (MM_MOM_GONE, MM_MIM_GONE),
//   nothing goes through it meanwhile, and once it is there again it is opened anew by its entry in the
//   device list under the same handle (MM_MOM_BACK, MM_MIM_BACK).
#include <atomic>
#include <bitset>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "input_parser.h"
#include "midi_backend.h"

using Clock = std::chrono::steady_clock;

namespace {

// Header flags are shared with the transmitting thread.
DWORD flagsOf(MIDIHDR* header) { return std::atomic_ref<DWORD>(header->dwFlags).load(); }
void setFlags(MIDIHDR* header, DWORD set, DWORD clear) {
    std::atomic_ref<DWORD> flags(header->dwFlags);
    DWORD old = flags.load();
    while (!flags.compare_exchange_weak(old, (old & ~clear) | set)) {
    }
}

Clock::duration wireTime(size_t bytes, unsigned baud) {
    return std::chrono::nanoseconds(static_cast<int64_t>(bytes) * 10 * 1000000000LL / baud);
}

constexpr DWORD callbackTypeMask = 0x00070000L;

// How often a watched port is asked whether it is there: a returning device is found within this.
constexpr auto presenceInterval = std::chrono::milliseconds(200);

}  // namespace

struct MidiOutDevice {
    HMIDIOUT handle() { return this; }
    UINT id = 0;
    midi::Device* device = nullptr;
    HWND window = nullptr;
    std::unique_ptr<midi::OutputPort> port;
    midi::DeviceLock lock;

    struct Pending {
        MIDIHDR* header;
        std::vector<uint8_t> bytes;  // copied at the call, so the program's buffer is only read there
        bool tell;                   // post MM_MOM_DONE when it is done
    };
    std::mutex mutex;  // guards everything below and every use of the port
    std::condition_variable changed;
    std::deque<Pending> queue;
    bool stopping = false;
    bool quiet = false;     // no more notifications (the process is ending)
    bool aborting = false;  // midiOutReset: end the transmission and give everything back
    bool sending = false;   // inside one system-exclusive message: short messages wait
    bool finishing = false; // the process is about to end: no message starts on the wire any more
    bool busy = false;      // the worker is transmitting the queue's first message
    bool gone = false;      // the port went away: nothing is sent until it is opened again
    Clock::time_point lastLook{};
    // When the wire is free again after the last message, and whether the next message was already
    // waiting then: it follows at once, so that messages queued back to back take the wire time of
    // their bytes and no more. A message handed over within followOnSlack of that moment (a program
    // that queues the next patch as soon as the previous one is done) follows on the same wire clock:
    // the real wire can then lag the clock by no more than the slack, never by a sum of them.
    static constexpr Clock::duration followOnSlack = std::chrono::milliseconds(10);
    Clock::time_point wireFree{};
    bool nextWaited = false;
    std::bitset<16 * 128> sounding;
    std::bitset<16> sustained;
    std::thread worker;

    ~MidiOutDevice() {
        if (!worker.joinable()) return;
        {
            std::lock_guard guard(mutex);
            stopping = aborting = quiet = true;
        }
        changed.notify_all();
        worker.join();
    }

    // The thread starts with the first message to send, or at the open for a watched port, whose
    // presence it looks after from then on. Called with the mutex held, or before the device is shared.
    void start() {
        if (!worker.joinable()) worker = std::thread([this] { run(); });
    }

    void run() {
        std::unique_lock guard(mutex);
        for (;;) {
            auto ready = [&] { return stopping || finishing || !queue.empty(); };
            if (device->watched)
                changed.wait_for(guard, presenceInterval, ready);
            else
                changed.wait(guard, ready);
            if (finishing) return;
            if (device->watched && !stopping) watchPresence(guard);
            if (finishing) return;
            if (queue.empty()) {
                if (stopping) return;
                continue;
            }
            // What goes to a port that is gone is dropped, not failed: the window was told once.
            busy = true;
            bool carried = gone || transmit(guard, queue.front().bytes);
            busy = false;
            if (!carried && device->watched && !port->present()) {
                carried = true;
                markGone(guard);
            }
            MIDIHDR* header = queue.front().header;
            bool tell = queue.front().tell && !quiet && window;
            queue.pop_front();
            // After this the header may be gone (the sequencer's lives on its thread's stack).
            setFlags(header, carried ? MHDR_DONE : MHDR_DONE | MHDR_FAILED, MHDR_INQUEUE);
            changed.notify_all();
            if (tell) {
                guard.unlock();
                midi::notify(window, MM_MOM_DONE, reinterpret_cast<WPARAM>(handle()), reinterpret_cast<LPARAM>(header));
                guard.lock();
            }
        }
    }

    void tellWindow(std::unique_lock<std::mutex>& guard, UINT message) {
        if (quiet || !window) return;
        guard.unlock();
        midi::notify(window, message, reinterpret_cast<WPARAM>(handle()), 0);
        guard.lock();
    }

    void markGone(std::unique_lock<std::mutex>& guard) {
        if (gone) return;
        gone = true;
        tellWindow(guard, MM_MOM_GONE);
    }

    // A few times a second at most: a port that went is marked gone; one that is back is opened anew
    // (a JACK port reconnected, an ALSA subscription made again), with no notes or pedal left to silence.
    void watchPresence(std::unique_lock<std::mutex>& guard) {
        Clock::time_point now = Clock::now();
        if (now - lastLook < presenceInterval) return;
        lastLook = now;
        if (!gone) {
            if (!port->present()) markGone(guard);
            return;
        }
        if (port && !port->present()) return;
        port.reset();
        port = device->openOutput ? device->openOutput() : nullptr;
        if (!port) return;
        gone = false;
        nextWaited = false;
        sounding.reset();
        sustained.reset();
        tellWindow(guard, MM_MOM_BACK);
    }

    // Waits until the deadline or an abort; false on abort.
    bool waitUntil(std::unique_lock<std::mutex>& guard, Clock::time_point deadline) {
        return !changed.wait_until(guard, deadline, [&] { return aborting; });
    }

    // False when the port failed to take a piece: nothing after it is sent.
    bool transmit(std::unique_lock<std::mutex>& guard, const std::vector<uint8_t>& bytes) {
        const midi::Pacing& pacing = device->pacing;
        Clock::time_point deadline = Clock::now();
        bool followsOn = nextWaited || (wireFree <= deadline && deadline - wireFree <= followOnSlack);
        if (pacing.baud && followsOn) deadline = wireFree;
        nextWaited = false;
        size_t position = 0;
        bool carried = true;
        // Each turn starts one message (the front is between messages here).
        while (position < bytes.size() && !aborting && carried && !finishing) {
            size_t end = bytes.size();
            if (pacing.splitAtF7) {
                const uint8_t* f7 = static_cast<const uint8_t*>(
                    std::memchr(bytes.data() + position, 0xF7, bytes.size() - position));
                if (f7) end = static_cast<size_t>(f7 - bytes.data()) + 1;
            }
            // One message: its pieces go out in time, and no short message comes between them.
            sending = true;
            while (position < end) {
                size_t piece = pacing.pieceSize ? std::min(pacing.pieceSize, end - position) : end - position;
                if (!port->send(bytes.data() + position, piece)) {
                    carried = false;
                    break;
                }
                position += piece;
                if (pacing.baud) deadline += wireTime(piece, pacing.baud);
                if (position < end && pacing.baud && !waitUntil(guard, deadline)) break;
            }
            sending = false;
            changed.notify_all();
            if (carried && pacing.baud && !waitUntil(guard, deadline)) break;
        }
        wireFree = deadline;
        // The message being sent is still the queue's first.
        nextWaited = carried && !aborting && queue.size() > 1;
        return carried;
    }

    // Notes and the sustain pedal that short messages leave on, for midiOutReset.
    void track(uint8_t status, uint8_t data1, uint8_t data2) {
        unsigned channel = status & 0x0F;
        switch (status & 0xF0) {
        case 0x90:
            sounding.set(channel * 128 + data1, data2 != 0);
            break;
        case 0x80:
            sounding.reset(channel * 128 + data1);
            break;
        case 0xB0:
            if (data1 == 64) sustained.set(channel, data2 >= 64);
            if (data1 == 123)
                for (unsigned key = 0; key < 128; ++key) sounding.reset(channel * 128 + key);
            break;
        }
    }

    void silence() {
        if (gone) return;
        for (unsigned channel = 0; channel < 16; ++channel) {
            for (unsigned key = 0; key < 128; ++key) {
                if (!sounding.test(channel * 128 + key)) continue;
                uint8_t off[3] = {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(key), 0};
                port->send(off, 3);
            }
            if (sustained.test(channel)) {
                uint8_t pedal[3] = {static_cast<uint8_t>(0xB0 | channel), 64, 0};
                port->send(pedal, 3);
            }
        }
        sounding.reset();
        sustained.reset();
    }
};

struct MidiInDevice {
    HMIDIIN handle() { return this; }
    midi::Device* device = nullptr;
    HWND window = nullptr;
    std::unique_ptr<midi::InputPort> port;
    midi::InputSink sink;
    midi::DeviceLock lock;
    std::atomic<bool> started{false};
    std::atomic<bool> gone{false};  // the port went away: nothing is delivered until it is opened again

    // A watched port is asked on a thread of its own; it alone replaces the port until it is stopped.
    std::mutex watchMutex;
    std::condition_variable watchChanged;
    bool watchStopping = false;
    std::thread watcher;

    // The port's thread ends before the parser it delivers through goes.
    ~MidiInDevice() {
        stopWatching();
        port.reset();
    }

    void startWatching() {
        if (device->watched) watcher = std::thread([this] { watch(); });
    }
    void stopWatching() {
        if (!watcher.joinable()) return;
        {
            std::lock_guard guard(watchMutex);
            watchStopping = true;
        }
        watchChanged.notify_all();
        watcher.join();
    }
    void watch() {
        std::unique_lock guard(watchMutex);
        while (!watchChanged.wait_for(guard, presenceInterval, [&] { return watchStopping; })) {
            if (!gone) {
                if (port->present()) continue;
                gone = true;
                midi::notify(window, MM_MIM_GONE, reinterpret_cast<WPARAM>(handle()), 0);
                continue;
            }
            if (port && !port->present()) continue;
            port.reset();  // joins the old port's thread: it delivers nothing more
            port = device->openInput ? device->openInput(sink) : nullptr;
            if (!port) continue;
            forget();  // a message cut short by the loss is not finished by the new port
            gone = false;
            midi::notify(window, MM_MIM_BACK, reinterpret_cast<WPARAM>(handle()), 0);
        }
    }
    std::mutex parsing;  // the back-end's thread and the script may both deliver
    midi::InputParser parser;

    // Called from the back-end's thread, or from the script: bytes as the port received them, made into
    // whole messages (input_parser.h) whatever the pieces.
    void deliver(const uint8_t* bytes, size_t size) {
        if (!started || gone || !window) return;
        std::lock_guard guard(parsing);
        parser.feed(bytes, size, [this](uint32_t packed) {
            midi::notify(window, MM_MIM_DATA, reinterpret_cast<WPARAM>(handle()), static_cast<LPARAM>(packed));
        });
    }
    void forget() {
        std::lock_guard guard(parsing);
        parser.reset();
    }
};

namespace {

struct Service {
    std::mutex mutex;  // the list and the open handles; calls may come from the sequencer's thread
    std::optional<midi::DeviceList> list;
    std::vector<std::unique_ptr<MidiOutDevice>> outputs;
    std::vector<std::unique_ptr<MidiInDevice>> inputs;  // in the order of opening
    int lastClosedOutput = -1;
    std::atomic<midi::Notifier> notifier{&PostMessage};

    // Made at the first call, not at start-up: a program that never touches MIDI never waits for it.
    midi::DeviceList& devices() {
        if (!list) {
            list.emplace();
            const char* file = std::getenv("ZANTRA_MIDI");
            if (file && *file)
                midi::listFileDevices(file, *list);
            else
                midi::listSystemDevices(*list);
        }
        return *list;
    }
    MidiOutDevice* findOutput(HMIDIOUT handle) {
        for (auto& out : outputs)
            if (out.get() == handle) return out.get();
        return nullptr;
    }
    MidiInDevice* findInput(HMIDIIN handle) {
        for (auto& in : inputs)
            if (in.get() == handle) return in.get();
        return nullptr;
    }
};

Service& service() {
    static Service instance;
    return instance;
}

MidiOutDevice* lookupOutput(HMIDIOUT handle) {
    Service& s = service();
    std::lock_guard guard(s.mutex);
    return s.findOutput(handle);
}

MidiInDevice* lookupInput(HMIDIIN handle) {
    Service& s = service();
    std::lock_guard guard(s.mutex);
    return s.findInput(handle);
}

MMRESULT lockDevice(const midi::Device& device, midi::DeviceLock& lock) {
    switch (midi::DeviceLock::take(device.lockKey, lock)) {
    case midi::DeviceLock::Outcome::Taken:
        return MMSYSERR_NOERROR;
    case midi::DeviceLock::Outcome::Held:
        return MMSYSERR_ALLOCATED;
    default:
        return MMSYSERR_ERROR;
    }
}

// Queues bytes for the transmitting thread.
MMRESULT enqueue(MidiOutDevice& out, MIDIHDR* header, bool tell) {
    std::lock_guard guard(out.mutex);
    if (flagsOf(header) & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
    if (out.gone) return MIDIERR_NODEVICE;
    setFlags(header, MHDR_INQUEUE, MHDR_DONE | MHDR_FAILED);
    const uint8_t* data = reinterpret_cast<const uint8_t*>(header->lpData);
    out.queue.push_back({header, std::vector<uint8_t>(data, data + header->dwBufferLength), tell});
    out.start();
    out.changed.notify_all();
    return MMSYSERR_NOERROR;
}

}  // namespace

namespace midi {

void setNotifier(Notifier notifier) { service().notifier = notifier ? notifier : &PostMessage; }

BOOL notify(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!hwnd) return FALSE;
    return service().notifier.load()(hwnd, message, wParam, lParam);
}

void reloadDevices() {
    Service& s = service();
    std::lock_guard guard(s.mutex);
    if (s.outputs.empty() && s.inputs.empty()) {
        s.list.reset();
        s.lastClosedOutput = -1;
    }
}

UINT lentOutputDevice() {
    Service& s = service();
    std::lock_guard guard(s.mutex);
    int count = static_cast<int>(s.devices().outputs.size());
    return s.lastClosedOutput >= 0 && s.lastClosedOutput < count ? static_cast<UINT>(s.lastClosedOutput) : 0;
}

MMRESULT sendLongNow(HMIDIOUT handle, const uint8_t* bytes, size_t size) {
    MidiOutDevice* out = lookupOutput(handle);
    if (!out) return MMSYSERR_INVALHANDLE;
    if (out->device->faults.noLong) return MMSYSERR_NOTSUPPORTED;
    MIDIHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(const_cast<uint8_t*>(bytes));
    header.dwBufferLength = static_cast<DWORD>(size);
    header.dwFlags = MHDR_PREPARED;
    if (MMRESULT result = enqueue(*out, &header, false); result != MMSYSERR_NOERROR) return result;
    std::unique_lock guard(out->mutex);
    out->changed.wait(guard, [&] { return (flagsOf(&header) & MHDR_DONE) != 0; });
    return flagsOf(&header) & MHDR_FAILED ? MMSYSERR_ERROR : MMSYSERR_NOERROR;
}

unsigned shortLength(uint8_t status) {
    if (status < 0x80 || status == 0xF0) return 0;
    if (status < 0xF0) return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 2 : 3;
    switch (status) {
    case 0xF1:
    case 0xF3:
        return 2;
    case 0xF2:
        return 3;
    default:
        return 1;
    }
}

void endAtMessageBoundary() {
    Service& s = service();
    std::lock_guard guard(s.mutex);
    for (auto& out : s.outputs) {
        std::unique_lock device(out->mutex);
        out->finishing = true;
        out->changed.notify_all();
        // A record takes 85 ms on the wire; a message without F7 inside it is not waited for longer.
        out->changed.wait_for(device, std::chrono::seconds(5), [&] { return !out->busy; });
    }
}

bool deliverToOpenInput(const uint8_t* bytes, size_t size) {
    Service& s = service();
    std::lock_guard guard(s.mutex);
    if (s.inputs.empty()) return false;
    s.inputs.back()->deliver(bytes, size);
    return true;
}

}  // namespace midi

// --- Output ---

UINT midiOutGetNumDevs() {
    Service& s = service();
    std::lock_guard guard(s.mutex);
    return static_cast<UINT>(s.devices().outputs.size());
}

MMRESULT midiOutGetDevCaps(UINT deviceId, LPMIDIOUTCAPS caps, UINT size) {
    Service& s = service();
    std::lock_guard guard(s.mutex);
    auto& outputs = s.devices().outputs;
    if (deviceId >= outputs.size()) return MMSYSERR_BADDEVICEID;
    if (!caps || size == 0) return MMSYSERR_INVALPARAM;
    const midi::Device& device = outputs[deviceId];
    if (device.faults.noCaps) return MMSYSERR_ERROR;
    MIDIOUTCAPS full{};
    full.wMid = device.mid;
    full.wPid = device.pid;
    full.vDriverVersion = 0x0100;
    std::strncpy(full.szPname, device.name.c_str(), MAXPNAMELEN - 1);
    full.wTechnology = 1;  // a MIDI port
    full.wChannelMask = 0xFFFF;
    std::memcpy(caps, &full, std::min<size_t>(size, sizeof full));
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutOpen(HMIDIOUT* handle, UINT deviceId, uintptr_t callback, DWORD instance, DWORD flags) {
    if (!handle) return MMSYSERR_INVALPARAM;
    *handle = nullptr;
    DWORD type = flags & callbackTypeMask;
    if (type != CALLBACK_NULL && type != CALLBACK_WINDOW) return MMSYSERR_INVALFLAG;
    Service& s = service();
    std::unique_lock guard(s.mutex);
    auto& outputs = s.devices().outputs;
    if (deviceId >= outputs.size()) return MMSYSERR_BADDEVICEID;
    midi::Device& device = outputs[deviceId];
    if (device.faults.noOpen) return MMSYSERR_ERROR;
    auto out = std::make_unique<MidiOutDevice>();
    if (MMRESULT r = lockDevice(device, out->lock); r != MMSYSERR_NOERROR) return r;
    out->port = device.openOutput ? device.openOutput() : nullptr;
    if (!out->port) return MMSYSERR_ERROR;
    out->id = deviceId;
    out->device = &device;
    out->window = type == CALLBACK_WINDOW ? reinterpret_cast<HWND>(callback) : nullptr;
    if (device.watched) out->start();
    MidiOutDevice* opened = out.get();
    s.outputs.push_back(std::move(out));
    guard.unlock();
    *handle = opened;
    midi::notify(opened->window, MM_MOM_OPEN, reinterpret_cast<WPARAM>(opened), 0);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT handle) {
    Service& s = service();
    std::unique_lock guard(s.mutex);
    MidiOutDevice* out = s.findOutput(handle);
    if (!out) return MMSYSERR_INVALHANDLE;
    if (out->device->faults.noClose > 0) {
        --out->device->faults.noClose;
        return MMSYSERR_ERROR;
    }
    {
        std::lock_guard deviceGuard(out->mutex);
        if (!out->queue.empty()) return MIDIERR_STILLPLAYING;
    }
    HWND window = out->window;
    s.lastClosedOutput = static_cast<int>(out->id);
    std::unique_ptr<MidiOutDevice> closing;
    for (auto it = s.outputs.begin(); it != s.outputs.end(); ++it) {
        if (it->get() == out) {
            closing = std::move(*it);
            s.outputs.erase(it);
            break;
        }
    }
    guard.unlock();
    closing.reset();  // stops the thread, closes the port, releases the lock
    midi::notify(window, MM_MOM_CLOSE, reinterpret_cast<WPARAM>(handle), 0);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutReset(HMIDIOUT handle) {
    MidiOutDevice* out = lookupOutput(handle);
    if (!out) return MMSYSERR_INVALHANDLE;
    std::unique_lock guard(out->mutex);
    out->aborting = true;
    out->changed.notify_all();
    out->changed.wait(guard, [&] { return out->queue.empty(); });
    out->aborting = false;
    out->silence();
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message) {
    MidiOutDevice* out = lookupOutput(handle);
    if (!out) return MMSYSERR_INVALHANDLE;
    uint8_t bytes[3] = {static_cast<uint8_t>(message), static_cast<uint8_t>(message >> 8),
                        static_cast<uint8_t>(message >> 16)};
    unsigned length = midi::shortLength(bytes[0]);
    if (length == 0) return MMSYSERR_INVALPARAM;
    std::unique_lock guard(out->mutex);
    out->changed.wait(guard, [&] { return !out->sending; });
    if (out->gone) return MIDIERR_NODEVICE;
    if (!out->port->send(bytes, length)) {
        if (!out->device->watched || out->port->present()) return MMSYSERR_ERROR;
        out->markGone(guard);
        return MIDIERR_NODEVICE;
    }
    if (bytes[0] < 0xF0) out->track(bytes[0], bytes[1], bytes[2]);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutPrepareHeader(HMIDIOUT handle, LPMIDIHDR header, UINT size) {
    MidiOutDevice* out = lookupOutput(handle);
    if (!out) return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(MIDIHDR) || (!header->lpData && header->dwBufferLength)) return MMSYSERR_INVALPARAM;
    if (out->device->faults.noPrepare) return MMSYSERR_NOMEM;
    setFlags(header, MHDR_PREPARED, 0);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT handle, LPMIDIHDR header, UINT size) {
    MidiOutDevice* out = lookupOutput(handle);
    if (!out) return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
    std::lock_guard guard(out->mutex);
    if (flagsOf(header) & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
    setFlags(header, 0, MHDR_PREPARED);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutLongMsg(HMIDIOUT handle, LPMIDIHDR header, UINT size) {
    MidiOutDevice* out = lookupOutput(handle);
    if (!out) return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
    if (!(flagsOf(header) & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
    if (out->device->faults.noLong) return MMSYSERR_NOTSUPPORTED;
    return enqueue(*out, header, true);
}

MMRESULT midiOutWaitHeader(HMIDIOUT handle, LPMIDIHDR header, DWORD milliseconds) {
    MidiOutDevice* out = lookupOutput(handle);
    if (!out) return MMSYSERR_INVALHANDLE;
    if (!header) return MMSYSERR_INVALPARAM;
    // The transmitting thread clears MHDR_INQUEUE and notifies under the device's mutex.
    std::unique_lock guard(out->mutex);
    bool done = out->changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                      [&] { return (flagsOf(header) & MHDR_INQUEUE) == 0; });
    return done ? MMSYSERR_NOERROR : MIDIERR_STILLPLAYING;
}

// --- Input ---

UINT midiInGetNumDevs() {
    Service& s = service();
    std::lock_guard guard(s.mutex);
    return static_cast<UINT>(s.devices().inputs.size());
}

MMRESULT midiInGetDevCaps(UINT deviceId, LPMIDIINCAPS caps, UINT size) {
    Service& s = service();
    std::lock_guard guard(s.mutex);
    auto& inputs = s.devices().inputs;
    if (deviceId >= inputs.size()) return MMSYSERR_BADDEVICEID;
    if (!caps || size == 0) return MMSYSERR_INVALPARAM;
    const midi::Device& device = inputs[deviceId];
    if (device.faults.noCaps) return MMSYSERR_ERROR;
    MIDIINCAPS full{};
    full.wMid = device.mid;
    full.wPid = device.pid;
    full.vDriverVersion = 0x0100;
    std::strncpy(full.szPname, device.name.c_str(), MAXPNAMELEN - 1);
    std::memcpy(caps, &full, std::min<size_t>(size, sizeof full));
    return MMSYSERR_NOERROR;
}

MMRESULT midiInOpen(HMIDIIN* handle, UINT deviceId, uintptr_t callback, DWORD instance, DWORD flags) {
    if (!handle) return MMSYSERR_INVALPARAM;
    *handle = nullptr;
    DWORD type = flags & callbackTypeMask;
    if (type != CALLBACK_NULL && type != CALLBACK_WINDOW) return MMSYSERR_INVALFLAG;
    Service& s = service();
    std::unique_lock guard(s.mutex);
    auto& inputs = s.devices().inputs;
    if (deviceId >= inputs.size()) return MMSYSERR_BADDEVICEID;
    midi::Device& device = inputs[deviceId];
    if (device.faults.noOpen) return MMSYSERR_ERROR;
    auto in = std::make_unique<MidiInDevice>();
    if (MMRESULT r = lockDevice(device, in->lock); r != MMSYSERR_NOERROR) return r;
    in->device = &device;
    in->window = type == CALLBACK_WINDOW ? reinterpret_cast<HWND>(callback) : nullptr;
    MidiInDevice* self = in.get();
    in->sink = [self](const uint8_t* bytes, size_t size) { self->deliver(bytes, size); };
    in->port = device.openInput ? device.openInput(in->sink) : nullptr;
    if (!in->port) return MMSYSERR_ERROR;
    in->startWatching();
    s.inputs.push_back(std::move(in));
    guard.unlock();
    *handle = self;
    midi::notify(self->window, MM_MIM_OPEN, reinterpret_cast<WPARAM>(self), 0);
    return MMSYSERR_NOERROR;
}

MMRESULT midiInClose(HMIDIIN handle) {
    Service& s = service();
    std::unique_lock guard(s.mutex);
    MidiInDevice* in = s.findInput(handle);
    if (!in) return MMSYSERR_INVALHANDLE;
    if (in->device->faults.noClose > 0) {
        --in->device->faults.noClose;
        return MMSYSERR_ERROR;
    }
    in->started = false;
    HWND window = in->window;
    std::unique_ptr<MidiInDevice> closing;
    for (auto it = s.inputs.begin(); it != s.inputs.end(); ++it) {
        if (it->get() == in) {
            closing = std::move(*it);
            s.inputs.erase(it);
            break;
        }
    }
    guard.unlock();
    closing->stopWatching();
    closing->port.reset();  // no delivery after this
    closing.reset();
    midi::notify(window, MM_MIM_CLOSE, reinterpret_cast<WPARAM>(handle), 0);
    return MMSYSERR_NOERROR;
}

MMRESULT midiInStart(HMIDIIN handle) {
    MidiInDevice* in = lookupInput(handle);
    if (!in) return MMSYSERR_INVALHANDLE;
    in->started = true;
    return MMSYSERR_NOERROR;
}

MMRESULT midiInStop(HMIDIIN handle) {
    MidiInDevice* in = lookupInput(handle);
    if (!in) return MMSYSERR_INVALHANDLE;
    in->started = false;
    in->forget();  // what was cut off by the stop is not finished by what comes after the next start
    return MMSYSERR_NOERROR;
}

MMRESULT midiInReset(HMIDIIN handle) { return midiInStop(handle); }
