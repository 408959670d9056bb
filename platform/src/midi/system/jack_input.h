// A JACK MIDI input of the system module's own: one client with one input port, connected from the port
// chosen, that hands every event as it came to the front's byte-stream reader. RtMidi's JACK input is not
// used because it joins every event after an F0 that lacks its F7 into one message it never delivers.
#pragma once

#include <memory>
#include <string>

#include "midi_backend.h"

namespace midi {

// Null when the server, the port or the connection is missing.
std::unique_ptr<InputPort> openJackInput(const std::string& client, const std::string& source, InputSink sink);

}  // namespace midi
