// When the sequencer's player hands each message of a play to the output device: the measuring point of
// the playback benchmarks, which compare these times with the file's and with a bare sleeper's beside it.
// The player writes into the log given here with no allocation and no lock; the programs never set one.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <vector>

namespace mci {

struct HandingLog {
    std::chrono::steady_clock::time_point asked;              // the play's start (after a play in progress has been stopped): the file's time 0
    std::vector<std::chrono::steady_clock::time_point> handed;  // sized by the caller before the play
    std::atomic<size_t> count{0};                              // entries of handed written so far
};

// The plays from now on log into log (null: none). Set it while no play is in progress.
void watchHanding(HandingLog* log);

}  // namespace mci
