// The editor's resource table: menu, accelerators, dialog templates, bitmaps, icons and cursors.
#include "resources/resources.h"

// Gathers the resources defined in separate files into arrays and hands them over as one table of
// pointers and counts. The arrays copy each part's structure, so a part must have its value before
// the copies are made.
static const MenuResource menus[] = {mainMenu};
static const AcceleratorResource accelerators[] = {mainAccelerators, libraryAccelerators};
static const DialogResource dialogs[] = {patchSelectionDialog, midiOutDialog, midiInDialog, patchNameDialog,
                                         sampledSourcesDialog,
                                         linksRangesDialog,
                                         modulationSourcesDialog,
                                         primaryModulationsDialog,
                                         secondaryModulationsDialog,
                                         generalSettingsDialog,
                                         aboutDialog,
                                         midiMonitorDialog, uploadGapDialog, bankWindowDialog,
                                         mutationDegreeDialog, blendDialog, hillClimbDialog, lockedSectionsDialog,
                                         blendPatchDialog, controllerMappingsDialog};
// An array cannot stand as one initialiser among single icons, so a ninth panel icon needs an
// entry here as well as a larger bound in the header.
static const IconResource icons[] = {korvanIcon, zantraIcon,
                                     panelIcons[0], panelIcons[1], panelIcons[2], panelIcons[3],
                                     panelIcons[4], panelIcons[5], panelIcons[6], panelIcons[7]};

// Works only on an array whose bound is visible here, as the header's [7] is for korvanCursors.
#define COUNT(table) (int)(sizeof table / sizeof table[0])

const ResourceTable programResources = {
    menus, COUNT(menus),
    accelerators, COUNT(accelerators),
    dialogs, COUNT(dialogs),
    korvanBitmaps, 10,
    icons, COUNT(icons),
    korvanCursors, COUNT(korvanCursors),
};
