// Fuzz target: whole bank files through the lister's acceptance and row formatting.
// No input may crash it, read outside the data or the sample table, or make a row outgrow its line.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/patchrecord.h"
#include "lister/listing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool filled = (fillSampleNames(), true);
    (void)filled;
    // The lister's checks: the size first, then the framing of the first record only.
    bool accepted = size > 0 && size <= MAX_BANK_SIZE && size % PATCH_SIZE == 0 && isFramedPatch(data);
    // Rows must hold for any bytes, so every whole record is formatted, accepted or not.
    char line[LINE_SIZE];
    for (size_t i = 0; i + PATCH_SIZE <= size; i += PATCH_SIZE) {
        int length = formatRow(data + i, line);
        if (length < 2 || length >= LINE_SIZE || line[length] != 0 || std::strcmp(line + length - 2, "\r\n") != 0)
            __builtin_trap();
    }
    (void)accepted;
    return 0;
}
