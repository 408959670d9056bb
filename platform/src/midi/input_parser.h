// The MIDI input as a byte stream: what a port delivers, in whatever pieces, becomes whole short messages.
//   - A real-time byte (F8 to FE) is a message of its own wherever it comes, also inside another message,
//     which goes on around it. A System Reset (FF) between messages passes too; inside a message it is
//     taken for a broken line: it ends that message with nothing sent, and it and further Resets are
//     dropped until the next status byte.
//   - A system-exclusive message (F0) is skipped (no input buffers are given); it ends at F7 or at any
//     other status byte that is not real-time, which then starts its own message.
//   - A channel or system common message passes only whole: its status and the number of data bytes the
//     status takes, each below 80. A status byte that comes before the message is whole drops it.
//   - Running status: data bytes after a whole channel message repeat its status; a system common
//     message ends that. Undefined statuses (F4, F5) and an F7 outside system exclusive end the message
//     in progress and are dropped.
#pragma once

#include <cstddef>
#include <cstdint>

namespace midi {

class InputParser {
public:
    // Calls emit(packed) for every whole message: the status in the low byte, then the data bytes.
    template <class Emit>
    void feed(const uint8_t* bytes, size_t size, Emit&& emit) {
        for (size_t i = 0; i < size; ++i) {
            uint8_t byte = bytes[i];
            if (byte >= 0xF8) {
                if (byte == 0xFF && (inSysex_ || pending_ || have_ > 0 || broken_)) {
                    reset();
                    broken_ = true;
                    continue;
                }
                emit(uint32_t{byte});
                continue;
            }
            if (byte >= 0x80) {
                startMessage(byte);
                if (status_ == 0xF6) {
                    emit(uint32_t{byte});
                    reset();
                }
                continue;
            }
            if (inSysex_ || status_ == 0) continue;
            message_ |= uint32_t{byte} << (8 * ++have_);
            if (have_ < need_) continue;
            emit(message_);
            pending_ = false;
            if (status_ < 0xF0) {
                message_ = status_;  // running status
                have_ = 0;
            } else {
                status_ = 0;
                have_ = need_ = 0;
            }
        }
    }

    // Forgets a message in progress (the input was stopped or reset).
    void reset() {
        inSysex_ = pending_ = broken_ = false;
        status_ = 0;
        message_ = 0;
        have_ = need_ = 0;
    }

private:
    void startMessage(uint8_t status) {
        reset();
        if (status == 0xF0) {
            inSysex_ = true;
            return;
        }
        if (status == 0xF4 || status == 0xF5 || status == 0xF7) return;
        status_ = status;
        message_ = status;
        pending_ = true;
        if (status < 0xF0) need_ = (status & 0xE0) == 0xC0 ? 1 : 2;
        else need_ = status == 0xF2 ? 2 : status == 0xF6 ? 0 : 1;
    }

    bool inSysex_ = false;
    bool pending_ = false;  // a status byte came and its message is not whole yet
    bool broken_ = false;   // a System Reset broke a message: until the next status, Resets are dropped too
    uint8_t status_ = 0;    // of the message in progress (or the running status); 0: none
    uint32_t message_ = 0;  // packed so far
    unsigned have_ = 0;     // data bytes so far
    unsigned need_ = 0;     // data bytes the status takes
};

}  // namespace midi
