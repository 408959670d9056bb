// The MIDI service inside the layer: the back-end interface under the mmsystem front, and what the
// sequencer and the script steps use of the front.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform.h"

namespace midi {

// An open output port. send() hands over one piece of a transmission; the front paces the pieces.
class OutputPort {
public:
    virtual ~OutputPort() = default;
    virtual bool send(const uint8_t* bytes, size_t size) = 0;
    // Whether the port is still there (a USB device not unplugged, a JACK client not gone). Asked only of
    // a device whose presence is watched, from the thread that sends.
    virtual bool present() { return true; }
};

// What an open input port delivers: one complete message as the port received it.
using InputSink = std::function<void(const uint8_t* bytes, size_t size)>;
class InputPort {
public:
    virtual ~InputPort() = default;
    virtual bool present() { return true; }
};

// How the front hands a long message to a port.
struct Pacing {
    unsigned baud = 0;          // the wire rate the transmission takes (10 bits a byte); 0: no waiting
    bool splitAtF7 = false;     // one complete system-exclusive message per send()
    size_t pieceSize = 0;       // else at most this many bytes per send() (0: the whole buffer at once)
};

// The faults a device of the device file can be given.
struct Faults {
    bool noCaps = false;
    bool noOpen = false;
    bool noLong = false;
    bool noPrepare = false;
    int noClose = 0;  // the next N closes fail
};

// One entry of the device list.
struct Device {
    std::string name;     // szPname: at most 31 bytes
    uint16_t mid = 0;
    uint16_t pid = 0;
    std::string lockKey;  // names the device's lock file: back-end, direction, identifier
    Faults faults;
    Pacing pacing;
    // Whether the port may go away and come back while open: the front then asks the open port whether it
    // is present a few times a second, and opens it again by this entry once it is back.
    bool watched = false;
    // Open the port; null when it cannot be opened.
    std::function<std::unique_ptr<OutputPort>()> openOutput;
    std::function<std::unique_ptr<InputPort>(InputSink)> openInput;
};

struct DeviceList {
    std::vector<Device> outputs;
    std::vector<Device> inputs;
};

// Back-ends. The system one lists ALSA's ports, then JACK's, each sorted by name; a back-end whose
// server is missing adds nothing and says nothing. It lives in a shared module, lib/zantra/zantra-midi-system.so
// beside bin/ (the only part linked with RtMidi, ALSA and JACK), loaded at the first call where an ALSA
// sequencer or a JACK server may answer (system_presence.h), once per process; a module that cannot be
// loaded is named on standard error, once, and adds nothing.
void listSystemDevices(DeviceList& list);

// What the system module hands the front: sizes to check that it was built with this layout, and the
// call that lists the ports (its clients are named after programName).
struct SystemBackEnd {
    size_t size;        // sizeof(SystemBackEnd)
    size_t deviceSize;  // sizeof(Device)
    void (*listDevices)(DeviceList& list, const char* programName);
};
#define ZANTRA_MIDI_SYSTEM_ENTRY "zantra_midi_system"
using SystemEntry = const SystemBackEnd* (*)();
// The device file: its devices in file order. Malformed lines are described in problems and skipped.
// Relative capture paths are taken from the file's directory.
bool parseDeviceFile(const std::string& text, const std::string& directory, DeviceList& list,
                     std::vector<std::string>& problems);
void listFileDevices(const std::string& path, DeviceList& list);

// A stable product identifier from 1 to 32767 for a port name (FNV-1a); the module and the front both
// use it.
inline uint16_t productIdentifier(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return static_cast<uint16_t>(1 + hash % 32767);
}

// The exclusive hold of a device between processes: a lock file in the runtime directory, released
// when the object goes or the process ends (however it ends).
class DeviceLock {
public:
    enum class Outcome { Taken, Held, Failed };
    static Outcome take(const std::string& key, DeviceLock& lock);
    DeviceLock() = default;
    DeviceLock(DeviceLock&& other) noexcept;
    DeviceLock& operator=(DeviceLock&& other) noexcept;
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
    ~DeviceLock();

private:
    int fd_ = -1;
};

// The front, for the layer's own services.
// Notifications to callback windows go through here (PostMessage by default); tests record them.
using Notifier = BOOL (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void setNotifier(Notifier notifier);
BOOL notify(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Lists the devices again from the environment (the list is otherwise made once, at the first call).
// Only while no device is open.
void reloadDevices();

// The output device the process closed last (the one it lends to the sequencer), else 0.
UINT lentOutputDevice();
// Sends bytes as one long message and returns when they are out (the sequencer's system-exclusive events).
MMRESULT sendLongNow(HMIDIOUT handle, const uint8_t* bytes, size_t size);

// Bytes a short message of this status carries, the status included; 0 for no short message (a data
// byte or F0).
unsigned shortLength(uint8_t status);
// Lets the message on the wire of every open output end (its F7 and its wire time) and starts no other;
// for the script's watchdog, just before it ends the program.
void endAtMessageBoundary();
// Bytes arriving on the input device opened last and still open, as the device would deliver them (the
// script's midiin and midibytes). False when no input is open.
bool deliverToOpenInput(const uint8_t* bytes, size_t size);

}  // namespace midi
