// The uploader's acceptance of a bank file.
#include "uploader/bankcheck.h"

#include "common/patchrecord.h"

int checkBankSize(long size) {
    if (size > MAX_BANK_SIZE) return BANK_TOO_LONG;
    if (size % PATCH_SIZE != 0) return BANK_SIZE_WEIRD;
    // An empty file passes the remainder test above, so it has to be refused here.
    if (size == 0) return BANK_CORRUPTED;
    return BANK_ACCEPTED;
}

int checkFirstRecord(const unsigned char* bank, long size) {
    // The length is tested first, so isFramedPatch is not called on less than one record.
    if (size < PATCH_SIZE || !isFramedPatch(bank)) return BANK_CORRUPTED;
    return BANK_ACCEPTED;
}
