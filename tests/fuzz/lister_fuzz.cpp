// Fuzz target: whole bank files through the lister's acceptance and row formatting.
// No input may crash it, read outside the data or the sample table, or make a row outgrow its line;
// the lister's own size check must accept exactly what the size rule allows.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/patchrecord.h"
#include "lister/listing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool filled = (fillSampleNames(), true);
    (void)filled;
    // The rule: at least one and at most 192 whole records (the framing of the first record follows).
    bool sizeAllowed = size > 0 && size <= MAX_BANK_SIZE && size % PATCH_SIZE == 0;
    if ((bankSizeProblem((long)size) == nullptr) != sizeAllowed) __builtin_trap();
    // Rows must hold for any bytes, so every whole record is formatted, accepted or not.
    char line[LINE_SIZE];
    for (size_t i = 0; i + PATCH_SIZE <= size; i += PATCH_SIZE) {
        int length = formatRow(data + i, line);
        if (length < 2 || length >= LINE_SIZE || line[length] != 0 || std::strcmp(line + length - 2, "\r\n") != 0)
            __builtin_trap();
    }
    return 0;
}
