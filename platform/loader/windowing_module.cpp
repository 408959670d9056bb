// The entry point of the windowing side's shared module: its calls, for the loader of programs that
// load it on first need. The module is linked with -Bsymbolic, so these are its own definitions
// even where the program defines forwarding stubs of the same names.
#include "windowing_calls.h"

extern "C" __attribute__((visibility("default"))) const windowing::Calls* zantra_windowing_calls() {
    static const windowing::Calls calls = {
        sizeof(windowing::Calls),
#define ZANTRA_WINDOWING_ENTRY_OF(member, function) &function,
        ZANTRA_WINDOWING_CALLS(ZANTRA_WINDOWING_ENTRY_OF)
#undef ZANTRA_WINDOWING_ENTRY_OF
    };
    return &calls;
}
