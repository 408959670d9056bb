// The uploader's acceptance of a bank file: the size rules and the framing of the first record.
// Free of the platform layer, so that the fuzz target can call it on any buffer.
#pragma once

#define BANK_ACCEPTED 0
#define BANK_TOO_LONG 3     // more than 192 records
#define BANK_SIZE_WEIRD 14  // not a whole number of records
#define BANK_CORRUPTED 15   // no framed first record (an empty file has none)

// The refusal of a bank of size bytes, judged by its size alone, or BANK_ACCEPTED.
int checkBankSize(long size);
// The refusal of the bank's contents: only the first record is checked, the others go out as they are.
int checkFirstRecord(const unsigned char* bank, long size);
