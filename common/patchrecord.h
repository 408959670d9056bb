// The patch record: one 265-byte preset-data message, its 14-bit value codec and the framing check.
#pragma once

#define PATCH_SIZE 265          // bytes of one record
#define MAX_PATCHES 192         // records a bank may hold
#define MAX_BANK_SIZE (PATCH_SIZE * MAX_PATCHES)
#define PRESET_OFFSET 5         // the preset number, read with getParam like a parameter
#define PARAM_OFFSET(p) (7 + 2 * (p))

// The 16-bit signed value at a parameter offset: low 7 bits, next 7 bits, sign from bit 6 of the high byte.
short getParam(const unsigned char* record, int offset);

// Character i (0 to 11) of the patch name: the low byte, plus 128 when bit 0 of the high byte is set.
// This reads both the stored form of characters from 0x80 (high byte 0x7F) and a high byte of 1.
unsigned char getNameChar(const unsigned char* record, int i);

// The preset number as the editor keeps it: (byte 5 + (byte 6 shifted left by 7)) modulo 256.
unsigned char getPresetByte(const unsigned char* record);

// Whether bytes 0 to 4 are F0 18 04 00 01 and byte 264 is F7; the data bytes are not examined.
int isFramedPatch(const unsigned char* record);
