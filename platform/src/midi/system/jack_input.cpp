// The system module's JACK MIDI input (jack_input.h).
#include "jack_input.h"

#include <jack/jack.h>
#include <jack/midiport.h>

namespace midi {

namespace {

void silent(const char*) {}

class JackInputPort : public InputPort {
public:
    explicit JackInputPort(InputSink sink) : sink_(std::move(sink)) {}

    bool open(const std::string& client, const std::string& source) {
        jack_set_error_function(silent);
        jack_set_info_function(silent);
        jack_status_t status{};
        client_ = jack_client_open(client.c_str(), JackNoStartServer, &status);
        if (!client_) return false;
        port_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        if (!port_) return false;
        if (jack_set_process_callback(client_, &JackInputPort::process, this) != 0) return false;
        if (jack_activate(client_) != 0) return false;
        active_ = true;
        source_ = source;
        return jack_connect(client_, source.c_str(), jack_port_name(port_)) == 0;
    }

    ~JackInputPort() override {
        if (!client_) return;
        // Deactivating waits for the cycle in progress, so no delivery outlives the port.
        if (active_) jack_deactivate(client_);
        jack_client_close(client_);
    }

    // The source's client still has its port (it has not gone from the server).
    bool present() override { return jack_port_by_name(client_, source_.c_str()) != nullptr; }

private:
    // In JACK's process thread: each event's bytes as they came, in the cycle's order.
    static int process(jack_nframes_t frames, void* self) {
        auto* in = static_cast<JackInputPort*>(self);
        void* buffer = jack_port_get_buffer(in->port_, frames);
        uint32_t count = jack_midi_get_event_count(buffer);
        for (uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) == 0 && event.size > 0) in->sink_(event.buffer, event.size);
        }
        return 0;
    }

    InputSink sink_;
    std::string source_;
    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    bool active_ = false;
};

}  // namespace

std::unique_ptr<InputPort> openJackInput(const std::string& client, const std::string& source, InputSink sink) {
    auto in = std::make_unique<JackInputPort>(std::move(sink));
    if (!in->open(client, source)) return nullptr;
    return in;
}

}  // namespace midi
