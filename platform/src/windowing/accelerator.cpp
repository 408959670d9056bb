// Accelerator tables: LoadAccelerators from resources, TranslateAccelerator in the program's loop.
//
// A key whose command is a grayed or disabled item of the window's menu is taken but gives no
// WM_COMMAND, as on the platform.
#include <map>
#include <memory>
#include <vector>

#include "resource_lookup.h"
#include "window_internal.h"

// Accelerator resources are copied once into handles, and key messages are then matched against
// those copies and turned into WM_COMMAND. LoadAccelerators fills the shared map, and
// TranslateAccelerator accepts just the handles it finds there. The first matching entry decides
// the outcome, after a look at the window's menu.
struct AcceleratorTable {
    std::vector<AccelDef> entries;
};

namespace {

// Keyed by resource, so loading one again returns the same handle; nothing here erases an entry.
std::map<const AcceleratorResource*, std::unique_ptr<AcceleratorTable>> tables;

bool matches(const AccelDef& entry, const MSG& msg) {
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool alt = GetKeyState(VK_MENU) < 0;
    if (entry.fVirt & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
        if (msg.wParam != entry.key) return false;
        // Modifiers must match exactly: an entry for Ctrl+S does not match while Shift is down
        // too.
        return ctrl == ((entry.fVirt & FCONTROL) != 0) && shift == ((entry.fVirt & FSHIFT) != 0) &&
               alt == ((entry.fVirt & FALT) != 0);
    }
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR) return false;
    if (msg.wParam != entry.key) return false;
    return ((entry.fVirt & FALT) != 0) == (msg.message == WM_SYSCHAR);
}

}  // namespace

HACCEL LoadAccelerators(HINSTANCE, LPCSTR name) {
    const AcceleratorResource* resource = resources::findAccelerators(name);
    if (!resource) return nullptr;
    auto& slot = tables[resource];
    if (!slot) {
        slot = std::make_unique<AcceleratorTable>();
        slot->entries.assign(resource->items, resource->items + resource->count);
    }
    return slot.get();
}

int TranslateAccelerator(HWND hwnd, HACCEL accel, LPMSG msg) {
    if (!accel || !msg || !wm::fromHandle(hwnd)) return 0;
    bool known = false;
    for (const auto& [resource, table] : tables) known = known || table.get() == accel;
    if (!known) return 0;
    for (const AccelDef& entry : accel->entries) {
        if (!matches(entry, *msg)) continue;
        if (!IsWindowEnabled(hwnd)) return 0;
        UINT flags = 0;
        std::string text;
        HMENU menu = GetMenu(hwnd);
        if (menu && wm::findMenuItem(menu, entry.cmd, flags, text)) {
            wm::initMenuFor(hwnd, entry.cmd);
            // Opening the menu may let the program change it, so the flags are read afresh; an
            // item gone by now takes the key without a command.
            if (!wm::findMenuItem(GetMenu(hwnd), entry.cmd, flags, text)) return 1;
            if (flags & (MF_GRAYED | MF_DISABLED)) return 1;
        }
        SendMessage(hwnd, WM_COMMAND, entry.cmd, 0);
        return 1;
    }
    return 0;
}
