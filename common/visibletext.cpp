// Control bytes of names made visible (visibletext.h).
#include "common/visibletext.h"

void makeTextVisible(char* text) {
    for (; *text; ++text) {
        unsigned char byte = (unsigned char)*text;
        if (byte < 0x20 || byte == 0x7F) *text = CONTROL_SUBSTITUTE;
    }
}
