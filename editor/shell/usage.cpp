// What `korvan --help` prints.
#include "platform.h"

// Constant text only, a name and a usage message, with no logic of its own.
const char ProgramName[] = "korvan";
// Adjacent literals join into one string, so each line carries its own \n; options and exit codes
// are typed by hand and must be kept in step.
const char ProgramUsage[] =
    "Usage: korvan [OPTION]... [--] [BANK.cbk]\n"
    "Edits one patch of a Wave Blaster bank file live: every change is sent to the synthesiser at once.\n"
    "Without a bank it asks for one.\n"
    "\n"
    "Options:\n"
    "  --help     print this usage and end\n"
    "  --version  print the version and end\n"
    "  --         end the options: what follows is the bank, even when it starts with '-'\n"
    "\n"
    "Exit codes: 0 when the editor ends; 1 without a display; 2 after a mistake in the command line;\n"
    "3 when a script's editor has not ended 10 s after its script ran out. See korvan(1).\n";
