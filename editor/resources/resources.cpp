// The editor's resource table: menu, accelerators, dialog templates, bitmaps, icons and cursors.
#include "resources/resources.h"

static const MenuResource menus[] = {mainMenu};
static const AcceleratorResource accelerators[] = {mainAccelerators};
static const DialogResource dialogs[] = {patchSelectionDialog, midiOutDialog, patchNameDialog, aboutDialog};
static const IconResource icons[] = {korvanIcon, zantraIcon};

#define COUNT(table) (int)(sizeof table / sizeof table[0])

const ResourceTable programResources = {
    menus, COUNT(menus),
    accelerators, COUNT(accelerators),
    dialogs, COUNT(dialogs),
    nullptr, 0,
    icons, COUNT(icons),
    korvanCursors, COUNT(korvanCursors),
};
