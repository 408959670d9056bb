// The Sound menu's random source: a small generator of its own, so a fixed seed gives the same
// patches on every build and every run.
#include "design/design.h"

static uint64_t randomState;

// Every seed, 0 among them, starts a full-period state.
void seedRandom(uint64_t seed) { randomState = seed; }

// splitmix64: one addition and three mixing steps per number.
uint64_t nextRandom() {
    uint64_t z = (randomState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int randomBelow(int count) {
    if (count < 2) return 0;
    return (int)(((nextRandom() >> 32) * (uint64_t)count) >> 32);
}
