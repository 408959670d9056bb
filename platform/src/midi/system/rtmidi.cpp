// The system back-end: the MIDI ports of ALSA, each opened through an RtMidi object of the ALSA API, and
// those of JACK, listed and opened through the one JACK client of the module's own (jack_client.h).
// Built as the shared module lib/zantra/zantra-midi-system.so, the only part of the suite linked with RtMidi, ALSA
// and JACK; the front loads it when it first lists the system's devices (midi/system_loader.cpp). It calls
// nothing of the layer: what it needs of the program (its name) comes with the call.
#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <RtMidi.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "jack_client.h"
#include "midi_backend.h"
#include "system_presence.h"

namespace midi {

namespace {

// RtMidi reports errors through this instead of printing them and throwing (after construction).
void recordError(RtMidiError::Type type, const std::string&, void* failed) {
    if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING) *static_cast<bool*>(failed) = true;
}

void silentAlsa(const char*, int, const char*, int, const char*, ...) {}

// libasound prints "ALSA lib seq_hw.c: ... open /dev/snd/seq failed" when the sequencer is missing,
// and RtMidi prints its own error before it throws: look first, quietly.
bool alsaSequencerPresent() {
    snd_lib_error_set_handler(silentAlsa);
    snd_seq_t* sequencer = nullptr;
    if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) != 0) return false;
    snd_seq_close(sequencer);
    return true;
}

// ALSA names a port "client:port 14:0"; the numbers change with the order of start-up, so they go.
std::string withoutNumbers(const std::string& name) {
    size_t blank = name.rfind(' ');
    if (blank == std::string::npos) return name;
    std::string tail = name.substr(blank + 1);
    size_t colon = tail.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == tail.size()) return name;
    for (size_t i = 0; i < tail.size(); ++i)
        if (i != colon && (tail[i] < '0' || tail[i] > '9')) return name;
    return name.substr(0, blank);
}

// At most 31 bytes, and never half a UTF-8 character.
std::string shortName(const std::string& name) {
    if (name.size() <= 31) return name;
    size_t cut = 31;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

// The index of the port whose name (numbers left out) is name, in an RtMidi object's current list.
template <class Midi>
bool findPort(Midi& midi, const std::string& name, unsigned& index) {
    unsigned count = midi.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        if (withoutNumbers(midi.getPortName(i)) == name) {
            index = i;
            return true;
        }
    }
    return false;
}

class RtOutputPort : public OutputPort {
public:
    bool open(RtMidi::Api api, const std::string& client, const std::string& name) {
        try {
            midi_ = std::make_unique<RtMidiOut>(api, client);
        } catch (const RtMidiError&) {
            return false;
        }
        midi_->setErrorCallback(recordError, &failed_);
        unsigned index = 0;
        if (!findPort(*midi_, name, index)) return false;
        midi_->openPort(index, "out");
        name_ = name;
        return midi_->isPortOpen() && !failed_;
    }
    bool send(const uint8_t* bytes, size_t size) override {
        failed_ = false;
        midi_->sendMessage(bytes, size);
        return !failed_;
    }
    // Asked from the sending thread, the only one that uses the object.
    bool present() override {
        unsigned index = 0;
        return findPort(*midi_, name_, index);
    }

private:
    std::unique_ptr<RtMidiOut> midi_;
    std::string name_;
    bool failed_ = false;
};

class RtInputPort : public InputPort {
public:
    explicit RtInputPort(InputSink sink) : sink_(std::move(sink)) {}
    bool open(RtMidi::Api api, const std::string& client, const std::string& name) {
        try {
            midi_ = std::make_unique<RtMidiIn>(api, client);
        } catch (const RtMidiError&) {
            return false;
        }
        midi_->setErrorCallback(recordError, &failed_);
        unsigned index = 0;
        if (!findPort(*midi_, name, index)) return false;
        // ALSA ends a system-exclusive message at any status byte; the message itself is dropped (no input
        // buffers are given). Timing and sensing pass.
        midi_->ignoreTypes(true, false, false);
        midi_->setCallback(&RtInputPort::received, this);
        midi_->openPort(index, "in");
        if (!midi_->isPortOpen() || failed_) return false;
        // The presence of the port is asked from another thread than RtMidi's own input thread, so
        // through an object of its own that opens nothing.
        try {
            probe_ = std::make_unique<RtMidiIn>(api, client);
        } catch (const RtMidiError&) {
            return false;
        }
        probe_->setErrorCallback(recordError, &probeFailed_);
        name_ = name;
        return true;
    }
    bool present() override {
        unsigned index = 0;
        return findPort(*probe_, name_, index);
    }
    ~RtInputPort() override {
        // Closing joins RtMidi's input thread, so no delivery outlives the port.
        midi_.reset();
    }

private:
    static void received(double, std::vector<unsigned char>* message, void* self) {
        if (message && !message->empty()) static_cast<RtInputPort*>(self)->sink_(message->data(), message->size());
    }
    InputSink sink_;
    std::unique_ptr<RtMidiIn> midi_;
    std::unique_ptr<RtMidiIn> probe_;
    std::string name_;
    bool failed_ = false;
    bool probeFailed_ = false;
};

struct Port {
    std::string name;  // without numbers
    RtMidi::Api api;
};

// Sorted by name; ports of the suite's own programs are left out.
void tidy(std::vector<Port>& ports) {
    std::erase_if(ports, [](const Port& p) { return p.name.empty() || p.name.rfind("zantra-", 0) == 0; });
    std::stable_sort(ports.begin(), ports.end(), [](const Port& a, const Port& b) { return a.name < b.name; });
}

// The ports of one RtMidi API.
template <class Midi>
std::vector<Port> listPorts(RtMidi::Api api, const std::string& client) {
    std::vector<Port> ports;
    bool failed = false;
    try {
        Midi midi(api, client);
        midi.setErrorCallback(recordError, &failed);
        unsigned count = midi.getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            std::string name = withoutNumbers(midi.getPortName(i));
            if (failed) break;
            ports.push_back({name, api});
        }
    } catch (const RtMidiError&) {
        return {};
    }
    tidy(ports);
    return ports;
}

// RtMidi's JACK API does not throw without a server: it prints warnings on every call. So the JACK ports
// are listed through a client of our own that may not start a server, with the same query RtMidi makes
// (MIDI ports one can write to, and ports one can read from). The devices keep that client: their ports
// are opened on it, with no second client to open (each costs the server some tens of milliseconds).
std::shared_ptr<JackClient> listJackPorts(const std::string& clientName, std::vector<Port>& outputs,
                                          std::vector<Port>& inputs) {
    std::shared_ptr<JackClient> client = JackClient::open(clientName);
    if (!client) return nullptr;
    auto collect = [&](unsigned long flags, std::vector<Port>& ports) {
        for (std::string& name : client->ports(flags)) ports.push_back({std::move(name), RtMidi::UNIX_JACK});
        tidy(ports);
    };
    collect(JackPortIsInput, outputs);
    collect(JackPortIsOutput, inputs);
    return client;
}

// The listing's client while its server has not shut it down, else a new one (the server has been
// started again since).
std::shared_ptr<JackClient> liveClient(const std::shared_ptr<JackClient>& listed, const std::string& clientName) {
    return listed->alive() ? listed : JackClient::open(clientName);
}

Device deviceFor(const Port& port, bool output, const std::string& client, const std::shared_ptr<JackClient>& jack) {
    Device device;
    device.name = shortName(port.name);
    device.mid = 0;
    device.pid = productIdentifier(port.name);
    device.lockKey = std::string(port.api == RtMidi::LINUX_ALSA ? "alsa-" : "jack-") + (output ? "out-" : "in-") +
                     std::to_string(device.pid) + "-" + port.name;
    // ALSA refuses one event of 16 KiB or more and its bridge to a hardware port drops what overflows
    // 4 KiB: one complete system-exclusive message at a time, at the speed of the wire.
    device.pacing = Pacing{31250, true, 0};
    device.watched = true;  // a USB port can be unplugged, a JACK client can go
    RtMidi::Api api = port.api;
    std::string name = port.name;
    if (api == RtMidi::UNIX_JACK) {
        if (output) {
            device.openOutput = [jack, client, name]() -> std::unique_ptr<OutputPort> {
                std::shared_ptr<JackClient> live = liveClient(jack, client);
                return live ? live->openOutput(name) : nullptr;
            };
        } else {
            device.openInput = [jack, client, name](InputSink sink) -> std::unique_ptr<InputPort> {
                std::shared_ptr<JackClient> live = liveClient(jack, client);
                return live ? live->openInput(name, std::move(sink)) : nullptr;
            };
        }
    } else if (output) {
        device.openOutput = [api, client, name]() -> std::unique_ptr<OutputPort> {
            auto out = std::make_unique<RtOutputPort>();
            if (!out->open(api, client, name)) return nullptr;
            return out;
        };
    } else {
        device.openInput = [api, client, name](InputSink sink) -> std::unique_ptr<InputPort> {
            auto in = std::make_unique<RtInputPort>(std::move(sink));
            if (!in->open(api, client, name)) return nullptr;
            return in;
        };
    }
    return device;
}

// The ALSA ports, then the JACK ports, each sorted by name; a server that is missing adds nothing and
// says nothing. The module's clients are named after the program ("zantra-korvan").
void listDevices(DeviceList& list, const char* programName) {
    std::string client = std::string("zantra-") + programName;
    // The module is loaded when either server may answer: libasound reads its configuration before it
    // finds the sequencer missing, so it is asked only where the sequencer's device is.
    if (alsaSequencerMayAnswer() && alsaSequencerPresent()) {
        for (const Port& port : listPorts<RtMidiOut>(RtMidi::LINUX_ALSA, client))
            list.outputs.push_back(deviceFor(port, true, client, nullptr));
        for (const Port& port : listPorts<RtMidiIn>(RtMidi::LINUX_ALSA, client))
            list.inputs.push_back(deviceFor(port, false, client, nullptr));
    }
    std::vector<Port> outputs, inputs;
    if (!jackServerMayAnswer()) return;
    // The client stays while a device holds it: with no JACK ports it goes at once.
    if (std::shared_ptr<JackClient> jack = listJackPorts(client, outputs, inputs)) {
        for (const Port& port : outputs) list.outputs.push_back(deviceFor(port, true, client, jack));
        for (const Port& port : inputs) list.inputs.push_back(deviceFor(port, false, client, jack));
    }
}

}  // namespace

}  // namespace midi

// The module's one exported symbol (it is built with hidden visibility).
extern "C" __attribute__((visibility("default"))) const midi::SystemBackEnd* zantra_midi_system() {
    static const midi::SystemBackEnd backEnd = {sizeof(midi::SystemBackEnd), sizeof(midi::Device), &midi::listDevices};
    return &backEnd;
}
