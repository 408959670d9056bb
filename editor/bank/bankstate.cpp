// The bank files' program-wide state.
#include "bank/bank.h"

PatchIndex bankIndex;
PatchIndex scanIndex;

char selectedCbkPath[PATH_SIZE];
char openBankPath[PATH_SIZE];
char bankDirectory[PATH_SIZE];

short chosenIndex;
short loadedIndex;
short rememberedSelection;
short base;
