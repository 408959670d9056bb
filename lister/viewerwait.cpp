// Waiting for the text viewer to read the listing file, so that deleting it does not pull the file
// away from a viewer that reads it only after it has been started.
#include "lister/viewerwait.h"

#include <poll.h>
#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>

int watchListingFile(const char* path) {
    int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0) return -1;
    if (inotify_add_watch(watch, path, IN_CLOSE_NOWRITE | IN_CLOSE_WRITE) < 0) {
        close(watch);
        return -1;
    }
    return watch;
}

static long long nowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

void waitForReader(int watch, int timeoutMs) {
    if (watch < 0) return;
    long long deadline = nowMs() + timeoutMs;
    for (;;) {
        long long left = deadline - nowMs();
        if (left <= 0) break;
        pollfd ready = {watch, POLLIN, 0};
        if (poll(&ready, 1, (int)left) <= 0) continue;
        // Any event on the watch is a close of the file: the viewer has read it.
        char events[4096];
        if (read(watch, events, sizeof events) > 0) break;
    }
    close(watch);
}
