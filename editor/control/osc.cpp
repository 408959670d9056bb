// liblo through the dynamic loader: its calls looked up once, by name, in the library itself.
#include "control/osc.h"

#include <dlfcn.h>

#include <cstdio>

// Opens the library at the first loadOsc and fills this table of function pointers by name.
// Callers go through osc only after loadOsc has returned 0. Either outcome is remembered, so a
// failed load is not tried again.
OscCalls osc;

static int oscLoaded;  // 1 loaded, -1 failed, 0 not tried

// One call by name; 0 when the library lacks it.
template <typename Call> static int lookUp(void* library, const char* name, Call& call) {
    call = reinterpret_cast<Call>(dlsym(library, name));
    if (call) return 0;
    fprintf(stderr, "korvan: %s has no %s\n", OSC_LIBRARY, name);
    return -1;
}

int loadOsc() {
    if (oscLoaded) return oscLoaded > 0 ? 0 : -1;
    // Failure is noted before the attempt, so both error returns below leave it standing; only the
    // last step turns it into 1.
    oscLoaded = -1;
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
    // library's names from resolving symbols of libraries loaded afterwards.
    void* library = dlopen(OSC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        fprintf(stderr, "korvan: cannot load %s for the session manager: %s\n", OSC_LIBRARY, reason ? reason : "");
        return -1;
    }
    // The results are or-ed (0 | -1 is -1) without stopping, so one run reports every missing
    // name.
    int failed = 0;
    failed |= lookUp(library, "lo_address_new_from_url", osc.address_new_from_url);
    failed |= lookUp(library, "lo_address_free", osc.address_free);
    failed |= lookUp(library, "lo_address_get_hostname", osc.address_get_hostname);
    failed |= lookUp(library, "lo_address_get_port", osc.address_get_port);
    failed |= lookUp(library, "lo_address_get_protocol", osc.address_get_protocol);
    failed |= lookUp(library, "lo_server_new_with_proto", osc.server_new_with_proto);
    failed |= lookUp(library, "lo_server_add_method", osc.server_add_method);
    failed |= lookUp(library, "lo_server_recv_noblock", osc.server_recv_noblock);
    failed |= lookUp(library, "lo_message_get_source", osc.message_get_source);
    failed |= lookUp(library, "lo_message_new", osc.message_new);
    failed |= lookUp(library, "lo_message_free", osc.message_free);
    failed |= lookUp(library, "lo_message_add_string", osc.message_add_string);
    failed |= lookUp(library, "lo_message_add_int32", osc.message_add_int32);
    failed |= lookUp(library, "lo_send_message_from", osc.send_message_from);
    if (failed) {
        // Pointers already found stay in osc but lead into the closed library: after -1 none may
        // be called.
        dlclose(library);
        return -1;
    }
    oscLoaded = 1;
    return 0;
}
