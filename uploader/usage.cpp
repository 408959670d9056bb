// What `dorvex --help` prints.
#include "platform.h"

const char ProgramName[] = "dorvex";
const char ProgramUsage[] =
    "Usage: dorvex [BANK.cbk]\n"
    "Sends a whole Wave Blaster bank file to the synthesiser as one long MIDI message, on the MIDI\n"
    "output chosen in Korvan (korvan.ini). Without a bank it asks for one.\n"
    "The whole command line is the bank's path. See dorvex(1).\n";
