// What `dorvex --help` prints.
#include "platform.h"

const char ProgramName[] = "dorvex";
// The adjacent literals join into one string, so each line carries its own \n. The exit codes must
// follow WinMain in dorvex.cpp: failWith returns 1, for a cancelled upload too, while a cancelled
// file choice returns EXIT_DONE.
const char ProgramUsage[] =
    "Usage: dorvex [OPTION]... [--] [BANK.cbk]\n"
    "Sends a whole Wave Blaster bank file to the synthesiser as one long MIDI message, on the MIDI\n"
    "output chosen in Korvan (korvan.ini). Without a bank it asks for one.\n"
    "\n"
    "Options:\n"
    "  --help     print this usage and end\n"
    "  --version  print the version and end\n"
    "  --         end the options: what follows is the bank, even when it starts with '-'\n"
    "\n"
    "Exit codes: 0 when the bank is sent or the file choice was cancelled; 1 after an error message\n"
    "(a cancelled upload too), or without a display; 2 after a mistake in the command line, or when\n"
    "another copy runs; 3 when a script's uploader has not ended 10 s after its script ran out.\n"
    "See dorvex(1).\n";
