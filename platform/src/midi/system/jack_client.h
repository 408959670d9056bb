// The system module's JACK client: one per process, opened when the ports are listed and kept while the
// device list holds JACK ports, so that opening a port costs no second client. Each open device is a MIDI
// port of this client: an input, connected from the port chosen, hands every event as it came to the
// front's byte-stream reader (RtMidi's JACK input joins every event after an F0 that lacks its F7 into one
// message it never delivers); an output, connected to the port chosen, carries what the front hands it
// in the next process cycle, in order, through a lock-free ring.
// The client is active while it serves a port. When its last port closes it is deactivated, which
// disconnects its ports, and the port is kept, idle, for the next open; when the process ends, the
// server is left to close the client as the process's socket closes (as it does for any client that
// ends), so the end does not wait for the client's close and its shared memory's release.
#pragma once

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "midi_backend.h"

namespace midi {

class JackClient : public std::enable_shared_from_this<JackClient> {
public:
    // One of the client's ports, served in its process cycle.
    class Endpoint {
    public:
        virtual ~Endpoint() = default;
        virtual void cycle(jack_nframes_t frames) = 0;
    };

    // Null when no server answers (none is started). Named after the program ("zantra-korvan").
    static std::shared_ptr<JackClient> open(const std::string& name);
    ~JackClient();
    JackClient(const JackClient&) = delete;
    JackClient& operator=(const JackClient&) = delete;

    // The server's MIDI ports with these flags (JackPortIsInput: ports one can write to).
    std::vector<std::string> ports(unsigned long flags);
    // Null when the port, the connection or the server is missing.
    std::unique_ptr<OutputPort> openOutput(const std::string& destination);
    std::unique_ptr<InputPort> openInput(const std::string& source, InputSink sink);
    // The server has not shut the client down.
    bool alive() const { return !shutDown_; }

    // For the client's ports: an idle port of these flags, else one registered under the first free name
    // of base, base-2, ...
    jack_port_t* takePort(const char* base, unsigned long flags);
    // A port whose endpoint is detached: unregistered while the client serves others, else kept idle.
    void releasePort(jack_port_t* port);
    jack_client_t* handle() const { return client_; }
    // Serves endpoint in every cycle from now on, activating the client at its first (the idle ports it
    // was not given are unregistered then); false when full or the client cannot be activated.
    bool attach(Endpoint* endpoint);
    // Once this returns, no cycle uses endpoint any more; the last one deactivates the client.
    void detach(Endpoint* endpoint);

private:
    explicit JackClient(jack_client_t* client) : client_(client) {}
    static int process(jack_nframes_t frames, void* self);
    static void shutDown(void* self);

    jack_client_t* client_;
    std::mutex mutex_;  // the client's requests to the server: ports, activation, attach and detach
    bool active_ = false;
    size_t attached_ = 0;
    std::vector<jack_port_t*> idle_;  // registered, disconnected, served by no endpoint
    std::atomic<bool> shutDown_{false};
    // Read by the process cycle without a lock; odd while a cycle runs, so that detach can wait out the
    // one that may still hold an endpoint taken away.
    static constexpr size_t endpointCount = 32;
    std::array<std::atomic<Endpoint*>, endpointCount> endpoints_{};
    std::atomic<uint64_t> cycles_{0};
};

}  // namespace midi
