// Loading the system MIDI back-end on first need: its shared module lies in lib/zantra/ beside the running
// binary's directory (bin/), found from the binary's own path, not from the environment. A program
// whose devices come from the device file never loads it, nor RtMidi, ALSA and JACK with it; nor does
// one on a machine where no ALSA sequencer and no JACK server can answer.
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "midi_backend.h"
#include "registry.h"
#include "system_presence.h"

namespace midi {

namespace {

const SystemBackEnd* loadSystemBackEnd() {
    std::string path = paths::suitePath("lib/zantra/zantra-midi-system.so");
    // Bound lazily, as the libraries were when the program loaded them at its start (the module itself
    // is linked with no undefined symbols). Never closed: the devices it lists hold its code until the
    // process ends.
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "zantra: cannot load the system MIDI back-end, so there are no MIDI devices: %s\n",
                     dlerror());
        return nullptr;
    }
    auto entry = reinterpret_cast<SystemEntry>(dlsym(module, ZANTRA_MIDI_SYSTEM_ENTRY));
    const SystemBackEnd* found = entry ? entry() : nullptr;
    if (found == nullptr || found->size != sizeof(SystemBackEnd) || found->deviceSize != sizeof(Device)) {
        std::fprintf(stderr, "zantra: %s is not the system MIDI back-end of this build, so there are no MIDI devices\n",
                     path.c_str());
        return nullptr;
    }
    return found;
}

}  // namespace

void listSystemDevices(DeviceList& list) {
    // With neither an ALSA sequencer nor a JACK server to ask there are no ports, and no reason to load
    // the module and its libraries (about 3 ms), nor to try a JACK client (another 3).
    if (!alsaSequencerMayAnswer() && !jackServerMayAnswer()) return;
    static const SystemBackEnd* const backEnd = loadSystemBackEnd();
    if (backEnd) backEnd->listDevices(list, paths::programName().c_str());
}

}  // namespace midi
