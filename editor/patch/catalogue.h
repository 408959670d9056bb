// The parameter catalogue: what every parameter means, the values the panels write and how a value is shown.
#pragma once

#include "common/samplenames.h"
#include "patch/nametables.h"
#include "patch/paramoffsets.h"

// How a stored value is shown. A stored value outside an entry's range is shown as stored.
enum ParameterShownAs {
    SHOWN_AS_TEXT,             // a name character
    SHOWN_AS_NUMBER,           // "%d"
    SHOWN_AS_NOTE_NAME,        // formatNoteName; list position = note number
    SHOWN_AS_TABLE_ROW,        // row "value" of the entry's name table
    SHOWN_AS_SAMPLE,           // getSamplePosition into the sample list
    SHOWN_AS_LINK,             // -1 as " [ none ]", else the bank's patch with that preset number
    SHOWN_AS_TICKED_AT_0,      // check box ticked when the value is 0 (Hold, Polyphonic)
    SHOWN_AS_TICKED_AT_1,      // check box ticked when the value is 1 (Reverse)
    NOT_EDITED,                // kept as loaded, sent and saved unchanged
};

// One parameter, or a group of consecutive parameters with the same meaning.
struct ParameterEntry {
    short firstOffset;
    short lastOffset;             // equal to firstOffset for a single parameter
    short minimum;                // the values the panels write
    short maximum;
    short shownAs;                // a ParameterShownAs
    const char* const* rows;      // the name table of SHOWN_AS_TABLE_ROW, else 0
    short rowCount;
    const char* meaning;          // the panel's label
};

// Ordered by offset. The sampled-source rows carry Source 1's offsets and stand for Source 2 as well.
extern const ParameterEntry ParameterCatalogue[];
extern const int ParameterCatalogueCount;

// The entry of the parameter at a parameter offset (Source 2 offsets give the Source 1 entry); 0 for
// an offset that is not a parameter's.
const ParameterEntry* findParameter(int offset);

// Note names: "C (mid)" for 60, else the pitch class and octave ("C# 5"); note lists hold notes 0 to 127.
#define NOTE_NAME_SIZE 12   // bytes of a note name buffer
#define NOTE_LIST_COUNT 128
void formatNoteName(char* text, int note);

// The sample list: position 0 is "[ none ]", positions 1 to 255 the rows of SampleNameTable. A
// position q is stored as value 1280 + q: low byte q and bank byte 10 below 128, else low byte
// q - 128 and bank byte 11.
#define SAMPLE_LIST_COUNT 256
#define NO_SAMPLE_TEXT "[ none ]"
// Position 0 and positions outside the list read "[ none ]".
const char* sampleListText(int position);
// The list position shown for the sample of the source block starting at offset 53 or 89.
int getSamplePosition(const unsigned char* record, int offset);
// Stores a list position (0 to 255) into any record, as setSamplePosition does; -1 for a position
// outside the list.
int putSamplePosition(unsigned char* record, int offset, int position);
// Stores a list position (0 to 255) into the working patch as one edit; 0 when stored, -1 (nothing
// written, no edit) for a position outside the list.
int setSamplePosition(int offset, int position);
