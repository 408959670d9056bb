// Fuzz target: whole bank files through the uploader's acceptance.
// No input may crash it or read outside the data, and what it accepts must be a sendable bank.
#include <cstddef>
#include <cstdint>

#include "common/patchrecord.h"
#include "uploader/bankcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int bySize = checkBankSize((long)size);
    // The first record is checked whatever the size said: it must not read beyond short data.
    int byContents = checkFirstRecord(data, (long)size);
    bool accepted = bySize == BANK_ACCEPTED && byContents == BANK_ACCEPTED;
    bool sendable = size > 0 && size <= MAX_BANK_SIZE && size % PATCH_SIZE == 0 && data[0] == 0xF0 &&
                    data[PATCH_SIZE - 1] == 0xF7;
    if (accepted && !sendable) __builtin_trap();
    return 0;
}
