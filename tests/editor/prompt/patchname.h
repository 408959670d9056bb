// What the rename and prompt tests share: the script that loads a patch and renames it, and the capture as messages.
#pragma once

#include <string>
#include <vector>

#include "korvan_e2e.h"

namespace patchname {

const char* const changed = "Patch has changed. Do you want to save the changes?";

// Chooses the output, loads patch `index` of the bank on the command line.
inline std::string loading(int index) {
    return std::string(korvan::chooseOutput) + "\ndialog Load Patch: select 101 " + std::to_string(index) +
           "; push 1\n";
}

// Opens the Patch Name dialog and types name over the field, then pushes OK.
inline std::string renaming(const std::string& name) {
    return "command 107\ndialog Patch Name: type 101 " + name + "; push 1\n";
}

// The capture's messages in order: whole system-exclusive messages and channel messages.
inline std::vector<std::string> midiMessages(const std::string& capture) {
    std::vector<std::string> messages;
    for (size_t at = 0; at < capture.size();) {
        unsigned char status = (unsigned char)capture[at];
        size_t length = 1;
        if (status == 0xF0) {
            size_t end = capture.find('\xF7', at);
            length = end == std::string::npos ? capture.size() - at : end - at + 1;
        } else if ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) {
            length = 2;
        } else if (status >= 0x80 && status < 0xF0) {
            length = 3;
        }
        messages.push_back(capture.substr(at, length));
        at += length;
    }
    return messages;
}

// The patches of the capture, in order.
inline std::vector<std::string> patchesSent(const std::string& capture) {
    std::vector<std::string> patches;
    for (const std::string& message : midiMessages(capture))
        if ((unsigned char)message[0] == 0xF0) patches.push_back(message);
    return patches;
}

// The 24 name bytes (parameters 0 to 11) of a record, as hexadecimal.
inline std::string nameBytes(const std::string& record) { return korvan::hex(record.substr(7, 24)); }

}  // namespace patchname
