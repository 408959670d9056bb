// What `korvan --help` prints.
#include "platform.h"

const char ProgramName[] = "korvan";
const char ProgramUsage[] =
    "Usage: korvan [BANK.cbk]\n"
    "Edits one patch of a Wave Blaster bank file live: every change is sent to the synthesiser at once.\n"
    "Without a bank it asks for one. The whole command line is the bank's path. See korvan(1).\n";
