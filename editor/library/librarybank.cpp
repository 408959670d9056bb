// The banks in the window: reading one whole, and moving, swapping, copying and removing sounds.
// A slot keeps its preset number: an upload puts each sound where the list shows it.
#include <cctype>
#include <cstring>

#include "library/library.h"
#include "patch/catalogue.h"
#include "patch/paramoffsets.h"
#include "patch/patch.h"
#include "shell/messages.h"

// The name (parameters 0 to 11) and the preset number are not part of a sound.
#define NAME_END (NAME_OFFSET + 2 * NAME_LENGTH)

// Reads a bank with the scan's checks and messages; the list's bank is untouched on a failure.
int readLibraryBank(int bank, const char* path, HWND owner) {
    static LibraryBank read;
    // The static copy keeps the last call's contents, so it is cleared first: the count must start
    // at 0 and old marks must not return.
    memset(&read, 0, sizeof read);
    HFILE file = _lopen(path, OF_READ);
    const char* failure = 0;
    for (;;) {
        unsigned char record[PATCH_SIZE];
        // A failed open takes the value _lread gives on an error, so both end in the "not a valid
        // CBK file" message below.
        UINT got = file == HFILE_ERROR ? (UINT)-1 : _lread(file, record, PATCH_SIZE);
        if (got == PATCH_SIZE) {
            // The count is tested before the copy, which keeps read.count from running past the
            // end of the array.
            if (!isFramedPatch(record)) failure = "CBK file seems corrupted! Unable to open file.";
            else if (read.count == MAX_PATCHES) failure = "More than 192 patches found! Unable to open file.";
            else memcpy(read.records[read.count++], record, PATCH_SIZE);
            if (failure) break;
            continue;
        }
        // Less than a whole record arrived: 0 is the normal end once a record was read, while a
        // partial record or -1 refuses the file.
        if (got == 0 && read.count == 0) failure = "This file does not contain any patches!";
        else if (got != 0) failure = "This file is not a valid CBK file! Unable to open.";
        break;
    }
    if (file != HFILE_ERROR) _lclose(file);
    if (failure) {
        errorBox(owner, failure);
        return -1;
    }
    lstrcpy(read.path, path);
    libraryBank[bank] = read;
    // This copies from libraryBank, so it must follow the assignment above.
    takeFileCopy(bank);
    return 0;
}

int nextFreePreset(int bank) {
    const LibraryBank& b = libraryBank[bank];
    // With numbers 0, 1 and 3 in use the result is 2; -1 needs all 256 taken.
    for (int number = 0; number < 256; ++number) {
        int used = 0;
        for (int slot = 0; slot < b.count && !used; ++slot) used = getPresetByte(b.records[slot]) == number;
        if (!used) return number;
    }
    return -1;
}

void putSound(int bank, int slot, const unsigned char* record) {
    unsigned char* to = libraryBank[bank].records[slot];
    // The number is saved first because the copy overwrites the whole slot; memmove also allows
    // the record to be the slot itself.
    unsigned char number[2] = {to[5], to[6]};
    memmove(to, record, PATCH_SIZE);
    to[5] = number[0];
    to[6] = number[1];
}

int appendSound(int bank, const unsigned char* record) {
    LibraryBank& b = libraryBank[bank];
    int number = nextFreePreset(bank);
    // Both refusals come before any change, so a failed append leaves the bank as it was.
    if (b.count >= MAX_PATCHES || number < 0) return -1;
    int slot = b.count++;
    memcpy(b.records[slot], record, PATCH_SIZE);
    // The number is split into seven low bits and the eighth, as MIDI data bytes stay below 128:
    // 130 becomes 2 and 1.
    b.records[slot][5] = (unsigned char)(number & 0x7F);
    b.records[slot][6] = (unsigned char)(number >> 7);
    b.marks[slot] = 0;
    return 0;
}

// The loaded slot moves with its sound when the sounds of the open bank shift.
static void followSound(int bank, int from, int to) {
    if (bank == OPEN_BANK && loadedSlot == from) loadedSlot = (short)to;
}

int moveSound(int bank, int from, int to) {
    LibraryBank& b = libraryBank[bank];
    if (from < 0 || from >= b.count || to < 0 || to >= b.count || from == to) return -1;
    unsigned char moving[PATCH_SIZE];
    memcpy(moving, b.records[from], PATCH_SIZE);
    // The tests use the slot as it was before the move. Moving 1 to 3 with slot 2 loaded sets
    // loadedSlot to 1 in the first step; testing that new value against from would then wrongly
    // send it to 3.
    short loaded = loadedSlot;
    int step = to > from ? 1 : -1;
    // Each pass fills a slot from its neighbour, which the next pass overwrites: A B C D with 1
    // moved to 3 becomes A C D B, the numbers staying in place.
    for (int slot = from; slot != to; slot += step) {
        putSound(bank, slot, b.records[slot + step]);
        if (bank == OPEN_BANK && loaded == slot + step) loadedSlot = (short)slot;
    }
    putSound(bank, to, moving);
    if (bank == OPEN_BANK && loaded == from) loadedSlot = (short)to;
    return 0;
}

int swapSounds(int bankA, int slotA, int bankB, int slotB) {
    if (slotA < 0 || slotA >= libraryBank[bankA].count || slotB < 0 || slotB >= libraryBank[bankB].count) return -1;
    if (bankA == bankB && slotA == slotB) return -1;
    unsigned char a[PATCH_SIZE];
    memcpy(a, libraryBank[bankA].records[slotA], PATCH_SIZE);
    short loaded = loadedSlot;
    putSound(bankA, slotA, libraryBank[bankB].records[slotB]);
    putSound(bankB, slotB, a);
    // Within the open bank, testing the live loadedSlot would let the second line undo the first.
    // A loaded sound that goes to the other bank leaves no slot loaded.
    if (bankA == OPEN_BANK && loaded == slotA) loadedSlot = bankB == OPEN_BANK ? (short)slotB : NO_SLOT;
    if (bankB == OPEN_BANK && loaded == slotB) loadedSlot = bankA == OPEN_BANK ? (short)slotA : NO_SLOT;
    return 0;
}

int removeSound(int bank, int slot) {
    LibraryBank& b = libraryBank[bank];
    // The last remaining sound cannot be removed: an empty bank can be neither saved nor read
    // back.
    if (slot < 0 || slot >= b.count || b.count == 1) return -1;
    // This must precede the shift, which may bring the loaded sound from the next slot into this
    // one.
    if (bank == OPEN_BANK && loadedSlot == slot) loadedSlot = NO_SLOT;
    for (int k = slot; k + 1 < b.count; ++k) {
        putSound(bank, k, b.records[k + 1]);
        followSound(bank, k + 1, k);
    }
    --b.count;
    // Only the vacated slot's marks are cleared; the others do not shift with their sounds, so the
    // caller must run updateChangedMarks.
    b.marks[b.count] = 0;
    return 0;
}

int soundsEqual(const unsigned char* a, const unsigned char* b) {
    // The bytes from PRESET_OFFSET up to NAME_END are skipped, so a renamed copy still counts as
    // equal.
    return memcmp(a, b, PRESET_OFFSET) == 0 && memcmp(a + NAME_END, b + NAME_END, PATCH_SIZE - NAME_END) == 0;
}

// Every record of both banks against every other: a pair with equal sounds marks both.
void markDuplicates() {
    // Old marks go first, since the search below only sets them; the changed marks stay.
    for (int bank = 0; bank < LIBRARY_BANKS; ++bank)
        for (int slot = 0; slot < libraryBank[bank].count; ++slot) libraryBank[bank].marks[slot] &= ~MARK_DUPLICATE;
    // A pair is compared once, because the inner search starts after the current slot or in the
    // next bank; hence both records are marked on a match.
    for (int bank = 0; bank < LIBRARY_BANKS; ++bank)
        for (int slot = 0; slot < libraryBank[bank].count; ++slot)
            for (int other = bank; other < LIBRARY_BANKS; ++other)
                for (int k = other == bank ? slot + 1 : 0; k < libraryBank[other].count; ++k)
                    if (soundsEqual(libraryBank[bank].records[slot], libraryBank[other].records[k])) {
                        libraryBank[bank].marks[slot] |= MARK_DUPLICATE;
                        libraryBank[other].marks[k] |= MARK_DUPLICATE;
                    }
}

void updateChangedMarks(int bank) {
    LibraryBank& b = libraryBank[bank];
    const LibraryFile& file = libraryFile[bank];
    for (int slot = 0; slot < b.count; ++slot) {
        // Slots are compared by position, so a swap of two different sounds marks both; a slot
        // past the file's count is changed without a comparison.
        int same = slot < file.count && memcmp(b.records[slot], file.records[slot], PATCH_SIZE) == 0;
        b.marks[slot] = (unsigned char)((b.marks[slot] & ~MARK_CHANGED) | (same ? 0 : MARK_CHANGED));
    }
}

void takeFileCopy(int bank) {
    libraryFile[bank].count = libraryBank[bank].count;
    memcpy(libraryFile[bank].records, libraryBank[bank].records, sizeof libraryFile[bank].records);
    updateChangedMarks(bank);
}

// Fewer records than the file holds is a change too (a sound moved away).
int bankIsChanged(int bank) {
    // Equal counts leave the answer to the marks, which must have been updated since the last
    // change.
    if (libraryBank[bank].count != libraryFile[bank].count) return 1;
    for (int slot = 0; slot < libraryBank[bank].count; ++slot)
        if (libraryBank[bank].marks[slot] & MARK_CHANGED) return 1;
    return 0;
}

// After its sound moved, the working patch (and its reference, the same sound as stored) carries
// the preset number of the slot it now lies in, so that Save Patch and the synthesiser find it there.
void noteLoadedSlotMoved() {
    if (loadedSlot == NO_SLOT || !patchIsLoaded()) return;
    const unsigned char* slot = libraryBank[OPEN_BANK].records[loadedSlot];
    workingPatch[5] = referencePatch[5] = slot[5];
    workingPatch[6] = referencePatch[6] = slot[6];
}

void sampleNameOf(const unsigned char* record, int source, char* name) {
    // The caller's buffer must have room for the whole sample text and its closing 0.
    lstrcpy(name, sampleListText(getSamplePosition(record, SOURCE_SAMPLE_OFFSET + source)));
}

static int containsText(const char* text, const char* wanted) {
    size_t length = strlen(wanted);
    for (const char* at = text; *at; ++at) {
        size_t i = 0;
        // The test of at[i] stops a match from running past the end of the text; the casts are
        // needed because tolower does not accept negative char values.
        while (i < length && at[i] &&
               tolower((unsigned char)at[i]) == tolower((unsigned char)wanted[i]))
            ++i;
        if (i == length) return 1;
    }
    return length == 0;
}

int matchesFind(int bank, int slot) {
    if (!findText[0]) return 1;
    const unsigned char* record = libraryBank[bank].records[slot];
    char name[NAME_LENGTH + 1];
    for (int i = 0; i < NAME_LENGTH; ++i) name[i] = (char)getNameChar(record, i);
    // The name has a fixed length and no terminator of its own, and containsText needs one.
    name[NAME_LENGTH] = 0;
    char sample[SAMPLE_NAME_SIZE + 8];
    if (containsText(name, findText)) return 1;
    static const int sources[2] = {SOURCE_1, SOURCE_2};
    for (int source : sources) {
        sampleNameOf(record, source, sample);
        if (containsText(sample, findText)) return 1;
    }
    return 0;
}
