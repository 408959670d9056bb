// Resource tables: what a program's resource script holds, as data the layer reads.
#pragma once

#include "types.h"

// A menu is a flat list in resource-script order: an item with MF_POPUP opens a sub-list that
// ends with the item that carries MF_END (as the script's END does); MF_SEPARATOR items have no text.
struct MenuItemDef {
    UINT flags;        // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_END
    UINT id;           // command number (0 for pop-ups and separators)
    const char* text;  // "&File", "&Save\tCtrl+S"; a 0x08 byte right-aligns the key hint
};
struct MenuResource {
    LPCSTR name;  // MAKEINTRESOURCE(1) or a string
    const MenuItemDef* items;
    int count;
};

// Accelerators: fVirt holds FVIRTKEY, FCONTROL, FSHIFT, FALT; key is a VK_ code or a character.
struct AccelDef {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
struct AcceleratorResource {
    LPCSTR name;
    const AccelDef* items;
    int count;
};

// One control of a dialog template, in dialog units.
struct DialogItemDef {
    const char* className;  // "BUTTON", "STATIC", "SCROLLBAR", "COMBOBOX", "LISTBOX", "EDIT"
    const char* text;       // caption; for an icon static, the icon's resource name
    int id;
    int x, y, cx, cy;
    DWORD style;            // WS_*, and the class's own styles (BS_*, SS_*, SBS_*, CBS_*, LBS_*, ES_*)
};
struct DialogResource {
    LPCSTR name;            // "SELSOUNDDLG" or MAKEINTRESOURCE(n)
    DWORD style;            // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME ...
    int x, y, cx, cy;       // dialog units
    const char* caption;
    const char* fontName;   // "Arial"
    int pointSize;          // 8
    const DialogItemDef* items;
    int count;
};

// Pictures are rows of characters, one a pixel, each character looked up in the palette.
struct PaletteEntry {
    char key;
    COLORREF color;
};
struct BitmapResource {
    LPCSTR name;
    int width, height;
    const PaletteEntry* palette;
    int paletteCount;
    const char* const* rows;  // height rows of width characters
};
// Icons use the same form; a palette key mapped to ICON_TRANSPARENT shows what lies below.
#define ICON_TRANSPARENT 0xFF000000u
struct IconResource {
    LPCSTR name;
    int width, height;
    const PaletteEntry* palette;
    int paletteCount;
    const char* const* rows;
};
// Cursors are 32 x 32 monochrome: '#' black, '.' white, ' ' transparent, '~' inverted screen.
struct CursorResource {
    LPCSTR name;
    int hotX, hotY;
    const char* const* rows;  // 32 rows of 32 characters
};

struct ResourceTable {
    const MenuResource* menus;
    int menuCount;
    const AcceleratorResource* accelerators;
    int acceleratorCount;
    const DialogResource* dialogs;
    int dialogCount;
    const BitmapResource* bitmaps;
    int bitmapCount;
    const IconResource* icons;
    int iconCount;
    const CursorResource* cursors;
    int cursorCount;
};

// Every program of the layer defines its resources under this name (an empty table when it has none).
extern const ResourceTable programResources;
