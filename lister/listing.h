// The lister's table: the sample name slots, the size rule, and one row of the listing from one record.
// Free of the platform layer, so that the fuzz target and the tests can call it on any buffer.
#pragma once

#include "common/samplenames.h"

#define LINE_SIZE 320                          // one line of the listing: a title with a 255-byte path fits
#define SAMPLE_SLOTS (SAMPLE_NAME_COUNT + 1)   // slot q names list position q; slot 0 is "-"
#define SAMPLE_SLOT_SIZE SAMPLE_NAME_SIZE      // at most 16 characters and the terminating zero

// Fills the sample name slots: "-" for position 0, then the rows of the sample name table.
void fillSampleNames();

// The list position of the sample of the source whose block starts at offset (53 or 89): the low
// byte, plus 128 when the high byte is 11. A low byte with bit 7 set gives a position beyond 255.
int getSamplePosition(const unsigned char* record, int offset);

// The lister's size rule for a bank of size bytes: the coded message of the first check it fails
// ("File too long! (E03)", "File size weird! (E04)", "CBK file seems corrupted! (E09)" for an empty
// file, which has no first record to frame), or null for a size it reads on.
const char* bankSizeProblem(long size);

// Row text of one 265-byte record into line (LINE_SIZE bytes), ending in CR LF; returns its length.
int formatRow(const unsigned char* record, char* line);
