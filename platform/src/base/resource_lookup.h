// Finding a program's resources by name or number.
#pragma once

#include "platform.h"

namespace resources {
// Names match when both are the same number, or both strings equal without regard to case.
bool sameName(LPCSTR a, LPCSTR b);
const MenuResource* findMenu(LPCSTR name);
const AcceleratorResource* findAccelerators(LPCSTR name);
const DialogResource* findDialog(LPCSTR name);
const BitmapResource* findBitmap(LPCSTR name);
const IconResource* findIcon(LPCSTR name);
const CursorResource* findCursor(LPCSTR name);
}  // namespace resources
