// Whether the system's MIDI servers can have ports, told from what their drivers and servers leave in the
// file system, without loading their libraries: the front loads the system module only when one may
// answer, and the module asks JACK only when a server may. Each test errs on the side of asking: where a
// trace might lie elsewhere (an environment that names another place), it answers yes.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace midi {

inline bool pathExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// libasound's sequencer opens /dev/snd/seq, or /dev/aloadSEQ where the kernel loads its module on demand.
inline bool alsaSequencerMayAnswer() {
    return pathExists("/dev/snd/seq") || pathExists("/dev/aloadSEQ");
}

// A client that may not start a server reaches one through its socket: JACK 2's in /dev/shm, named after
// the server and the user (jack_NAME_UID_0, or jack_NAME_0 for a server shared by all users); JACK 1's
// under /dev/shm/jack-UID; PipeWire's JACK library through PipeWire's own socket.
inline bool jackServerMayAnswer() {
    const char* named = std::getenv("JACK_DEFAULT_SERVER");
    std::string server = named && *named ? named : "default";
    if (pathExists("/dev/shm/jack_" + server + "_0")) return true;
    for (uid_t id : {getuid(), geteuid()}) {
        std::string uid = std::to_string(id);
        if (pathExists("/dev/shm/jack_" + server + "_" + uid + "_0") || pathExists("/dev/shm/jack-" + uid)) return true;
    }
    const char* remote = std::getenv("PIPEWIRE_REMOTE");
    if (remote && *remote) return true;
    for (const char* variable : {"PIPEWIRE_RUNTIME_DIR", "XDG_RUNTIME_DIR", "USERPROFILE"}) {
        const char* dir = std::getenv(variable);
        if (dir && *dir && pathExists(std::string(dir) + "/pipewire-0")) return true;
    }
    return pathExists("/run/pipewire/pipewire-0");
}

}  // namespace midi
