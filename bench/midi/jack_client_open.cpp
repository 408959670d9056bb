// A JACK client's own open, alone, as a program pays it once: this fresh process opens one client on the
// server of $JACK_DEFAULT_SERVER (never starting one) and prints how long jack_client_open took, in
// microseconds; time_jack_output.sh sets it beside Dorvex's run.
#include <jack/jack.h>

#include <chrono>
#include <cstdio>

namespace {
void silent(const char*) {}
}  // namespace

int main() {
    jack_set_error_function(silent);
    jack_set_info_function(silent);
    jack_status_t status{};
    auto start = std::chrono::steady_clock::now();
    jack_client_t* client = jack_client_open("zantra-open-time", JackNoStartServer, &status);
    auto end = std::chrono::steady_clock::now();
    if (!client) {
        std::fprintf(stderr, "jack_client_open_time: no JACK server answers\n");
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(end - start).count()));
    jack_client_close(client);
    return 0;
}
