// Loading the windowing side on first need: its shared module lies in lib/zantra/ beside the running
// binary's directory (bin/), found from the binary's own path, not from the environment. The
// program exports its symbols (--export-dynamic), so the module uses the program's base (one
// transcript, one script, one registry) rather than a copy of its own.
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "windowing_calls.h"

namespace {

char* programPath = nullptr;
const windowing::Calls* calls = nullptr;           // set before the module starts, for its own calls back
std::atomic<const windowing::Calls*> started{nullptr};  // set once it has started, for every thread
bool failed = false;

std::string modulePath() { return paths::suitePath("lib/zantra/zantra-windowing.so"); }

const windowing::Calls* open() {
    std::string path = modulePath();
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "zantra: cannot load the windowing side: %s\n", dlerror());
        return nullptr;
    }
    auto entry = reinterpret_cast<windowing::Entry>(dlsym(module, ZANTRA_WINDOWING_ENTRY));
    const windowing::Calls* found = entry ? entry() : nullptr;
    if (found == nullptr || found->size != sizeof(windowing::Calls)) {
        std::fprintf(stderr, "zantra: %s is not the windowing side of this build\n", path.c_str());
        return nullptr;
    }
    return found;
}

}  // namespace

namespace windowing {

// Nothing starts here: the module is loaded when the program first needs a window, a box or a dialog.
void start(char* path) { programPath = path; }

void stop() {
    if (const Calls* c = loaded()) c->stop();
}

const Calls* loaded() { return calls; }

const Calls* ready() { return started.load(std::memory_order_acquire); }

bool loadFailed() { return failed; }

const Calls* load() {
    if (calls != nullptr || failed) return calls;
    calls = open();
    if (calls == nullptr) {
        failed = true;
        return nullptr;
    }
    calls->start(programPath);
    started.store(calls, std::memory_order_release);
    return calls;
}

}  // namespace windowing
