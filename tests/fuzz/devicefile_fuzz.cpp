// Fuzz target: any text as a MIDI device file. No input may crash the parser; every device it keeps
// has a name that fits MIDIOUTCAPS, a way to open it and a pacing that moves on, and every line it
// skips is named once in its problems.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "midi_backend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    midi::DeviceList list;
    std::vector<std::string> problems;
    bool clean = midi::parseDeviceFile(text, "/nonexistent", list, problems);
    if (clean != problems.empty()) __builtin_trap();
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    if (list.outputs.size() + list.inputs.size() + problems.size() > lines + 1) __builtin_trap();
    // The ports are never opened here: an output would create its capture file.
    for (const midi::Device& device : list.outputs) {
        if (device.name.size() >= MAXPNAMELEN || !device.openOutput || device.openInput) __builtin_trap();
        if (device.pacing.baud && device.pacing.pieceSize == 0) __builtin_trap();
        if (device.lockKey.rfind("file-out-", 0) != 0) __builtin_trap();
    }
    for (const midi::Device& device : list.inputs) {
        if (device.name.size() >= MAXPNAMELEN || !device.openInput || device.openOutput) __builtin_trap();
        if (device.lockKey.rfind("file-in-", 0) != 0) __builtin_trap();
    }
    return 0;
}
