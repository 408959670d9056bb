// Menus: the model behind HMENU (from resources or built by calls), its Qt pop-ups, check marks and
// graying, and TrackPopupMenu. The menu bar that shows a window's menu is menubar.cpp's.
//
// A 0x08 byte in an item text right-aligns what follows (the key hint); Qt shows the text after a tab
// that way, so the byte becomes a tab for Qt and stays in the model. A pop-up's QMenu is built when it
// is first shown, not before.
#include <QCoreApplication>
#include <QMenu>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_set>

#include "automation.h"
#include "resource_lookup.h"
#include "codepage.h"
#include "window_internal.h"

// Keeps each menu as a tree of plain data and builds the Qt widgets from it on demand, so the
// model stays the truth and a QMenu can be refilled at will. Calls that change an item edit the
// model first and then carry the change to the QMenu and the window's bar. Parent links run the
// other way: a triggered item climbs them to find the window that gets WM_COMMAND. An HMENU is the
// address of its Menu, and the functions look it up among the live menus before using it, since
// messages sent on the way may destroy it.
struct Menu {
    struct Item {
        UINT flags = 0;  // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_DISABLED
        UINT id = 0;
        std::string text;
        // Set for MF_POPUP items and null otherwise; a handle, not ownership, so it must go
        // through menuFromHandle before use.
        HMENU popup = nullptr;
    };
    std::vector<Item> items;
    // Cleared as the first step of DestroyMenu, while the entry in liveMenus is still there.
    bool alive = true;
    bool isPopup = true;
    // The menu whose item opens this one; null for a root, and for a pop-up while TrackPopupMenu
    // shows it.
    HMENU parentMenu = nullptr;
    HWND window = nullptr;      // the window whose menu bar shows it (the root menu)
    HWND popupOwner = nullptr;  // the owner of a TrackPopupMenu in progress
    std::unique_ptr<QMenu> qtMenu;
    std::vector<QAction*> actions;  // parallel to items, owned by qtMenu
};

namespace {

// Owns every Menu made here. Destroyed ones stay in it, so their addresses are not used again and
// an old handle cannot match a newer menu.
std::vector<std::unique_ptr<Menu>> menus;
std::unordered_set<const Menu*> liveMenus;
HMENU initialisedPopup = nullptr;  // its WM_INITMENUPOPUP is sent already: its showing sends none

// The set is searched by address before alive is read, so an unknown pointer is never
// dereferenced. Null and destroyed menus both give null.
Menu* menuFromHandle(HMENU menu) { return menu && liveMenus.count(menu) && menu->alive ? menu : nullptr; }

HMENU newMenu(bool popup) {
    auto made = std::make_unique<Menu>();
    made->isPopup = popup;
    HMENU handle = made.get();
    liveMenus.insert(handle);
    menus.push_back(std::move(made));
    return handle;
}

QString qtText(const std::string& text) {
    std::string shown = text;
    std::replace(shown.begin(), shown.end(), '\b', '\t');
    return wm::toDesktopText(shown);
}

// Climbs from the menu that holds the item toward the root. The first popupOwner met wins, so a
// nested pop-up of a tracked menu reports to the tracking window; otherwise it is the root's
// window, which is null for a menu on no window.
HWND commandTarget(Menu* m) {
    while (m && m->parentMenu && menuFromHandle(m->parentMenu)) {
        if (m->popupOwner) return m->popupOwner;
        m = m->parentMenu;
    }
    if (!m) return nullptr;
    return m->popupOwner ? m->popupOwner : m->window;
}

// Finds an item by command (searching pop-ups too) or by position.
bool locate(HMENU menu, UINT item, UINT flags, Menu*& owner, size_t& index) {
    Menu* m = menuFromHandle(menu);
    if (!m) return false;
    // A position counts separators and pop-ups too, and refers to this menu alone, without a
    // search below it.
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return false;
        owner = m;
        index = item;
        return true;
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        const Menu::Item& it = m->items[i];
        // Pop-ups and separators never match by command, so looking for id 0 does not stop at a
        // separator whose id is 0.
        if (!(it.flags & (MF_POPUP | MF_SEPARATOR)) && it.id == item) {
            owner = m;
            index = i;
            return true;
        }
        // Depth first, in item order: the first match wins, and owner becomes the nested menu that
        // really holds the item. When nothing matches, owner and index keep their values.
        if ((it.flags & MF_POPUP) && locate(it.popup, item, MF_BYCOMMAND, owner, index)) return true;
    }
    return false;
}

void styleAction(QAction* action, const Menu::Item& item) {
    bool checked = (item.flags & MF_CHECKED) != 0;
    // Must come before setChecked, which has no effect on an action that is not checkable. Once
    // checkable, an action stays so when its mark is removed.
    action->setCheckable(checked || action->isCheckable());
    action->setChecked(checked);
    action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
}

// Declared ahead because fillActions and buildQtMenu call each other for nested pop-ups.
QMenu* buildQtMenu(HMENU menu);

void fillActions(Menu* m, QWidget* target) {
    m->actions.clear();
    for (const Menu::Item& item : m->items) {
        QAction* action = nullptr;
        if (item.flags & MF_SEPARATOR) {
            action = new QAction(target);
            action->setSeparator(true);
            target->addAction(action);
        } else if (item.flags & MF_POPUP) {
            QMenu* sub = buildQtMenu(item.popup);
            if (sub) {
                sub->setTitle(qtText(item.text));
                // This action belongs to the nested QMenu, not to target, which is why buildQtMenu
                // checks the parent before deleting.
                action = sub->menuAction();
                action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
                target->addAction(action);
            }
        } else {
            action = new QAction(qtText(item.text), target);
            styleAction(action, item);
            // The connection keeps the handle and the id, not the item: items may move or the menu
            // may go before the action is triggered. The command is posted, so its handler does
            // not run inside Qt's signal.
            UINT id = item.id;
            HMENU owner = m;
            QObject::connect(action, &QAction::triggered, [owner, id] {
                if (Menu* menuNow = menuFromHandle(owner))
                    if (HWND hwnd = commandTarget(menuNow)) PostMessage(hwnd, WM_COMMAND, id, 0);
            });
            target->addAction(action);
        }
        // Pushed even when null (a pop-up already destroyed), so that an index into items is also
        // valid for actions.
        m->actions.push_back(action);
    }
}

// The Qt pop-ups go before the application does: a menu the program never destroys (one it took off
// its window, or a context menu it keeps) would otherwise delete its QMenu after Qt has gone, at exit.
bool qtCleanupRegistered = false;

void dropQtMenus() {
    for (const std::unique_ptr<Menu>& m : menus) {
        m->actions.clear();
        m->qtMenu.reset();
    }
    // A QMenu built after this registers the routine again.
    qtCleanupRegistered = false;
}

QColor qtColor(int index) {
    COLORREF c = GetSysColor(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// A pop-up looks like the bar it opens from: the bar's face and size, its colours, its highlight.
void lookLikeMenuBar(QMenu* popup) {
    // The bar's titles are in the controls' font: "Arial" of 8 points at 96 pixels an inch, 11 pixels high.
    QFont face(QStringLiteral("Arial"));
    // Points to pixels, rounded to nearest by adding half of 72: 768 / 72 is 10.67, and (768 + 36)
    // / 72 gives 11 in whole numbers.
    face.setPixelSize((8 * 96 + 36) / 72);
    popup->setFont(face);
    QPalette colours = popup->palette();
    colours.setColor(QPalette::Window, qtColor(COLOR_MENU));
    colours.setColor(QPalette::Button, qtColor(COLOR_MENU));
    colours.setColor(QPalette::Base, qtColor(COLOR_MENU));
    colours.setColor(QPalette::WindowText, qtColor(COLOR_MENUTEXT));
    colours.setColor(QPalette::ButtonText, qtColor(COLOR_MENUTEXT));
    colours.setColor(QPalette::Text, qtColor(COLOR_MENUTEXT));
    colours.setColor(QPalette::Highlight, qtColor(COLOR_HIGHLIGHT));
    colours.setColor(QPalette::HighlightedText, qtColor(COLOR_HIGHLIGHTTEXT));
    // Setting a role without a group sets it for all groups, so the gray for disabled text has to
    // come after the colours above.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        colours.setColor(QPalette::Disabled, role, qtColor(COLOR_GRAYTEXT));
    popup->setPalette(colours);
}

// The QMenu is made once and kept; each call only replaces its actions, so the aboutToShow
// connection and a parent's link to it survive a rebuild. Nested pop-ups are rebuilt along with
// it.
QMenu* buildQtMenu(HMENU menu) {
    Menu* m = menuFromHandle(menu);
    if (!m) return nullptr;
    if (!m->qtMenu) {
        if (!qtCleanupRegistered) {
            qAddPostRoutine(dropQtMenus);
            qtCleanupRegistered = true;
        }
        m->qtMenu = std::make_unique<QMenu>();
        lookLikeMenuBar(m->qtMenu.get());
        QObject::connect(m->qtMenu.get(), &QMenu::aboutToShow, [menu] {
            Menu* shown = menuFromHandle(menu);
            if (!shown) return;
            // The mark serves one showing only: it is cleared here, and the next showing sends the
            // message again.
            if (initialisedPopup == menu) {
                initialisedPopup = nullptr;
                return;
            }
            HWND hwnd = commandTarget(shown);
            // Sent, not posted: the window's changes to check marks and graying are made before
            // the pop-up appears.
            if (hwnd) SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        });
    }
    // actions() returns a copy of the list, so removing from the menu while walking it is fine.
    // Only actions made for this QMenu are deleted; that of a nested pop-up lives on with its own
    // QMenu.
    for (QAction* action : m->qtMenu->actions()) {
        m->qtMenu->removeAction(action);
        if (action->parent() == m->qtMenu.get()) delete action;
    }
    fillActions(m, m->qtMenu.get());
    return m->qtMenu.get();
}

Menu* rootOf(Menu* m) {
    while (m && menuFromHandle(m->parentMenu)) m = m->parentMenu;
    return m;
}

// A state change shows at once; a change of the items rebuilds the Qt side.
void refresh(Menu* m, size_t index, bool structural) {
    // Without a built QMenu actions is empty and this is passed over. A check mark set in a pop-up
    // not yet built then needs nothing more: the flags are read when it is built.
    if (!structural && index < m->actions.size() && m->actions[index]) {
        const Menu::Item& item = m->items[index];
        if (item.flags & MF_POPUP) m->actions[index]->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
        else if (!(item.flags & MF_SEPARATOR)) styleAction(m->actions[index], item);
        return;
    }
    if (m->qtMenu) buildQtMenu(m);
    Menu* root = rootOf(m);
    // The bar is renewed for any change in the root menu itself, but for a change further down
    // only when items changed.
    if (root && root->window && (root == m || structural))
        if (Window* w = wm::fromHandle(root->window)) wm::attachMenu(w);
}

// The definitions are a flat list in which a pop-up's items follow it directly, and index is
// shared by all levels. File (pop-up), Open, Exit (MF_END), Help (pop-up, MF_END), About (MF_END):
// Exit ends File's level, About ends Help's, and Help's own MF_END then ends the root.
void parseResource(const MenuItemDef* defs, int count, int& index, HMENU into) {
    while (index < count) {
        const MenuItemDef& def = defs[index++];
        Menu::Item item;
        item.flags = def.flags & ~(MF_END | MF_BYPOSITION);
        item.id = def.id;
        item.text = def.text ? def.text : "";
        if (def.flags & MF_POPUP) {
            item.popup = newMenu(true);
            item.popup->parentMenu = into;
            parseResource(defs, count, index, item.popup);
        }
        into->items.push_back(item);
        if (def.flags & MF_END) return;
    }
}

// Flattens the tree to its commands in order; titles of pop-ups and separators are left out, and a
// destroyed pop-up adds nothing.
void collectItems(HMENU menu, std::vector<wm::MenuItemState>& out) {
    Menu* m = menuFromHandle(menu);
    if (!m) return;
    for (const Menu::Item& item : m->items) {
        if (item.flags & MF_SEPARATOR) continue;
        if (item.flags & MF_POPUP) {
            collectItems(item.popup, out);
            continue;
        }
        out.push_back({item.id, item.text, (item.flags & MF_CHECKED) != 0,
                       (item.flags & (MF_GRAYED | MF_DISABLED)) != 0});
    }
}

// The top-level pop-up (and its position) that holds command id.
bool popupHolding(HMENU menu, UINT id, HMENU& popup, int& position) {
    Menu* m = menuFromHandle(menu);
    if (!m) return false;
    // Only pop-ups directly in menu are candidates, but each is searched to its full depth:
    // position is that of the title, however deep the command lies. A command placed directly in
    // menu is not found.
    for (size_t i = 0; i < m->items.size(); ++i) {
        const Menu::Item& item = m->items[i];
        if (!(item.flags & MF_POPUP)) continue;
        Menu* owner = nullptr;
        size_t index = 0;
        if (locate(item.popup, id, MF_BYCOMMAND, owner, index)) {
            popup = item.popup;
            position = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// newId is a menu handle with MF_POPUP and a command id without it. The parent link is what later
// leads the pop-up's commands to a window.
bool insertItem(HMENU menu, UINT flags, uintptr_t newId, LPCSTR text) {
    Menu* m = menuFromHandle(menu);
    if (!m) return false;
    Menu::Item item;
    item.flags = flags & ~(MF_BYPOSITION | MF_END);
    if (flags & MF_POPUP) {
        item.popup = reinterpret_cast<HMENU>(newId);
        if (Menu* sub = menuFromHandle(item.popup)) sub->parentMenu = menu;
    } else {
        item.id = static_cast<UINT>(newId);
    }
    if (!(flags & MF_SEPARATOR) && text) item.text = text;
    m->items.push_back(item);
    // The index lies past the end, which is harmless because a structural refresh does not use it.
    refresh(m, m->items.size(), true);
    return true;
}

}  // namespace

namespace wm {

void attachMenu(Window* w, bool sendSize) {
    if (!w->frame) return;
    // The bar takes its room from the client area, so the size is compared before and after: only
    // a real change repaints the window and, if the caller wants it, sends WM_SIZE.
    QSize before = clientSize(w);
    Menu* m = menuFromHandle(w->menu);
    if (!m) {
        w->menu = nullptr;
        delete w->menuBar;
        w->menuBar = nullptr;
    } else {
        // The link commandTarget ends at when a command comes from the bar's pop-ups.
        m->window = w;
        if (!w->menuBar) {
            w->menuBar = new MenuBarWidget(w, w->frame.get());
            w->menuBar->show();
        }
        w->menuBar->menuChanged();
    }
    applyGeometry(w);
    ensureImage(w);
    QSize after = clientSize(w);
    if (after != before) {
        invalidate(w, QRect(QPoint(0, 0), after), true);
        if (sendSize) SendMessage(w, WM_SIZE, 0, MAKELPARAM(after.width(), after.height()));
    }
}

void destroyWindowMenu(Window* w) {
    HWND hwnd = w;
    // A TrackPopupMenu open for the window ends with it: its choice would go nowhere.
    for (const std::unique_ptr<Menu>& m : menus)
        if (m->popupOwner == hwnd && m->qtMenu) m->qtMenu->close();
    if (Menu* m = menuFromHandle(w->menu)) {
        // Both links are cut first, so DestroyMenu finds no window and does not lay it out again
        // through attachMenu.
        m->window = nullptr;
        w->menu = nullptr;
        DestroyMenu(m);
    }
}

void initMenuFor(HWND hwnd, UINT id) {
    HMENU menu = GetMenu(hwnd);
    if (!menuFromHandle(menu)) return;
    SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    HMENU popup = nullptr;
    int position = 0;
    // Searched after WM_INITMENU has returned, so changes made by its handler count. An id in no
    // pop-up gets WM_INITMENU alone.
    if (popupHolding(menu, id, popup, position))
        SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(position, 0));
}

bool findMenuItem(HMENU menu, UINT id, UINT& flags, std::string& text) {
    Menu* owner = nullptr;
    size_t index = 0;
    if (!locate(menu, id, MF_BYCOMMAND, owner, index)) return false;
    flags = owner->items[index].flags;
    text = owner->items[index].text;
    return true;
}

std::vector<MenuItemState> menuItems(HMENU menu) {
    std::vector<MenuItemState> out;
    collectItems(menu, out);
    return out;
}

// Keeps separators and plain items, so an index into the result is also the item's position in the
// menu.
std::vector<MenuBarTitle> menuBarTitles(HMENU menu) {
    std::vector<MenuBarTitle> out;
    if (Menu* m = menuFromHandle(menu))
        for (const Menu::Item& item : m->items) out.push_back({item.flags, item.id, item.text, item.popup});
    return out;
}

// For callers that have already sent WM_INITMENUPOPUP themselves, as TrackPopupMenu does; the mark
// keeps aboutToShow from sending it twice.
QMenu* preparedQtPopup(HMENU popup) {
    QMenu* qt = buildQtMenu(popup);
    if (qt) initialisedPopup = popup;
    return qt;
}

void takeScriptedChoice(HMENU popup, HWND owner) {
    std::vector<wm::MenuItemState> items = wm::menuItems(popup);
    std::vector<UINT> ids, grayed;
    // Disabled items count as grayed here, since collectItems joins the two flags.
    for (const auto& item : items) (item.grayed ? grayed : ids).push_back(item.id);
    UINT chosen = 0;
    automation::enterModal();
    bool taken = automation::takePopupMenuChoice(ids, grayed, chosen);
    automation::leaveModal();
    if (taken) PostMessage(owner, WM_COMMAND, chosen, 0);
}

}  // namespace wm

HMENU LoadMenu(HINSTANCE, LPCSTR name) {
    const MenuResource* resource = resources::findMenu(name);
    if (!resource) return nullptr;
    // Every call builds a new model, so two windows that load the same resource have separate
    // check marks.
    HMENU menu = newMenu(false);
    int index = 0;
    parseResource(resource->items, resource->count, index, menu);
    return menu;
}

HMENU GetMenu(HWND hwnd) {
    Window* w = wm::fromHandle(hwnd);
    return w && menuFromHandle(w->menu) ? w->menu : nullptr;
}

HMENU GetSubMenu(HMENU menu, int position) {
    Menu* m = menuFromHandle(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
    return m->items[static_cast<size_t>(position)].popup;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    Menu* owner = nullptr;
    size_t index = 0;
    if (!locate(menu, item, flags, owner, index)) return static_cast<DWORD>(-1);
    Menu::Item& it = owner->items[index];
    DWORD previous = it.flags & MF_CHECKED;
    // Replaces the check bit alone. Flags without MF_CHECKED clear the mark, and graying stays as
    // it was.
    it.flags = (it.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    refresh(owner, index, false);
    return previous;
}

// Returns the earlier gray and disabled bits, 0 for an enabled item and -1 for one not found.
// Flags with neither bit enable the item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    Menu* owner = nullptr;
    size_t index = 0;
    if (!locate(menu, item, flags, owner, index)) return -1;
    Menu::Item& it = owner->items[index];
    BOOL previous = static_cast<BOOL>(it.flags & (MF_GRAYED | MF_DISABLED));
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    refresh(owner, index, false);
    return previous;
}

BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, uintptr_t newId, LPCSTR text) {
    Menu* owner = nullptr;
    size_t index = 0;
    if (!locate(menu, item, flags, owner, index)) return FALSE;
    Menu::Item& it = owner->items[index];
    // Read before the flags are overwritten: a pop-up turned into a plain item must still take the
    // full refresh below.
    bool wasPopup = (it.flags & MF_POPUP) != 0;
    // All state is replaced, so a check mark or graying not given in flags is lost.
    it.flags = flags & ~(MF_BYPOSITION | MF_END);
    if (flags & MF_POPUP) {
        it.popup = reinterpret_cast<HMENU>(newId);
        it.id = 0;
        if (Menu* sub = menuFromHandle(it.popup)) sub->parentMenu = owner;
    } else {
        it.popup = nullptr;
        it.id = static_cast<UINT>(newId);
    }
    it.text = (flags & MF_SEPARATOR) || !text ? "" : text;
    // A plain item of a pop-up of the bar changes none of the bar's titles: its pop-up is rebuilt and
    // the window keeps its frame and client area.
    if (!wasPopup && !(flags & MF_POPUP) && rootOf(owner) != owner) {
        // A pop-up without a QMenu needs nothing now, as it will be built from the changed item.
        if (owner->qtMenu) buildQtMenu(owner);
        return TRUE;
    }
    refresh(owner, index, true);
    return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, uintptr_t newId, LPCSTR text) {
    return insertItem(menu, flags, newId, text) ? TRUE : FALSE;
}

HMENU CreatePopupMenu() { return newMenu(true); }

BOOL DestroyMenu(HMENU menu) {
    Menu* m = menuFromHandle(menu);
    if (!m) return FALSE;
    // Comes first, so that every lookup made during the teardown already takes this menu for gone,
    // and a menu reached a second time through its items ends the recursion.
    m->alive = false;
    for (Menu::Item& item : m->items)
        if (item.flags & MF_POPUP) DestroyMenu(item.popup);
    // With the window's handle cleared, attachMenu removes the bar and gives its room back to the
    // client area.
    if (Window* w = wm::fromHandle(m->window); w && w->menu == menu) {
        w->menu = nullptr;
        wm::attachMenu(w);
    }
    // These pointers would dangle once the QMenu that owns the actions is deleted.
    m->actions.clear();
    m->qtMenu.reset();
    liveMenus.erase(m);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT, int x, int y, int, HWND owner, LPCRECT) {
    Menu* m = menuFromHandle(menu);
    if (!m || !wm::fromHandle(owner)) return FALSE;
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    // The handler of the message may have destroyed the menu, so the handle is looked up again.
    if (!(m = menuFromHandle(menu))) return FALSE;
    // A held capture would keep drawing mouse input to its window; null releases it whichever
    // window holds it.
    wm::releaseCaptureWithin(nullptr);
    if (automation::active()) {
        wm::takeScriptedChoice(menu, owner);
        return TRUE;
    }
    // Built after the message, so it shows what the owner has just changed.
    QMenu* qt = wm::preparedQtPopup(menu);
    HMENU previousParent = m->parentMenu;
    // While open, the pop-up stands as a root of its own, and its commands go to owner rather than
    // to the window of a bar it may belong to.
    m->parentMenu = nullptr;
    m->popupOwner = owner;
    wm::runQtModal([&] { qt->exec(QPoint(x, y)); });
    // The menu may be destroyed while exec runs, so the links are restored only if it is still
    // live. The choice itself travels as a posted WM_COMMAND, not in the return value.
    if ((m = menuFromHandle(menu))) {
        m->popupOwner = nullptr;
        m->parentMenu = previousParent;
    }
    return TRUE;
}
