// Finding a program's resources by name or number.
#include "resource_lookup.h"

#include <strings.h>

namespace resources {

// Looks up entries in the programResources tables by a name that is either a string or a number
// carried in the pointer itself. Each finder hands its own table and count to one shared linear
// search. Numbers are compared as pointer values and never dereferenced, so both names must be
// ruled out as numbers before strcasecmp may read them.
bool sameName(LPCSTR a, LPCSTR b) {
    if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b)) return a == b;
    return strcasecmp(a, b) == 0;
}

template <typename T>
static const T* find(const T* table, int count, LPCSTR name) {
    // A null table counts as empty. Among duplicate names the lowest index wins, and the result
    // points into the table itself.
    for (int i = 0; table && i < count; ++i)
        if (sameName(table[i].name, name)) return &table[i];
    return nullptr;
}

const MenuResource* findMenu(LPCSTR name) {
    return find(programResources.menus, programResources.menuCount, name);
}
const AcceleratorResource* findAccelerators(LPCSTR name) {
    return find(programResources.accelerators, programResources.acceleratorCount, name);
}
const DialogResource* findDialog(LPCSTR name) {
    return find(programResources.dialogs, programResources.dialogCount, name);
}
const BitmapResource* findBitmap(LPCSTR name) {
    return find(programResources.bitmaps, programResources.bitmapCount, name);
}
const IconResource* findIcon(LPCSTR name) {
    return find(programResources.icons, programResources.iconCount, name);
}
const CursorResource* findCursor(LPCSTR name) {
    return find(programResources.cursors, programResources.cursorCount, name);
}

}  // namespace resources
