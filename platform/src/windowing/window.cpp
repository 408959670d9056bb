// Window classes and windows: creation, destruction, geometry, texts, extra bytes, relations, FindWindow.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_set>

#include "automation.h"
#include "registry.h"
#include "codepage.h"
#include "window_internal.h"

// Creates, finds, queries and destroys windows, where an HWND is the address of a Window object.
// Creation builds the object and its Qt widgets first, then sends WM_NCCREATE, WM_CREATE, size and
// position. Destruction sends WM_DESTROY from the top down, then WM_NCDESTROY from the bottom up,
// releasing each window after its last message. Any of these messages can run program code that
// destroys windows, so handles are looked up again through fromHandle after a send. Top-level
// windows are also published in the registry, through which FindWindow reaches other processes.
Window::Window() = default;
Window::~Window() = default;

namespace {

std::vector<std::shared_ptr<WindowClass>> classes;
// The vector holds pointers, so its growth moves no Window and handles stay valid.
std::vector<std::unique_ptr<Window>> windows;  // every window ever made; the dead keep their object
// Windows not yet released, proxies included. A handle is looked up here before it is
// dereferenced, which turns stale ones away.
std::unordered_set<const Window*> liveWindows;
std::vector<HWND> topLevels;
// Cleared when that window is released; the next top-level window made then takes its place, not
// one that is already open.
HWND firstTopLevel = nullptr;
std::map<std::pair<int, uint64_t>, HWND> foreignProxies;
// Starts at 1, because a child window keeps 0.
uint64_t nextRegistryId = 1;
int defaultPositionCount = 0;

// Case is ignored. A resource number in pointer form cannot be read as text, so it finds nothing.
std::shared_ptr<WindowClass> findClass(LPCSTR name) {
    if (!name || IS_INTRESOURCE(name)) return nullptr;
    for (auto& c : classes)
        if (strcasecmp(c->name.c_str(), name) == 0) return c;
    return nullptr;
}


void removeFrom(std::vector<HWND>& list, HWND hwnd) {
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

LRESULT send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(hwnd, message, wParam, lParam);
}

void publish(Window* w) {
    if (!wm::isTopLevel(w)) return;
    registry::publishWindow(w->registryId, w->windowClass->name, w->title);
}

// WM_SIZE may destroy the window, hence the second lookup before WM_MOVE. A top-level window is
// told its client origin on the screen, a child the corner of its rectangle in the parent.
void sendSizeAndMove(HWND hwnd) {
    Window* w = wm::fromHandle(hwnd);
    if (!w) return;
    QSize size = wm::clientSize(w);
    send(hwnd, WM_SIZE, 0, MAKELPARAM(size.width(), size.height()));
    if (!(w = wm::fromHandle(hwnd))) return;
    POINT origin = wm::isTopLevel(w) ? wm::clientOrigin(w) : POINT{w->rect.left, w->rect.top};
    send(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

// The last step of a window's destruction, after WM_NCDESTROY. It unhooks the window from timers,
// queue, input and its parent or the registry, then frees the widgets; the object itself stays in
// the windows list.
void releaseWindow(Window* w) {
    HWND hwnd = w;
    wm::killTimersOf(hwnd);
    wm::dropMessagesFor(hwnd);
    wm::forgetWindowInput(hwnd);
    wm::destroyWindowMenu(w);
    if (w->parent) {
        if (Window* parent = wm::fromHandle(w->parent)) removeFrom(parent->children, hwnd);
    } else {
        removeFrom(topLevels, hwnd);
        registry::withdrawWindow(w->registryId);
    }
    // The image goes before the widgets: it may be a view of the frame's backing store.
    wm::releaseImage(w);
    // The frame owns the menu bar, so only the pointer is cleared. The client goes before the
    // frame, its Qt parent, which would otherwise delete it while the unique_ptr still held it.
    w->menuBar = nullptr;
    w->client.reset();
    w->frame.reset();
    w->updateRegion = QRegion();
    w->alive = false;
    liveWindows.erase(w);
    if (firstTopLevel == hwnd) firstTopLevel = nullptr;
}

// WM_DESTROY to the children, each before its own children. A child that the program destroyed
// meanwhile (in a parent's WM_DESTROY) is gone already and skipped.
void destroyChildren(HWND hwnd) {
    Window* w = wm::fromHandle(hwnd);
    if (!w) return;
    // A copy, because a WM_DESTROY handler may change the list.
    std::vector<HWND> children = w->children;
    for (HWND child : children) {
        Window* c = wm::fromHandle(child);
        if (!c || c->destroying) continue;
        // Set before the message, so that DestroyWindow called from the child's handler returns
        // FALSE instead of starting again.
        c->destroying = true;
        send(child, WM_DESTROY, 0, 0);
        destroyChildren(child);
    }
}

// The second pass of destruction: children get WM_NCDESTROY and are released before their parent
// gets its own.
void finishDestroy(HWND hwnd) {
    Window* w = wm::fromHandle(hwnd);
    if (!w) return;
    // A copy, because each released child removes itself from the parent's list.
    std::vector<HWND> children = w->children;
    for (HWND child : children) finishDestroy(child);
    if (!(w = wm::fromHandle(hwnd))) return;
    send(hwnd, WM_NCDESTROY, 0, 0);
    if ((w = wm::fromHandle(hwnd))) releaseWindow(w);
}

// Finding the same foreign window again gives the same handle and only refreshes its stored
// details. The key needs the process id too, since each process numbers its windows from 1.
HWND proxyFor(const registry::ForeignWindow& found) {
    auto key = std::make_pair(found.pid, found.id);
    auto it = foreignProxies.find(key);
    if (it != foreignProxies.end()) {
        it->second->foreignWindow = found;
        return it->second;
    }
    auto proxy = std::make_unique<Window>();
    proxy->foreign = true;
    proxy->foreignWindow = found;
    HWND hwnd = proxy.get();
    liveWindows.insert(hwnd);
    windows.push_back(std::move(proxy));
    foreignProxies[key] = hwnd;
    return hwnd;
}

// Brings the window with this registry id to the front, restoring it if minimised or showing it if
// hidden. An id that matches no top-level window does nothing.
void raiseLocal(uint64_t id) {
    for (HWND hwnd : topLevels) {
        Window* w = wm::fromHandle(hwnd);
        if (!w || w->registryId != id) continue;
        if (w->minimized) ShowWindow(hwnd, SW_RESTORE);
        else if (!IsWindowVisible(hwnd)) ShowWindow(hwnd, SW_SHOW);
        SetForegroundWindow(hwnd);
        return;
    }
}

}  // namespace

namespace wm {

// Proxies give null as well, so a function that relies on this treats a foreign window as none
// unless it asks isForeign first.
Window* fromHandle(HWND hwnd) {
    if (!hwnd || !liveWindows.count(hwnd) || hwnd->foreign) return nullptr;
    return hwnd;
}

bool isForeign(HWND hwnd) { return hwnd && liveWindows.count(hwnd) && hwnd->foreign; }

bool isTopLevel(const Window* w) { return w->parent == nullptr; }

const std::vector<HWND>& topLevelWindows() { return topLevels; }

HWND mainWindow() { return fromHandle(firstTopLevel) ? firstTopLevel : nullptr; }

// A top-level window gives itself, a dead or foreign handle null.
HWND topLevelOf(HWND hwnd) {
    Window* w = fromHandle(hwnd);
    while (w && w->parent) w = fromHandle(w->parent);
    return w;
}

// If A holds B and C, and B holds D, the result for A is B, D, C.
std::vector<HWND> descendantsOf(HWND hwnd) {
    std::vector<HWND> out;
    Window* w = fromHandle(hwnd);
    if (!w) return out;
    for (HWND child : w->children) {
        out.push_back(child);
        std::vector<HWND> below = descendantsOf(child);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

}  // namespace wm

// Classes.

BOOL RegisterClass(const WNDCLASS* wc) {
    // A class needs a text name and a procedure. A name already registered, in whatever case, is
    // refused and the existing class stays as it is.
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc) return FALSE;
    if (findClass(wc->lpszClassName)) return FALSE;
    auto c = std::make_shared<WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    // A negative count becomes 0; cast to size_t when a window is made, it would ask for a huge
    // buffer.
    c->cbClsExtra = std::max(0, wc->cbClsExtra);
    c->cbWndExtra = std::max(0, wc->cbWndExtra);
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) {
        // The text is copied and menuName points into the copy, so the caller's string need not
        // outlive the call. A resource number or null is kept as it is.
        c->menuNameText = wc->lpszMenuName;
        c->menuName = c->menuNameText.c_str();
    } else {
        c->menuName = wc->lpszMenuName;
    }
    classes.push_back(c);
    return TRUE;
}

// Windows.

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE hInstance, LPVOID param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, hInstance, param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE hInstance, LPVOID param) {
    auto c = findClass(className);
    if (!c) return nullptr;
    bool child = (style & WS_CHILD) != 0;
    Window* parentWindow = wm::fromHandle(parent);
    // A child must have a live parent. Other windows may pass null, but a handle that is given
    // must be live.
    if (child && !parentWindow) return nullptr;
    if (parent && !parentWindow) return nullptr;

    auto made = std::make_unique<Window>();
    Window* w = made.get();
    HWND hwnd = w;
    // Listed as live before the first message, so that the handlers can already use the handle.
    windows.push_back(std::move(made));
    liveWindows.insert(w);
    w->windowClass = c;
    w->proc = c->proc;
    // WS_VISIBLE is held back until ShowWindow at the end, so the window is not yet visible while
    // it handles its creation messages.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->instance = hInstance;
    w->extra.assign(static_cast<size_t>(c->cbWndExtra), 0);
    w->title = windowName ? windowName : "";
    if (child) {
        w->parent = parent;
        // For a child the menu argument carries the control's id.
        w->id = static_cast<int>(reinterpret_cast<intptr_t>(menuOrId));
    } else {
        // A top-level window with a "parent" is owned by that window's top-level window.
        w->owner = parent ? wm::topLevelOf(parent) : nullptr;
        w->registryId = nextRegistryId++;
    }
    // Default places step diagonally and repeat after eight windows: 24, 48 and so on to 192, then
    // 24 again. The given y is replaced too.
    if (x == CW_USEDEFAULT) {
        x = y = 24 * (1 + defaultPositionCount++ % 8);
    }
    // A default width replaces the given height as well.
    if (width == CW_USEDEFAULT) {
        width = 640;
        height = 480;
    }
    // Negative sizes count as 0, so the right and bottom edges never start before the left and
    // top.
    w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    w->normalRect = w->rect;

    if (child) {
        // The list runs from bottom to top, so a new child lies above its siblings.
        parentWindow->children.push_back(hwnd);
        w->client = std::make_unique<wm::ClientWidget>(hwnd, parentWindow->client.get());
    } else {
        Window* ownerWindow = wm::fromHandle(w->owner);
        QWidget* ownerFrame = ownerWindow ? ownerWindow->frame.get() : nullptr;
        w->frame = std::make_unique<wm::FrameWidget>(hwnd, ownerFrame);
        // A pop-up without a caption has no frame from the desktop either; a captioned window's title bar
        // offers the buttons its style asks for, so that a dialog's caption has the room of the minimise
        // and maximise buttons it has not.
        if ((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION) {
            w->frame->setWindowFlag(Qt::FramelessWindowHint, true);
        } else {
            // CustomizeWindowHint turns off Qt's default title bar buttons, leaving those added
            // below.
            Qt::WindowFlags flags = (ownerFrame ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
            if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
            w->frame->setWindowFlags(flags);
        }
        // An estimate from frames seen earlier, since the desktop's real frame is known only once
        // the window is shown.
        w->desktopFrame = wm::expectedDesktopFrame(w);
        w->frame->setWindowTitle(wm::toDesktopText(w->title));
        w->client = std::make_unique<wm::ClientWidget>(hwnd, w->frame.get());
        w->client->show();
        topLevels.push_back(hwnd);
        if (!firstTopLevel) firstTopLevel = hwnd;
        w->menu = menuOrId;
        // The class's menu is used only when the caller gives none.
        if (!w->menu && c->menuName) w->menu = LoadMenu(hInstance, c->menuName);
        // Passing false holds back WM_SIZE, which must not arrive before WM_CREATE.
        wm::attachMenu(w, false);
    }
    wm::applyGeometry(w);
    wm::ensureImage(w);
    // The whole client area starts invalid, so the first paint covers all of it.
    w->updateRegion = QRegion(QRect(QPoint(0, 0), wm::clientSize(w)));
    w->eraseNeeded = true;

    // Defaults are already filled in here: a width of CW_USEDEFAULT arrives as 640. The style is
    // the caller's own, with WS_VISIBLE still in it.
    CREATESTRUCT create{};
    create.lpCreateParams = param;
    create.hInstance = hInstance;
    create.hMenu = menuOrId;
    create.hwndParent = parent;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    // A refusal here skips WM_DESTROY: the window gets only WM_NCDESTROY and is released.
    if (!send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        if (wm::fromHandle(hwnd)) finishDestroy(hwnd);
        return nullptr;
    }
    if (!wm::fromHandle(hwnd)) return nullptr;
    if (!child) {
        // Published only now, so that a window refused at WM_NCCREATE is never announced to other
        // processes.
        publish(w);
        if (!w->title.empty()) automation::transcribe({"title", c->name, w->title});
    }
    // From WM_CREATE on, a failed window goes through the full DestroyWindow and does get
    // WM_DESTROY.
    if (send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        if (wm::fromHandle(hwnd)) DestroyWindow(hwnd);
        return nullptr;
    }
    if (!wm::fromHandle(hwnd)) return nullptr;
    sendSizeAndMove(hwnd);
    if (!wm::fromHandle(hwnd)) return nullptr;
    // The parent is looked up again, because the child's handlers may have destroyed it.
    if (child && parentWindow && wm::fromHandle(parent))
        send(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, w->id), reinterpret_cast<LPARAM>(hwnd));
    if (!wm::fromHandle(hwnd)) return nullptr;
    if (style & WS_VISIBLE) {
        // With both style bits set, maximised wins over minimised.
        int show = (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW;
        ShowWindow(hwnd, show);
    }
    return wm::fromHandle(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = wm::fromHandle(hwnd);
    // A window already being destroyed gives FALSE, so a call from its own WM_DESTROY handler does
    // not recurse.
    if (!w || w->destroying) return FALSE;
    w->destroying = true;
    if (w->style & WS_VISIBLE) {
        // Called while the window still counts as visible, since it deals with a shown window
        // leaving its place.
        wm::uncover(w);
        w->style &= ~WS_VISIBLE;
        if (w->frame) w->frame->hide();
        else if (w->client) w->client->hide();
    }
    // Input state is dropped before WM_DESTROY, and again in releaseWindow, because handlers may
    // take focus or capture in between.
    wm::forgetWindowInput(hwnd);
    if (w->parent && wm::fromHandle(w->parent))
        send(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, w->id), reinterpret_cast<LPARAM>(hwnd));
    // The window hears of it first, while its owned windows (modeless dialogs) still exist, so that
    // it can see which are open and close them itself; those it leaves go next, then its children.
    send(hwnd, WM_DESTROY, 0, 0);
    // Collected first, because each DestroyWindow below removes its window from topLevels.
    std::vector<HWND> owned;
    for (HWND top : topLevels)
        if (Window* t = wm::fromHandle(top); t && t->owner == hwnd) owned.push_back(top);
    for (HWND o : owned) DestroyWindow(o);
    destroyChildren(hwnd);
    finishDestroy(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return hwnd && liveWindows.count(hwnd) ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = wm::fromHandle(hwnd);
    // A proxy counts as visible. A local window does so only when it and all its ancestors have
    // WS_VISIBLE.
    if (!w) return wm::isForeign(hwnd);
    for (; w; w = wm::fromHandle(w->parent))
        if (!(w->style & WS_VISIBLE)) return FALSE;
    return TRUE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = wm::fromHandle(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd) {
    Window* w = wm::fromHandle(hwnd);
    return w && w->minimized;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = wm::fromHandle(hwnd);
    return w && w->maximized;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = wm::fromHandle(hwnd);
    if (!w || !parent) return FALSE;
    // The walk starts at the parent, so a window is not its own child. Owners are not followed.
    for (w = wm::fromHandle(w->parent); w; w = wm::fromHandle(w->parent))
        if (w == parent) return TRUE;
    return FALSE;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!wm::fromHandle(hwnd)) return FALSE;
    // The text goes through the window procedure, so a control can handle or refuse it; null is
    // sent as an empty text.
    return send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // No message is sent to another process; the title stored in the proxy is used. With size 5,
    // "Editor" is copied as "Edit" and 4 is returned.
    if (wm::isForeign(hwnd)) {
        std::string title = hwnd->foreignWindow.title.substr(0, static_cast<size_t>(size - 1));
        std::memcpy(buffer, title.c_str(), title.size() + 1);
        return static_cast<int>(title.size());
    }
    // Emptied first, so the caller has a valid string even for a dead handle.
    buffer[0] = 0;
    if (!wm::fromHandle(hwnd)) return 0;
    return static_cast<int>(send(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    if (wm::isForeign(hwnd)) return static_cast<int>(hwnd->foreignWindow.title.size());
    if (!wm::fromHandle(hwnd)) return 0;
    return static_cast<int>(send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

HWND GetParent(HWND hwnd) {
    Window* w = wm::fromHandle(hwnd);
    if (!w) return nullptr;
    // A top-level window has no parent and answers with its owner, which may be null.
    return w->parent ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = wm::fromHandle(hwnd);
    if (!w) return nullptr;
    switch (relation) {
    case GW_OWNER:
        return w->owner;
    case GW_CHILD:
        return w->children.empty() ? nullptr : w->children.front();
    case GW_HWNDNEXT: {
        const std::vector<HWND>* siblings = &topLevels;
        // A top-level window has no parent, so its siblings are the top-level windows, oldest
        // first. The last sibling gives null.
        if (Window* parent = wm::fromHandle(w->parent)) siblings = &parent->children;
        auto it = std::find(siblings->begin(), siblings->end(), hwnd);
        if (it == siblings->end() || ++it == siblings->end()) return nullptr;
        return *it;
    }
    default:
        return nullptr;
    }
}

// Looks at direct children only; when ids repeat, the lowest in the stacking order is returned.
HWND GetDlgItem(HWND dialog, int id) {
    Window* w = wm::fromHandle(dialog);
    if (!w) return nullptr;
    for (HWND child : w->children)
        if (Window* c = wm::fromHandle(child); c && c->id == id) return child;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = wm::fromHandle(hwnd);
    return w && w->parent ? w->id : 0;
}

namespace {

// The whole value must fit: a 4-byte read at index 4 needs 8 extra bytes. Otherwise the result is
// 0. Copying with memcpy allows an unaligned index.
template <typename T>
T readExtra(Window* w, int index) {
    T value{};
    if (index >= 0 && static_cast<size_t>(index) + sizeof(T) <= w->extra.size())
        std::memcpy(&value, w->extra.data() + index, sizeof(T));
    return value;
}

// Returns the previous value. An index out of range writes nothing and returns 0.
template <typename T>
T writeExtra(Window* w, int index, T value) {
    T old{};
    if (index >= 0 && static_cast<size_t>(index) + sizeof(T) <= w->extra.size()) {
        std::memcpy(&old, w->extra.data() + index, sizeof(T));
        std::memcpy(w->extra.data() + index, &value, sizeof(T));
    }
    return old;
}

// The named indexes read fields of the window; other values are byte offsets into its extra bytes.
intptr_t getLong(HWND hwnd, int index, bool pointerSized) {
    Window* w = wm::fromHandle(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<intptr_t>(w->proc);
    case GWL_HINSTANCE:
        return reinterpret_cast<intptr_t>(w->instance);
    case GWL_ID:
        return w->id;
    case GWL_STYLE:
        return static_cast<intptr_t>(w->style);
    case GWL_USERDATA:
        return w->userData;
    default:
        break;
    }
    if (pointerSized) return readExtra<intptr_t>(w, index);
    return readExtra<int32_t>(w, index);
}

intptr_t setLong(HWND hwnd, int index, intptr_t value, bool pointerSized) {
    Window* w = wm::fromHandle(hwnd);
    if (!w) return 0;
    // Read before the switch, so that every branch can return the previous value.
    intptr_t old = getLong(hwnd, index, pointerSized);
    switch (index) {
    case GWL_WNDPROC:
        // Zero leaves the current procedure in place, so the window is not left without one.
        if (value) w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWL_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWL_ID:
        w->id = static_cast<int>(value);
        return old;
    case GWL_STYLE:
        // The visible bit is kept as it was, so that a style change cannot make it disagree with
        // the Qt widgets.
        w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | (w->style & WS_VISIBLE);
        return old;
    case GWL_USERDATA:
        w->userData = value;
        return old;
    default:
        break;
    }
    if (pointerSized) return writeExtra<intptr_t>(w, index, value);
    return writeExtra<int32_t>(w, index, static_cast<int32_t>(value));
}

}  // namespace

LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(getLong(hwnd, index, false)); }
LONG SetWindowLong(HWND hwnd, int index, LONG value) { return static_cast<LONG>(setLong(hwnd, index, value, false)); }

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    std::string name;
    if (wm::isForeign(hwnd)) name = hwnd->foreignWindow.className;
    else if (Window* w = wm::fromHandle(hwnd)) name = w->windowClass->name;
    else {
        buffer[0] = 0;
        return 0;
    }
    // Leaves room for the terminating zero; the result counts the characters copied.
    name = name.substr(0, static_cast<size_t>(size - 1));
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return static_cast<int>(name.size());
}

HINSTANCE GetWindowInstance(HWND hwnd) {
    Window* w = wm::fromHandle(hwnd);
    return w ? w->instance : nullptr;
}

// A null argument matches anything. Class names are compared without case, titles exactly, and
// this process's windows are searched before the registry.
HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    if (className && IS_INTRESOURCE(className)) return nullptr;
    for (HWND hwnd : topLevels) {
        Window* w = wm::fromHandle(hwnd);
        // A window on its way out is not offered, though its handle is still live.
        if (!w || w->destroying) continue;
        if (className && strcasecmp(w->windowClass->name.c_str(), className) != 0) continue;
        if (windowName && w->title != windowName) continue;
        return hwnd;
    }
    registry::ForeignWindow found;
    if (registry::findForeignWindow(className, windowName, found)) return proxyFor(found);
    return nullptr;
}

namespace wm {

// Lets a raise request that reaches the registry end in raiseLocal.
void startWindowManager() { registry::setRaiseHandler(raiseLocal); }

// Shuts down without sending any window message: the registry entries are withdrawn and the
// widgets freed.
void stopWindowManager() {
    for (auto& w : windows) {
        if (!w->alive || w->foreign) continue;
        // Children were never published, and dead windows were withdrawn when they were released.
        if (w->registryId && !w->parent) registry::withdrawWindow(w->registryId);
    }
    // Children first, so that no Qt parent deletes a widget that a window still owns.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        (*it)->client.reset();
        (*it)->frame.reset();
    }
}

}  // namespace wm
