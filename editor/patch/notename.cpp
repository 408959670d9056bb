// The text of a note number, as the note lists and the playing gadgets show it.
#include <cstdio>

#include "patch/catalogue.h"

void formatNoteName(char* text, int note) {
    if (note == 60)
        snprintf(text, NOTE_NAME_SIZE, "C (mid)");
    else if (note >= 0 && note < NOTE_LIST_COUNT)
        snprintf(text, NOTE_NAME_SIZE, "%s %d", NoteNameTable[note % 12], note / 12);
    else
        snprintf(text, NOTE_NAME_SIZE, "%d", note);  // not a MIDI note: shown as stored
}
