// A JACK server with the dummy driver, started and stopped by the test, and a JACK client of the test's own
// with MIDI input ports that record what arrives and an output port that sends what it is given.
#pragma once

#include <fcntl.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace jacktest {

using Bytes = std::vector<uint8_t>;

inline void silent(const char*) {}

// jackd -R|-r -t 30000 -n NAME -d dummy -r 48000 -p PERIOD, under a name of its own so parallel runs do not
// meet; this process's JACK clients (the layer's included) talk to it through JACK_DEFAULT_SERVER. The long
// client timeout keeps a busy machine (parallel tests) from making the server drop a client whose cycle
// came late, which would take its ports and messages with it.
class Server {
public:
    explicit Server(int periodFrames = 256) {
        // JACK 2's servers of one user share their metadata database in /dev/shm, and a server that ends
        // removes it under the others, whose clients then fail to open: one server at a time, machine-wide
        // (across parallel test runs too), held until this one has ended.
        lock_ = open("/tmp/zantra-jack-tests.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lock_ >= 0) flock(lock_, LOCK_EX);
        static int counter = 0;
        name_ = "zantra-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        jack_set_error_function(silent);
        jack_set_info_function(silent);
        setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
        setenv("JACK_NO_START_SERVER", "1", 1);
        // Real-time first, as JACK is meant to run: on a busy machine a server without it lets client
        // cycles come late and loses what they send. Where real-time scheduling is not allowed, without.
        for (const char* mode : {"-R", "-r"}) {
            if (start(mode, periodFrames)) break;
        }
    }
    ~Server() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (lock_ >= 0) close(lock_);
    }
    bool running() const { return running_; }
    bool realTime() const { return realTime_; }
    const std::string& name() const { return name_; }

private:
    bool start(const char* mode, int periodFrames) {
        std::string period = std::to_string(periodFrames);  // made before fork: the child only execs
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // no server outlives a crashed test
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("jackd", "jackd", mode, "-t", "30000", "-n", name_.c_str(), "-d", "dummy", "-r", "48000", "-p",
                   period.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            jack_status_t status{};
            if (jack_client_t* probe = jack_client_open("probe", JackNoStartServer, &status)) {
                jack_client_close(probe);
                running_ = true;
                realTime_ = mode[1] == 'R';
                return true;
            }
            int exited = 0;
            if (waitpid(pid_, &exited, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return false;
    }
    std::string name_;
    pid_t pid_ = -1;
    bool running_ = false;
    bool realTime_ = false;
    int lock_ = -1;
};

// What one input port received: each event whole, with the time the client saw it.
struct Arrival {
    Bytes bytes;
    std::chrono::steady_clock::time_point when;
};

class Client {
public:
    Client(const char* name, std::vector<std::string> inputs, bool withOutput) {
        jack_status_t status{};
        client_ = jack_client_open(name, JackNoStartServer, &status);
        if (!client_) return;
        for (const auto& input : inputs) {
            inputs_.push_back(jack_port_register(client_, input.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0));
            received_.push_back(jack_ringbuffer_create(4 << 20));
        }
        if (withOutput) output_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        toSend_ = jack_ringbuffer_create(1 << 16);
        jack_set_process_callback(client_, &Client::process, this);
        jack_set_xrun_callback(client_, &Client::xrun, this);
        jack_activate(client_);
    }
    ~Client() {
        if (client_) {
            jack_deactivate(client_);
            jack_client_close(client_);
        }
        for (auto* r : received_) jack_ringbuffer_free(r);
        if (toSend_) jack_ringbuffer_free(toSend_);
    }
    bool ok() const { return client_ != nullptr; }
    // Cycles the server reported as late or lost since the client started (a busy machine's): a message
    // sent in one of them may not have reached its reader.
    int xruns() const { return xruns_.load(); }

    // Sends one message from the output port in the next cycle.
    void send(const Bytes& message) {
        uint32_t size = static_cast<uint32_t>(message.size());
        jack_ringbuffer_write(toSend_, reinterpret_cast<const char*>(&size), sizeof size);
        jack_ringbuffer_write(toSend_, reinterpret_cast<const char*>(message.data()), size);
    }

    // Takes what the input port has received since the last call.
    std::vector<Arrival> take(size_t port = 0) {
        std::vector<Arrival> out;
        jack_ringbuffer_t* ring = received_[port];
        for (;;) {
            Header header;
            // The process callback writes an event's header and its bytes one after the other: take it
            // only once both are there.
            if (jack_ringbuffer_read_space(ring) < sizeof header) break;
            jack_ringbuffer_peek(ring, reinterpret_cast<char*>(&header), sizeof header);
            if (jack_ringbuffer_read_space(ring) < sizeof header + header.size) break;
            jack_ringbuffer_read_advance(ring, sizeof header);
            Arrival arrival;
            arrival.bytes.resize(header.size);
            jack_ringbuffer_read(ring, reinterpret_cast<char*>(arrival.bytes.data()), header.size);
            arrival.when = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(header.when));
            out.push_back(std::move(arrival));
        }
        return out;
    }

    // Everything that arrives until total bytes have come (or the timeout).
    std::vector<Arrival> collect(size_t total, std::chrono::milliseconds timeout, size_t port = 0) {
        std::vector<Arrival> all;
        size_t bytes = 0;
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (bytes < total && std::chrono::steady_clock::now() < deadline) {
            for (auto& a : take(port)) {
                bytes += a.bytes.size();
                all.push_back(std::move(a));
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return all;
    }

private:
    struct Header {
        uint32_t size;
        std::chrono::steady_clock::rep when;
    };
    static int process(jack_nframes_t frames, void* self) {
        auto* c = static_cast<Client*>(self);
        auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        for (size_t p = 0; p < c->inputs_.size(); ++p) {
            void* buffer = jack_port_get_buffer(c->inputs_[p], frames);
            uint32_t count = jack_midi_get_event_count(buffer);
            for (uint32_t i = 0; i < count; ++i) {
                jack_midi_event_t event;
                if (jack_midi_event_get(&event, buffer, i) != 0) continue;
                Header header{static_cast<uint32_t>(event.size), now};
                jack_ringbuffer_write(c->received_[p], reinterpret_cast<const char*>(&header), sizeof header);
                jack_ringbuffer_write(c->received_[p], reinterpret_cast<const char*>(event.buffer), event.size);
            }
        }
        if (c->output_) {
            void* buffer = jack_port_get_buffer(c->output_, frames);
            jack_midi_clear_buffer(buffer);
            uint32_t size = 0;
            while (jack_ringbuffer_read_space(c->toSend_) >= sizeof size) {
                jack_ringbuffer_peek(c->toSend_, reinterpret_cast<char*>(&size), sizeof size);
                if (jack_ringbuffer_read_space(c->toSend_) < sizeof size + size) break;
                jack_ringbuffer_read_advance(c->toSend_, sizeof size);
                if (size > sizeof c->message_) break;
                jack_ringbuffer_read(c->toSend_, reinterpret_cast<char*>(c->message_), size);
                jack_midi_event_write(buffer, 0, c->message_, size);
            }
        }
        return 0;
    }
    static int xrun(void* self) {
        ++static_cast<Client*>(self)->xruns_;
        return 0;
    }
    jack_client_t* client_ = nullptr;
    std::atomic<int> xruns_{0};
    std::vector<jack_port_t*> inputs_;
    std::vector<jack_ringbuffer_t*> received_;
    jack_port_t* output_ = nullptr;
    jack_ringbuffer_t* toSend_ = nullptr;
    uint8_t message_[4096];
};

}  // namespace jacktest
