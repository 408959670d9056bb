// What the window manager needs of GDI: device contexts on a window's backing image.
#pragma once

#include "platform.h"

class QImage;

namespace gdi {
// A DC that draws on image (a window's backing image, Format_RGB32); the image stays the caller's.
HDC createSurfaceDC(QImage* image, HWND hwnd);
void deleteSurfaceDC(HDC hdc);
QImage* surfaceImageOf(HDC hdc);  // the image a window's DC draws on; null for another DC
// The pixels of a bitmap object, for BitBlt and snapshots.
QImage* bitmapImage(HBITMAP bitmap);
// The picture of an icon (Format_ARGB32, transparent where alpha is 0), e.g. for a window's icon.
const QImage* iconImage(HICON icon);
}  // namespace gdi
