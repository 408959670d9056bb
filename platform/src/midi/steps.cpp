// Script steps of the MIDI service on the open input device: "midiin HH HH HH", one whole short message
// arriving; "midibytes HH ...", any bytes arriving as the device's driver hands them over (a piece of the
// input's byte stream: broken messages, system exclusive, real-time bytes inside a message).
#include <string>
#include <vector>

#include "automation.h"
#include "midi_backend.h"
#include "services.h"

namespace {

bool hexByte(const std::string& word, uint8_t& value) {
    if (word.empty() || word.size() > 2) return false;
    unsigned result = 0;
    for (char c : word) {
        result <<= 4;
        if (c >= '0' && c <= '9') result |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') result |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') result |= static_cast<unsigned>(c - 'A' + 10);
        else return false;
    }
    value = static_cast<uint8_t>(result);
    return true;
}

bool hexBytes(const std::vector<std::string>& words, const char* name, std::vector<uint8_t>& bytes,
              std::string& error) {
    size_t first = !words.empty() && words[0] == name ? 1 : 0;
    for (size_t i = first; i < words.size(); ++i) {
        uint8_t value = 0;
        if (!hexByte(words[i], value)) {
            error = "not a hexadecimal byte: " + words[i];
            return false;
        }
        bytes.push_back(value);
    }
    return true;
}

bool deliver(const std::vector<uint8_t>& bytes, std::string& error) {
    if (!midi::deliverToOpenInput(bytes.data(), bytes.size())) {
        error = "no MIDI input device is open";
        return false;
    }
    return true;
}

bool midiinStep(HWND, const std::vector<std::string>& words, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!hexBytes(words, "midiin", bytes, error)) return false;
    // F7 only ends a system-exclusive message; no device delivers it alone.
    size_t length = bytes.empty() || bytes[0] == 0xF7 ? 0 : midi::shortLength(bytes[0]);
    if (length == 0) {
        error = "a short message starts with a status byte (80 to FF, not F0 or F7)";
        return false;
    }
    if (bytes.size() != length) {
        error = "this status takes " + std::to_string(length) + " bytes";
        return false;
    }
    for (size_t i = 1; i < bytes.size(); ++i) {
        if (bytes[i] >= 0x80) {
            error = "a data byte is 00 to 7F";
            return false;
        }
    }
    return deliver(bytes, error);
}

bool midibytesStep(HWND, const std::vector<std::string>& words, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!hexBytes(words, "midibytes", bytes, error)) return false;
    if (bytes.empty()) {
        error = "no bytes";
        return false;
    }
    return deliver(bytes, error);
}

}  // namespace

void registerMidiSteps() {
    automation::registerStep("midiin", midiinStep);
    automation::registerStep("midibytes", midibytesStep);
    automation::registerEndingHook(midi::endAtMessageBoundary);
}
