// What `lumet --help` prints.
#include "platform.h"

// Supplies the program name and help text for the layer to print; platform.h must come first,
// because its extern declarations give these const arrays the external linkage they would
// otherwise lack.
const char ProgramName[] = "lumet";
// Adjacent literals join into one string, so a line break in the output needs its own \n.
const char ProgramUsage[] =
    "Usage: lumet [OPTION]... [--] [BANK.cbk]\n"
    "Lists the patches of a Wave Blaster bank file (number, name, links, samples) as a text table\n"
    "and shows it in the text viewer ($ZANTRA_NOTEPAD, else xdg-open). Without a bank it asks for one.\n"
    "\n"
    "Options:\n"
    "  --help     print this usage and end\n"
    "  --version  print the version and end\n"
    "  --         end the options: what follows is the bank, even when it starts with '-'\n"
    "\n"
    "Exit codes: 0 when the listing is shown or the file choice was cancelled; 1 after an error message,\n"
    "or without a display; 2 after a mistake in the command line, or when another copy runs; 3 when a\n"
    "script's lister has not ended 10 s after its script ran out. See lumet(1).\n";
