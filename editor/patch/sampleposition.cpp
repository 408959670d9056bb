// The sample parameter of a source, read and written byte by byte as a position in the sample list.
#include "patch/catalogue.h"
#include "patch/patch.h"

// Bank bytes of the sample parameter: positions 0 to 127 and 128 to 255.
#define LOWER_SAMPLE_BANK 10
#define UPPER_SAMPLE_BANK 11

const char* sampleListText(int position) {
    if (position <= 0 || position >= SAMPLE_LIST_COUNT) return NO_SAMPLE_TEXT;
    return SampleNameTable[position - 1];
}

// A bank byte other than 10 or 11 is shown at its low byte alone.
int getSamplePosition(const unsigned char* record, int offset) {
    int position = record[offset] & 0x7F;
    if (record[offset + 1] == UPPER_SAMPLE_BANK) position += 128;
    return position;
}

int putSamplePosition(unsigned char* record, int offset, int position) {
    if (position < 0 || position >= SAMPLE_LIST_COUNT) return -1;
    if (position < 128) {
        record[offset] = (unsigned char)position;
        record[offset + 1] = LOWER_SAMPLE_BANK;
    } else {
        record[offset] = (unsigned char)(position - 128);
        record[offset + 1] = UPPER_SAMPLE_BANK;
    }
    return 0;
}

int setSamplePosition(int offset, int position) {
    if (putSamplePosition(workingPatch, offset, position) != 0) return -1;
    patchEdited(offset);
    return 0;
}
