// What `lumet --help` prints.
#include "platform.h"

const char ProgramName[] = "lumet";
const char ProgramUsage[] =
    "Usage: lumet [BANK.cbk]\n"
    "Lists the patches of a Wave Blaster bank file (number, name, links, samples) as a text table\n"
    "and shows it in the text viewer ($ZANTRA_NOTEPAD, else xdg-open). Without a bank it asks for one.\n"
    "The whole command line is the bank's path. See lumet(1).\n";
