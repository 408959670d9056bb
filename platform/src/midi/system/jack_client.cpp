// The system module's JACK client and its MIDI ports (jack_client.h).
#include "jack_client.h"

#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace midi {

namespace {

void silent(const char*) {}

// Set when the process begins to end (exit, or main's return). Registered at the first open, after the
// front's device list was made, so it runs before the list's destruction closes the clients.
std::atomic<bool> processEnding{false};
void noteProcessEnding() { processEnding = true; }

// The clients left for the server to close: held here, so that what the library keeps for them stays
// reachable to the end (no leak is reported), and never freed.
constexpr size_t leftCount = 8;
std::atomic<jack_client_t*> leftToServer[leftCount];

bool leaveToServer(jack_client_t* client) {
    for (auto& slot : leftToServer) {
        jack_client_t* empty = nullptr;
        if (slot.compare_exchange_strong(empty, client)) return true;
    }
    return false;
}

class JackOutputPort : public OutputPort, public JackClient::Endpoint {
public:
    explicit JackOutputPort(std::shared_ptr<JackClient> client) : client_(std::move(client)) {}

    bool open(const std::string& destination) {
        port_ = client_->takePort("out", JackPortIsOutput);
        if (!port_) return false;
        // A message must fit an empty port buffer of one cycle (the buffer's own header and the event's
        // take a little of it); the ring holds a few of the largest.
        size_t buffer = jack_port_type_get_buffer_size(client_->handle(), JACK_DEFAULT_MIDI_TYPE);
        largest_ = buffer > eventOverhead ? buffer - eventOverhead : 0;
        ring_ = jack_ringbuffer_create(std::max<size_t>(1 << 17, 4 * (largest_ + sizeof(uint32_t))));
        if (!ring_) return false;
        jack_ringbuffer_mlock(ring_);
        if (!client_->attach(this)) return false;
        attached_ = true;
        destination_ = destination;
        return jack_connect(client_->handle(), jack_port_name(port_), destination.c_str()) == 0;
    }

    ~JackOutputPort() override {
        if (attached_) client_->detach(this);
        if (port_) client_->releasePort(port_);
        if (ring_) jack_ringbuffer_free(ring_);
    }

    // Called under the front's lock of the device: one writer at a time. The message leaves whole in the
    // next cycle; one too large for a cycle, or a ring the server has stopped reading, is refused.
    bool send(const uint8_t* bytes, size_t size) override {
        if (size == 0 || size > largest_ || !client_->alive()) return false;
        uint32_t length = static_cast<uint32_t>(size);
        if (jack_ringbuffer_write_space(ring_) < sizeof length + size) return false;
        jack_ringbuffer_write(ring_, reinterpret_cast<const char*>(&length), sizeof length);
        jack_ringbuffer_write(ring_, reinterpret_cast<const char*>(bytes), size);
        return true;
    }

    // The destination's client still has its port (it has not gone from the server).
    bool present() override {
        return client_->alive() && jack_port_by_name(client_->handle(), destination_.c_str()) != nullptr;
    }

    // In JACK's process thread: every whole message in the ring, in order, at the cycle's start, as many
    // as the port's buffer holds; the rest wait for the next cycle.
    void cycle(jack_nframes_t frames) override {
        void* buffer = jack_port_get_buffer(port_, frames);
        jack_midi_clear_buffer(buffer);
        for (;;) {
            uint32_t length = 0;
            size_t ready = jack_ringbuffer_read_space(ring_);
            if (ready < sizeof length) break;
            jack_ringbuffer_peek(ring_, reinterpret_cast<char*>(&length), sizeof length);
            if (ready < sizeof length + length) break;
            jack_midi_data_t* room = jack_midi_event_reserve(buffer, 0, length);
            if (!room) break;
            jack_ringbuffer_read_advance(ring_, sizeof length);
            jack_ringbuffer_read(ring_, reinterpret_cast<char*>(room), length);
        }
    }

private:
    // More than JACK 2's header of a MIDI buffer and of one event.
    static constexpr size_t eventOverhead = 64;
    std::shared_ptr<JackClient> client_;
    jack_port_t* port_ = nullptr;
    jack_ringbuffer_t* ring_ = nullptr;
    size_t largest_ = 0;
    bool attached_ = false;
    std::string destination_;
};

class JackInputPort : public InputPort, public JackClient::Endpoint {
public:
    JackInputPort(std::shared_ptr<JackClient> client, InputSink sink) : client_(std::move(client)), sink_(std::move(sink)) {}

    bool open(const std::string& source) {
        port_ = client_->takePort("in", JackPortIsInput);
        if (!port_) return false;
        if (!client_->attach(this)) return false;
        attached_ = true;
        source_ = source;
        return jack_connect(client_->handle(), source.c_str(), jack_port_name(port_)) == 0;
    }

    ~JackInputPort() override {
        // Once detached, no cycle delivers any more.
        if (attached_) client_->detach(this);
        if (port_) client_->releasePort(port_);
    }

    bool present() override {
        return client_->alive() && jack_port_by_name(client_->handle(), source_.c_str()) != nullptr;
    }

    // In JACK's process thread: each event's bytes as they came, in the cycle's order.
    void cycle(jack_nframes_t frames) override {
        void* buffer = jack_port_get_buffer(port_, frames);
        uint32_t count = jack_midi_get_event_count(buffer);
        for (uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) == 0 && event.size > 0) sink_(event.buffer, event.size);
        }
    }

private:
    std::shared_ptr<JackClient> client_;
    InputSink sink_;
    std::string source_;
    jack_port_t* port_ = nullptr;
    bool attached_ = false;
};

}  // namespace

std::shared_ptr<JackClient> JackClient::open(const std::string& name) {
    jack_set_error_function(silent);
    jack_set_info_function(silent);
    static const bool endWatched = std::atexit(noteProcessEnding) == 0;
    (void)endWatched;
    jack_status_t status{};
    jack_client_t* handle = jack_client_open(name.c_str(), JackNoStartServer, &status);
    if (!handle) return nullptr;
    std::shared_ptr<JackClient> client(new JackClient(handle));
    // Both before the client is activated, as JACK requires.
    if (jack_set_process_callback(handle, &JackClient::process, client.get()) != 0) return nullptr;
    jack_on_shutdown(handle, &JackClient::shutDown, client.get());
    return client;
}

JackClient::~JackClient() {
    // Deactivating waits for the cycle in progress. Inactive, the client is in no cycle of the server's:
    // at the process's end the server closes it once the process's socket has closed, and no cycle of
    // the other clients waits for it meanwhile. Its shutdown callback goes first, as its object does.
    if (active_) jack_deactivate(client_);
    if (processEnding) {
        jack_on_shutdown(client_, nullptr, nullptr);
        if (leaveToServer(client_)) return;
    }
    jack_client_close(client_);
}

std::vector<std::string> JackClient::ports(unsigned long flags) {
    std::vector<std::string> names;
    if (const char** found = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, flags)) {
        for (const char** name = found; *name; ++name) names.emplace_back(*name);
        jack_free(found);
    }
    return names;
}

std::unique_ptr<OutputPort> JackClient::openOutput(const std::string& destination) {
    auto out = std::make_unique<JackOutputPort>(shared_from_this());
    if (!out->open(destination)) return nullptr;
    return out;
}

std::unique_ptr<InputPort> JackClient::openInput(const std::string& source, InputSink sink) {
    auto in = std::make_unique<JackInputPort>(shared_from_this(), std::move(sink));
    if (!in->open(source)) return nullptr;
    return in;
}

jack_port_t* JackClient::takePort(const char* base, unsigned long flags) {
    std::lock_guard guard(mutex_);
    for (auto it = idle_.begin(); it != idle_.end(); ++it) {
        if (static_cast<unsigned long>(jack_port_flags(*it)) & flags) {
            jack_port_t* port = *it;
            idle_.erase(it);
            return port;
        }
    }
    for (size_t n = 1; n <= endpointCount; ++n) {
        std::string name = n == 1 ? std::string(base) : std::string(base) + "-" + std::to_string(n);
        if (jack_port_t* port = jack_port_register(client_, name.c_str(), JACK_DEFAULT_MIDI_TYPE, flags, 0)) return port;
    }
    return nullptr;
}

void JackClient::releasePort(jack_port_t* port) {
    std::lock_guard guard(mutex_);
    if (active_)
        jack_port_unregister(client_, port);
    else
        idle_.push_back(port);
}

bool JackClient::attach(Endpoint* endpoint) {
    std::lock_guard guard(mutex_);
    for (auto& slot : endpoints_) {
        if (slot.load() != nullptr) continue;
        slot.store(endpoint);
        if (!active_) {
            for (jack_port_t* port : idle_) jack_port_unregister(client_, port);
            idle_.clear();
            active_ = jack_activate(client_) == 0;
        }
        if (active_) {
            ++attached_;
            return true;
        }
        slot.store(nullptr);
        return false;
    }
    return false;
}

void JackClient::detach(Endpoint* endpoint) {
    std::lock_guard guard(mutex_);
    for (auto& slot : endpoints_) {
        if (slot.load() != endpoint) continue;
        slot.store(nullptr);
        --attached_;
    }
    // Deactivating waits for the cycle in progress; else a cycle that began before the store may still
    // hold the endpoint: wait for its end (cycles never block, so this is at most one cycle's work).
    if (attached_ == 0 && active_) {
        jack_deactivate(client_);
        active_ = false;
        return;
    }
    uint64_t seen = cycles_.load();
    if (seen & 1)
        while (cycles_.load() == seen) std::this_thread::sleep_for(std::chrono::microseconds(50));
}

int JackClient::process(jack_nframes_t frames, void* self) {
    auto* client = static_cast<JackClient*>(self);
    client->cycles_.fetch_add(1);
    for (auto& slot : client->endpoints_)
        if (Endpoint* endpoint = slot.load()) endpoint->cycle(frames);
    client->cycles_.fetch_add(1);
    return 0;
}

void JackClient::shutDown(void* self) { static_cast<JackClient*>(self)->shutDown_ = true; }

}  // namespace midi
