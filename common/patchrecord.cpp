// The patch record's value codec and framing check.
#include "common/patchrecord.h"

short getParam(const unsigned char* record, int offset) {
    unsigned short v = (unsigned short)(record[offset] + 128 * record[offset + 1]);
    // Bit 6 of the high byte lands on bit 13, so a negative value needs bits 14 and 15 set too: 7F
    // 7F gives 0x3FFF, then 0xFFFF, which is -1.
    if (record[offset + 1] & 0x40) v |= 0xC000;
    return (short)v;
}

unsigned char getNameChar(const unsigned char* record, int i) {
    const unsigned char* pair = record + PARAM_OFFSET(i);
    return (unsigned char)(pair[0] + ((pair[1] & 1) ? 128 : 0));
}

unsigned char getPresetByte(const unsigned char* record) {
    // The cast leaves only bit 0 of the high byte in effect: 7F 01 gives 255, 00 02 gives 0.
    return (unsigned char)(record[PRESET_OFFSET] + (record[PRESET_OFFSET + 1] << 7));
}

int isFramedPatch(const unsigned char* record) {
    static const unsigned char header[5] = {0xF0, 0x18, 0x04, 0x00, 0x01};
    for (int i = 0; i < 5; ++i)
        if (record[i] != header[i]) return 0;
    return record[PATCH_SIZE - 1] == 0xF7;
}
