// Fuzz target: the Standard MIDI File reader and the timeline on any bytes.
#include <cstddef>
#include <cstdint>

#include "smf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    smf::Song song;
    if (smf::read(data, size, song) != smf::Result::Ok) return 0;
    smf::Timeline timeline = smf::schedule(song);
    // Every event's bytes lie inside the song's data; reading them lets the sanitizer check it.
    unsigned sum = 0;
    uint64_t previous = 0;
    for (const smf::Cue& cue : timeline.cues) {
        const smf::Event& event = *cue.event;
        if (cue.microseconds < previous) __builtin_trap();  // time never runs backwards
        previous = cue.microseconds;
        if (event.kind == smf::EventKind::SystemExclusive || event.kind == smf::EventKind::Escape) {
            if (uint64_t{event.offset} + event.length > song.bytes.size()) __builtin_trap();
            for (uint32_t i = 0; i < event.length; ++i) sum += song.bytes[event.offset + i];
        } else if (event.kind == smf::EventKind::Channel) {
            if (event.status < 0x80 || event.status >= 0xF0 || event.data1 >= 0x80 || event.data2 >= 0x80)
                __builtin_trap();
        }
    }
    if (timeline.endMicroseconds < previous) __builtin_trap();
    return static_cast<int>(sum & 0);
}
