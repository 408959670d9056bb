// The window manager's own structures, shared by its files: windows, queue, painting, input, menus.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform.h"
#include "registry.h"

class QMenu;
class QPainter;
class QWheelEvent;
class QWindow;

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCSTR menuName = nullptr;  // a resource number, or points into menuNameText
    std::string menuNameText;
};

namespace wm {
class ClientWidget;
class FrameWidget;
class MenuBarWidget;
}  // namespace wm

// The object behind an HWND. A destroyed window keeps its object (alive false) so that a stale
// handle never names a newer window.
struct Window {
    Window();
    ~Window();
    bool alive = true;
    bool destroying = false;
    bool foreign = false;  // a proxy for a top-level window of another process
    registry::ForeignWindow foreignWindow;

    std::shared_ptr<WindowClass> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    HWND parent = nullptr;
    HWND owner = nullptr;
    HINSTANCE instance = nullptr;
    RECT rect{};  // the window rectangle: in the parent's client coordinates, on the screen for a top-level
    RECT normalRect{};  // the rectangle while neither minimised nor maximised
    QMargins desktopFrame;  // a top-level window's frame drawn by the desktop around its Qt widget; none headless
    bool frameAwaited = false;  // shown, and the desktop has not yet told the frame it drew around it
    std::vector<QPoint> requestedPlaces;  // inner corners asked of the desktop that it has not yet confirmed
    std::string title;
    bool minimized = false;
    bool maximized = false;
    std::vector<unsigned char> extra;
    intptr_t userData = 0;

    QRegion updateRegion;  // client coordinates
    bool eraseNeeded = false;
    QImage image;          // the backing image of the client area
    // A visible control of a top-level window that no other such control overlaps draws straight into
    // the window's image: its image is a view of its rectangle there, and the window's own drawing
    // leaves that rectangle alone.
    HWND sharedIn = nullptr;      // the top-level window whose image this child's image is a view of
    std::vector<HWND> sharers;    // a top-level window's: the children drawing into its image
    QImage scratch;               // what the window's DCs draw on while windows cover parts of its image
    int openDCs = 0;              // DCs on the window's own image or scratch
    // A shown top-level window whose backing store keeps its pixels between paints (offscreen, X11; at a
    // device pixel ratio of 1) has as its image a view of the client area's part of that store: its pixels
    // are held once, and Qt's paint only flushes them. The view is left (its pixels copied into an image of
    // the window's own) before Qt makes the store anew; storeBits and storeSize tell the store it was made on.
    bool inStore = false;
    const uchar* storeBits = nullptr;
    QSize storeSize;
    QPoint storeOffset;

    HMENU menu = nullptr;
    std::vector<HWND> children;  // bottom to top
    std::unique_ptr<wm::FrameWidget> frame;    // top-level windows: the Qt window
    std::unique_ptr<wm::ClientWidget> client;  // the client area on the screen
    wm::MenuBarWidget* menuBar = nullptr;      // owned by frame, while the window has a menu

    uint64_t registryId = 0;
};

namespace wm {

// Handles.
Window* fromHandle(HWND hwnd);      // a live window of this process, else null
bool isForeign(HWND hwnd);          // a live proxy of another process's window
bool isTopLevel(const Window* w);
const std::vector<HWND>& topLevelWindows();  // this process's, oldest first
HWND mainWindow();                  // the program's first top-level window while it lives
HWND topLevelOf(HWND hwnd);
// Marks a system command that the user asked for on the desktop (its close button, Alt+F4) in the code's
// four low bits, which the platform keeps for itself. A disabled window, one under a modal dialog, takes
// none: a request made just before the dialog opened would otherwise close the window beneath it.
constexpr WPARAM userCommand = 0x0001;
std::vector<HWND> descendantsOf(HWND hwnd);  // depth first, parents before children

// Geometry.
// The menu bar's strip is of one height whatever its titles, so that the client area is predictable.
inline constexpr int menuBarPixels = 20;
int menuBarHeight(const Window* w);
QSize clientSize(const Window* w);
POINT clientOrigin(const Window* w);  // screen coordinates of client (0, 0)
POINT innerOrigin(const Window* w);   // a top-level window's: screen coordinates of its menu bar, inside the frame
bool keepsItsSize(const Window* w);   // a top-level window without a thick frame: the user cannot resize it
bool isShown(const Window* w);        // visible, and every ancestor visible
void applyGeometry(Window* w);        // the rectangle to the Qt widgets
// Sets a window's rectangle and tells it (WM_MOVE, WM_SIZE), as MoveWindow does.
void placeWindow(HWND hwnd, const RECT& rect);
HWND windowFromScreenPoint(POINT point, bool enabledOnly);
// Geometry changed by the desktop (a real window manager): the rectangle, the frame's outer one, follows and
// WM_MOVE/WM_SIZE go out. The desktop's frame becomes known once a window is shown: a window that the user
// may resize keeps its rectangle and its client area shrinks, one that keeps its size keeps its client area.
// Until the desktop tells a newly shown window's frame, a frame of none is not believed (lastLook: the
// last look for it, which takes what there is).
void frameGeometryChanged(HWND hwnd, bool lastLook = false);
// Before a window is first shown to be active: the desktop is told it belongs to the desktop's active window.
void standByActiveWindow(Window* w);
bool hasDesktopFrames();  // false headless
void announceFixedSize(Window* w);  // desktop_hints.cpp: the Motif hints of a window that keeps its size
void announceOwner(QWindow* shown, QWindow* owner);  // desktop_hints.cpp: WM_TRANSIENT_FOR written again
int captionPixels();      // the height of the desktop's title bar, as last seen; the menu bar's before
QMargins expectedDesktopFrame(const Window* w);  // the frame a new top-level window will get, as last seen

// Painting.
void ensureImage(Window* w);
// A child drawing into its top-level window's image gets an image of its own, with its pixels; the
// window is repainted where the child was (the child moves, is resized, hidden or destroyed).
void unshareImage(Window* w);
void releaseImage(Window* w);  // a destroyed window's: its sharers keep their pixels
// A shown child leaving its place (hidden, moved, resized, destroyed) uncovers what lay under it: the
// windows whose pixels lie in its top-level window's image are repainted there (Qt painted the child
// over them); windows with images of their own Qt shows again by itself.
void uncover(Window* w);
// The backing store's view: taken by a top-level window's client widget when Qt paints it into its store
// (true when the window's pixels are there, nothing to draw), left before the store is made anew.
bool paintsInStore(Window* w, QPainter& painter);
void leaveStore(Window* w);
void checkStore(Window* top);  // a store made anew unseen: the window is painted again on an image of its own
// Before a top-level window's frame or client area changes size or place: its store will be made anew.
void storeGeometryChanging(Window* w, const QSize& frameSize, const QRect& clientPlace);
void invalidate(Window* w, const QRect& rect, bool erase);
void invalidateTree(HWND hwnd, bool erase);
bool findPaintWindow(HWND filter, HWND& found);  // a shown window with something to paint
void paintNow(HWND hwnd, bool children);          // WM_PAINT to it (and its children) when invalid

// The queue.
void wake();
// Runs a Qt modal loop (QMenu::exec, QMessageBox::exec) while posted messages keep being dispatched.
void runQtModal(const std::function<void()>& exec);
void dropMessagesFor(HWND hwnd);
bool nextTimerDue(int64_t& dueMs);
bool takeTimerMessage(HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG& msg);
void killTimersOf(HWND hwnd);
DWORD now();

// Input as it arrives from Qt or from the automation, routed when it is taken from the queue.
struct InputEvent {
    enum Kind { MousePress, MouseRelease, MouseMove, MouseDoubleClick, MouseWheel, KeyDown, KeyUp } kind = MouseMove;
    int button = 0;  // 0 left, 1 right
    int wheel = 0;   // MouseWheel: WHEEL_DELTA for a notch up, -WHEEL_DELTA for one down
    POINT screen{};  // mouse: where, in screen coordinates
    bool ctrl = false, shift = false, alt = false;
    int virtualKey = 0;
    int character = 0;  // the character the key types, 0 when none
    UINT keyFlags = 0;  // MK_* after the event, set when it is queued
    DWORD time = 0;
};
void queueInput(const InputEvent& event);
// Turns a queued input event into the message it gives; false when it gives none.
bool routeInput(const InputEvent& event, MSG& msg);
UINT updateButtonState(const InputEvent& event);  // at queueing: the MK_* flags after the event
void forgetWindowInput(HWND hwnd);  // capture, focus, activation, move loop of a dying window
void activateNext(HWND leaving);    // the active window is hidden or destroyed: another one takes over
// A capture held by hwnd or a window inside it (any capture when hwnd is null) is released with
// WM_CAPTURECHANGED: the window is hidden or minimised, or a modal loop starts, so the release of the
// button would never reach the holder.
void releaseCaptureWithin(HWND hwnd);
// The desktop activated a frame (the user's click, the window manager's choice): the layer follows, and a
// window waiting for its modal dialog hands the activation on to the dialog.
void desktopActivated(HWND hwnd);

// What the events report counts (event_count.cpp): a WM_PAINT sent, a window's area drawn on the screen,
// a WM_ACTIVATE that activates, the desktop's report of an activation.
void countPaint();
void countDrawn();
void countActivation();
void countDesktopActivation();

// Menus.
// Shows w's menu in its bar (lays it out and repaints it), or removes the bar; a changed client size is
// sent as WM_SIZE unless the window is still being made (its creation sends the size after WM_CREATE).
void attachMenu(Window* w, bool sendSize = true);
void destroyWindowMenu(Window* w);
// Sends WM_INITMENU/WM_INITMENUPOPUP as a person opening the menu holding id would.
void initMenuFor(HWND hwnd, UINT id);
bool findMenuItem(HMENU menu, UINT id, UINT& flags, std::string& text);
// Items of a menu and its pop-ups in order, for the automation's state lines.
struct MenuItemState {
    UINT id;
    std::string text;
    bool checked;
    bool grayed;
};
std::vector<MenuItemState> menuItems(HMENU menu);
// The items of a window's menu as its bar shows them, one per position (separators included).
struct MenuBarTitle {
    UINT flags;
    UINT id;
    std::string text;
    HMENU popup;
};
std::vector<MenuBarTitle> menuBarTitles(HMENU menu);
// The Qt pop-up of a menu, built from the model, for a caller that has sent its WM_INITMENUPOPUP
// itself: showing it sends no second one.
QMenu* preparedQtPopup(HMENU popup);
// A pop-up under a script: its items are offered to the next script line; a choice posts WM_COMMAND.
void takeScriptedChoice(HMENU popup, HWND owner);

// The menu bar's part in input: a left press on it (WM_SYSCOMMAND SC_MOUSEMENU, at a screen point) and
// Alt with a key (SC_KEYMENU, the character typed) open the pop-up of a title and track it.
void menuBarPress(HWND hwnd, POINT screen);
bool menuBarKey(HWND hwnd, int character);  // false when no enabled title has that mnemonic

// Cursors.
QCursor* qtCursor(HCURSOR cursor);

// The Qt side of a window.
class ClientWidget : public QWidget {
public:
    ClientWidget(HWND hwnd, QWidget* parent);
    HWND hwnd;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// The menu bar of a top-level window: its titles painted by the layer's GDI into an image, which the
// widget shows; presses on it go into the queue like those on a client area.
class MenuBarWidget : public QWidget {
public:
    MenuBarWidget(HWND hwnd, QWidget* parent);
    HWND hwnd;
    void menuChanged();          // the titles changed: lay them out again and repaint
    void highlight(int index);   // shows the title at index as open; -1 for none
    int titleAt(int x);          // the position of the title under bar x that can be chosen, -1 when none
    RECT titleRect(int index);   // in bar coordinates; empty when there is no such title
    const QImage& picture();     // the bar as it is painted now
    // The pop-up open from the bar for menu: it closes when the bar shows another menu, or none.
    void popupOpened(QMenu* popup, HMENU menu);
    ~MenuBarWidget() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void layOut();
    void render();
    std::vector<MenuBarTitle> titles;
    std::vector<RECT> rects;  // parallel to titles
    int highlighted = -1;
    bool laidOut = false;
    bool painted = false;
    QImage image;
    QPointer<QWidget> openPopup;
    HMENU openMenu = nullptr;
};

class FrameWidget : public QWidget {
public:
    FrameWidget(HWND hwnd, QWidget* parent);
    HWND hwnd;
    bool settingGeometry = false;  // geometry set by the layer, not by the desktop
    QRect seenFrame;               // the frame's outer rectangle when last looked at
    void watchFrame(int triesLeft);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
};

// A mouse event on hwnd's client widget, or on its menu bar (at the window's top left instead).
void mouseFromQt(HWND hwnd, QMouseEvent* event, InputEvent::Kind kind, bool onMenuBar = false);
void keyFromQt(QKeyEvent* event, bool down);
// A turn of the wheel over hwnd's client widget: whole notches go into the queue, one event each; the small
// steps of a touchpad or a free-spinning wheel add up until they make a notch.
void wheelFromQt(HWND hwnd, QWheelEvent* event);

// Start-up of the layer: called by main before WinMain.
void startQueue();
void stopQueue();
void startWindowManager();
void stopWindowManager();

}  // namespace wm
