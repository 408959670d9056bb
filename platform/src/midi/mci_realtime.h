// Real-time scheduling for the sequencer's player thread: asked of the kernel, else of the desktop's
// RealtimeKit service.
#pragma once

#include <pthread.h>

namespace mci {

// SCHED_FIFO at the player's priority (the user's RLIMIT_RTPRIO when lower) for thread, asked from any
// thread; 0 when granted, else the error number.
int askKernelForRealTime(pthread_t thread);
// Asks RealtimeKit on the system bus to make the calling thread real-time; true when granted. Without
// the service (no system bus, no rtkit, no libsystemd) it answers false at once.
bool askRealtimeKit();
// One line on standard error, once per process, that MIDI files play at normal priority.
void sayNoRealTime(int error);

}  // namespace mci
