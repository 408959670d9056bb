// The menu bar of a top-level window: its titles laid out and painted with the layer's GDI, presses
// and Alt with a mnemonic, and the tracking of the open pop-up.
//
// The bar is a strip of menuBarPixels at the top of the window, in the menu colour, with the titles
// left to right in the dialogs' font ("Arial" 8 points), the letter after '&' underlined. A left press
// on a title (or Alt with its mnemonic) sends WM_INITMENU, then WM_INITMENUPOPUP for the title's pop-up,
// and shows the pop-up under the title while the title is highlighted. While it is open, the pointer
// moving onto another title, or Left and Right, go over to that title's pop-up; a press on the open
// title closes it. Under a script the pop-up takes a following "menu N" line instead.
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cctype>

#include "automation.h"
#include "controls/controls.h"
#include "gdi/internal.h"
#include "window_internal.h"

namespace {

constexpr int titlePadding = 6;  // pixels on each side of a title's text

// What the bar shows of an item: its text up to a key hint.
std::string shownText(const wm::MenuBarTitle& title) {
    if (title.flags & MF_SEPARATOR) return {};
    return title.text.substr(0, title.text.find('\b'));
}

bool opens(const wm::MenuBarTitle& title) {
    return !(title.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

// The title next to index in a direction (+1 right, -1 left) that can be opened, wrapping; index
// itself when there is no other.
int neighbour(const std::vector<wm::MenuBarTitle>& titles, int index, int direction) {
    int count = static_cast<int>(titles.size());
    for (int step = 1; step < count; ++step) {
        int at = ((index + direction * step) % count + count) % count;
        if (opens(titles[static_cast<size_t>(at)])) return at;
    }
    return index;
}

// Watches the open pop-up for the moves that go over to another title; it closes the pop-up and
// leaves the title to open next in next (-1: none, the tracking ends).
class PopupTracker : public QObject {
public:
    PopupTracker(HWND hwnd, wm::MenuBarWidget* bar, QMenu* popup, int open)
        : hwnd(hwnd), bar(bar), popup(popup), watchedObject(popup), open(open) {}
    int next = -1;

protected:
    // The filter also sees the events of the pop-up's destruction (its hiding, when the program destroys
    // the menu while it is open), when it is a QMenu no longer: it is compared as the QObject it was, and
    // used as a QMenu only for input, which comes to a whole one.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != watchedObject || !bar) return false;
        switch (event->type()) {
        case QEvent::MouseMove: {
            int at = titleUnder(static_cast<QMouseEvent*>(event));
            if (at >= 0 && at != open) return goOver(at);
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            int at = titleUnder(static_cast<QMouseEvent*>(event));
            if (at < 0) return false;
            return goOver(at == open ? -1 : at);
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            QAction* active = popup->activeAction();
            if (key->key() == Qt::Key_Right && !(active && active->menu()))
                return goOver(neighbour(wm::menuBarTitles(GetMenu(hwnd)), open, 1));
            if (key->key() == Qt::Key_Left) return goOver(neighbour(wm::menuBarTitles(GetMenu(hwnd)), open, -1));
            return false;
        }
        default:
            return false;
        }
    }

private:
    int titleUnder(QMouseEvent* event) {
        QPoint at = bar->mapFromGlobal(event->globalPosition().toPoint());
        if (!bar->rect().contains(at)) return -1;
        return bar->titleAt(at.x());
    }

    bool goOver(int title) {
        if (title == open && title >= 0) return true;
        next = title;
        popup->close();
        return true;
    }

    HWND hwnd;
    QPointer<wm::MenuBarWidget> bar;
    QMenu* popup;
    const QObject* watchedObject;
    int open;
};

// Shows the pop-up of title index under it until it closes; answers the title to open next, or -1.
int showPopup(HWND hwnd, HMENU popup, int index, bool byKey) {
    Window* w = wm::fromHandle(hwnd);
    QMenu* qt = wm::preparedQtPopup(popup);
    if (!w || !w->menuBar || !qt) return -1;
    RECT title = w->menuBar->titleRect(index);
    QPoint at = w->menuBar->mapToGlobal(QPoint(title.left, wm::menuBarPixels));
    PopupTracker tracker(hwnd, w->menuBar, qt, index);
    QPointer<QMenu> guard = qt;
    qt->installEventFilter(&tracker);
    // The press that closes the pop-up is the bar's (or nobody's), not replayed to the window under it.
    qt->setAttribute(Qt::WA_NoMouseReplay, true);
    // Opened from the keyboard, the pop-up starts with its first item selected, as the platform's does.
    if (byKey) QCoreApplication::postEvent(qt, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    w->menuBar->popupOpened(qt, GetMenu(hwnd));
    wm::runQtModal([&] { qt->exec(at); });
    if (guard) {
        guard->removeEventFilter(&tracker);
        guard->setAttribute(Qt::WA_NoMouseReplay, false);
    }
    return tracker.next;
}

// The menu loop of the bar, from title index on.
void trackMenuBar(HWND hwnd, int index, bool byKey) {
    if (!IsWindowEnabled(hwnd)) return;
    HMENU menu = GetMenu(hwnd);
    std::vector<wm::MenuBarTitle> titles = wm::menuBarTitles(menu);
    if (index < 0 || static_cast<size_t>(index) >= titles.size() || !opens(titles[static_cast<size_t>(index)]))
        return;
    SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    while (index >= 0) {
        // The procedure may have changed the menu, or destroyed it or the window, in any message.
        Window* w = wm::fromHandle(hwnd);
        if (!w || !w->menuBar || GetMenu(hwnd) != menu) break;
        titles = wm::menuBarTitles(menu);
        if (static_cast<size_t>(index) >= titles.size() || !opens(titles[static_cast<size_t>(index)])) break;
        wm::MenuBarTitle title = titles[static_cast<size_t>(index)];
        w->menuBar->highlight(index);
        if (!title.popup) {
            PostMessage(hwnd, WM_COMMAND, title.id, 0);
            break;
        }
        SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(title.popup), MAKELPARAM(index, 0));
        if (!wm::fromHandle(hwnd) || GetMenu(hwnd) != menu || GetSubMenu(menu, index) != title.popup) break;
        if (automation::active()) {
            wm::takeScriptedChoice(title.popup, hwnd);
            break;
        }
        index = showPopup(hwnd, title.popup, index, byKey);
    }
    if (Window* w = wm::fromHandle(hwnd); w && w->menuBar) w->menuBar->highlight(-1);
}

}  // namespace

namespace wm {

MenuBarWidget::MenuBarWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd(hwnd) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

MenuBarWidget::~MenuBarWidget() {
    if (openPopup) openPopup->close();
}

void MenuBarWidget::popupOpened(QMenu* popup, HMENU menu) {
    openPopup = popup;
    openMenu = menu;
}

void MenuBarWidget::menuChanged() {
    laidOut = false;
    painted = false;
    // A pop-up of the menu the bar no longer shows could choose nothing: it closes.
    if (openPopup && GetMenu(hwnd) != openMenu) openPopup->close();
    update();
}

void MenuBarWidget::highlight(int index) {
    if (index == highlighted) return;
    highlighted = index;
    painted = false;
    update();
}

int MenuBarWidget::titleAt(int x) {
    layOut();
    for (size_t i = 0; i < rects.size(); ++i)
        if (x >= rects[i].left && x < rects[i].right && opens(titles[i])) return static_cast<int>(i);
    return -1;
}

RECT MenuBarWidget::titleRect(int index) {
    layOut();
    if (index < 0 || static_cast<size_t>(index) >= rects.size()) return RECT{};
    return rects[static_cast<size_t>(index)];
}

const QImage& MenuBarWidget::picture() {
    render();
    return image;
}

// Each title is as wide as its text and the padding on both sides; a separator takes no room.
void MenuBarWidget::layOut() {
    if (laidOut) return;
    titles = menuBarTitles(GetMenu(hwnd));
    rects.clear();
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = hdc ? SelectObject(hdc, controls::defaultFont()) : nullptr;
    int x = 0;
    for (const MenuBarTitle& title : titles) {
        std::string text = controls::stripMnemonic(shownText(title), true).text;
        int width = 0;
        if (!(title.flags & MF_SEPARATOR)) width = (hdc ? controls::textWidth(hdc, text) : 0) + 2 * titlePadding;
        rects.push_back(RECT{x, 0, x + width, menuBarPixels});
        x += width;
    }
    if (previous) SelectObject(hdc, previous);
    if (hdc) DeleteDC(hdc);
    laidOut = true;
}

void MenuBarWidget::render() {
    layOut();
    QSize size(std::max(1, width()), menuBarPixels);
    if (painted && image.size() == size) return;
    if (image.size() != size) image = QImage(size, QImage::Format_RGB32);
    HDC hdc = gdi::createSurfaceDC(&image, nullptr);
    if (!hdc) return;
    controls::fill(hdc, 0, 0, size.width(), size.height(), GetSysColor(COLOR_MENU));
    HGDIOBJ previous = SelectObject(hdc, controls::defaultFont());
    SetBkMode(hdc, TRANSPARENT);
    for (size_t i = 0; i < titles.size(); ++i) {
        const MenuBarTitle& title = titles[i];
        if (title.flags & MF_SEPARATOR) continue;
        RECT rect = rects[i];
        COLORREF color = GetSysColor((title.flags & MF_GRAYED) ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
        if (static_cast<int>(i) == highlighted) {
            controls::fill(hdc, rect, GetSysColor(COLOR_HIGHLIGHT));
            color = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        SetTextColor(hdc, color);
        std::string text = shownText(title);
        DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    if (previous) SelectObject(hdc, previous);
    gdi::deleteSurfaceDC(hdc);
    painted = true;
}

void MenuBarWidget::paintEvent(QPaintEvent*) {
    render();
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void MenuBarWidget::resizeEvent(QResizeEvent*) { painted = false; }

void MenuBarWidget::mousePressEvent(QMouseEvent* event) { mouseFromQt(hwnd, event, InputEvent::MousePress, true); }
void MenuBarWidget::mouseReleaseEvent(QMouseEvent* event) {
    mouseFromQt(hwnd, event, InputEvent::MouseRelease, true);
}
void MenuBarWidget::mouseMoveEvent(QMouseEvent* event) { mouseFromQt(hwnd, event, InputEvent::MouseMove, true); }
void MenuBarWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    mouseFromQt(hwnd, event, InputEvent::MouseDoubleClick, true);
}

void menuBarPress(HWND hwnd, POINT screen) {
    Window* w = fromHandle(hwnd);
    if (!w || !w->menuBar) return;
    trackMenuBar(hwnd, w->menuBar->titleAt(screen.x - innerOrigin(w).x), false);
}

bool menuBarKey(HWND hwnd, int character) {
    Window* w = fromHandle(hwnd);
    if (!w || !w->menuBar) return false;
    std::vector<MenuBarTitle> titles = menuBarTitles(GetMenu(hwnd));
    char wanted = static_cast<char>(std::tolower(character & 0xFF));
    for (size_t i = 0; i < titles.size(); ++i) {
        if (controls::mnemonicOf(shownText(titles[i])) != wanted) continue;
        // A grayed title answers to its key but does not open.
        trackMenuBar(hwnd, static_cast<int>(i), true);
        return true;
    }
    return false;
}

}  // namespace wm
