// What the two device choice dialogs share: the list of devices by product, and the choice written at once.
#pragma once

#include "platform.h"

// Reads one device's capabilities: its manufacturer, product and name; FALSE when they cannot be read.
typedef BOOL (*DeviceCapsReader)(UINT device, WORD* manufacturer, WORD* product, char* name);

// Lists every device whose capabilities can be read (at most the device table's rows), records its product
// in the device table and selects the last Creative Labs port of the given product, else the first row.
BOOL fillDeviceList(HWND dialog, int listId, UINT count, DeviceCapsReader readCaps, WORD creativeProduct);
// WM_COMMAND of a choice dialog: OK, or a double click in the list, takes the selected row's product as the
// choice, writes it to the settings file under the key of section "configuration" whatever the
// savesettings option says, and ends the dialog; Cancel ends it with the choice unchanged.
BOOL chooseDevice(HWND dialog, WPARAM wParam, int listId, short* choice, LPCSTR key);
