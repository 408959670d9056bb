// The wall clock that the private-profile cache reads, replaceable so that tests can age a file.
#pragma once

#include <ctime>

namespace wallclock {

// Seconds as time() gives them, from the clock set last (the system's when none is set).
time_t now();
// The same clock to the nanosecond (whole seconds from a clock that was set).
timespec precise();
// null: the system's clock again.
void set(time_t (*clock)());

}  // namespace wallclock
