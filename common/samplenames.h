// The sample name table shared by the editor and the lister: the names of list positions 1 to 255.
#pragma once

#define SAMPLE_NAME_COUNT 255  // slots; slot i is list position i + 1
#define SAMPLE_NAME_SIZE 17    // bytes of a slot: at most 16 characters and the terminating zero

extern const char* const SampleNameTable[SAMPLE_NAME_COUNT];
