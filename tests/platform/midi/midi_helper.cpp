// A second process for the MIDI tests: lists the devices, opens, holds or sends through one of them.
//   midi_helper list                      the devices, twice, as "out|in <wMid> <wPid> <name>"
//   midi_helper open-out|open-in NAME     open and close; prints "open <result>" and "close <result>"
//   midi_helper hold-out|hold-in NAME     open, print "open <result>", keep it until standard input ends
//   midi_helper send-out NAME HH...       the bytes as one long message; prints "sent <result>"
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform.h"

// The layer's window services ask every program for its resources; this one has none.
const ResourceTable programResources = {};

namespace {

UINT outputNamed(const char* name) {
    for (UINT i = 0; i < midiOutGetNumDevs(); ++i) {
        MIDIOUTCAPS caps{};
        if (midiOutGetDevCaps(i, &caps, sizeof caps) == MMSYSERR_NOERROR && std::strcmp(caps.szPname, name) == 0)
            return i;
    }
    return static_cast<UINT>(-1);
}

UINT inputNamed(const char* name) {
    for (UINT i = 0; i < midiInGetNumDevs(); ++i) {
        MIDIINCAPS caps{};
        if (midiInGetDevCaps(i, &caps, sizeof caps) == MMSYSERR_NOERROR && std::strcmp(caps.szPname, name) == 0)
            return i;
    }
    return static_cast<UINT>(-1);
}

void list() {
    for (int pass = 0; pass < 2; ++pass) {
        for (UINT i = 0; i < midiOutGetNumDevs(); ++i) {
            MIDIOUTCAPS caps{};
            if (midiOutGetDevCaps(i, &caps, sizeof caps) == MMSYSERR_NOERROR)
                std::printf("out %u %u %s\n", caps.wMid, caps.wPid, caps.szPname);
        }
        for (UINT i = 0; i < midiInGetNumDevs(); ++i) {
            MIDIINCAPS caps{};
            if (midiInGetDevCaps(i, &caps, sizeof caps) == MMSYSERR_NOERROR)
                std::printf("in %u %u %s\n", caps.wMid, caps.wPid, caps.szPname);
        }
    }
}

void waitForEndOfInput() {
    char buffer[64];
    while (read(0, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "list") {
        auto start = std::chrono::steady_clock::now();
        UINT count = midiOutGetNumDevs();
        auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        std::printf("count %u in %lld us\n", count, static_cast<long long>(took.count()));
        list();
        return 0;
    }
    if (argc < 3) return 2;
    if (command == "open-out" || command == "hold-out" || command == "send-out") {
        HMIDIOUT out = nullptr;
        MMRESULT result = midiOutOpen(&out, outputNamed(argv[2]), 0, 0, CALLBACK_NULL);
        std::printf("open %u\n", result);
        if (result != MMSYSERR_NOERROR) return 1;
        if (command == "hold-out") {
            waitForEndOfInput();
            return 0;
        }
        if (command == "send-out") {
            std::vector<char> bytes;
            for (int i = 3; i < argc; ++i) bytes.push_back(static_cast<char>(std::strtoul(argv[i], nullptr, 16)));
            MIDIHDR header{};
            header.lpData = bytes.data();
            header.dwBufferLength = static_cast<DWORD>(bytes.size());
            midiOutPrepareHeader(out, &header, sizeof header);
            result = midiOutLongMsg(out, &header, sizeof header);
            while (result == MMSYSERR_NOERROR && !(std::atomic_ref<DWORD>(header.dwFlags).load() & MHDR_DONE))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            midiOutUnprepareHeader(out, &header, sizeof header);
            std::printf("sent %u\n", result);
        }
        std::printf("close %u\n", midiOutClose(out));
        return 0;
    }
    if (command == "open-in" || command == "hold-in") {
        HMIDIIN in = nullptr;
        MMRESULT result = midiInOpen(&in, inputNamed(argv[2]), 0, 0, CALLBACK_NULL);
        std::printf("open %u\n", result);
        if (result != MMSYSERR_NOERROR) return 1;
        if (command == "hold-in") {
            waitForEndOfInput();
            return 0;
        }
        std::printf("close %u\n", midiInClose(in));
        return 0;
    }
    return 2;
}
