// The Qt side of windows: a client widget showing the backing image, and the frame of a top-level window.
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include "automation.h"
#include "window_internal.h"

namespace wm {

ClientWidget::ClientWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd(hwnd) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

// The exposed region of a window with children is not one rectangle; drawn rectangle by rectangle, each
// under its own rectangular clip, the image is copied line by line instead of going through Qt's span
// blending, which starts a pool of threads on the first large paint.
void ClientWidget::paintEvent(QPaintEvent* event) {
    Window* w = fromHandle(hwnd);
    if (!w) return;
    countDrawn();
    QPainter painter(this);
    if (paintsInStore(w, painter)) return;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : event->region()) {
        painter.setClipRect(rect);
        painter.drawImage(rect.topLeft(), w->image, rect);
    }
}

void ClientWidget::mousePressEvent(QMouseEvent* event) { mouseFromQt(hwnd, event, InputEvent::MousePress); }
void ClientWidget::mouseReleaseEvent(QMouseEvent* event) { mouseFromQt(hwnd, event, InputEvent::MouseRelease); }
void ClientWidget::mouseMoveEvent(QMouseEvent* event) { mouseFromQt(hwnd, event, InputEvent::MouseMove); }
void ClientWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    mouseFromQt(hwnd, event, InputEvent::MouseDoubleClick);
}
void ClientWidget::wheelEvent(QWheelEvent* event) { wheelFromQt(hwnd, event); }

FrameWidget::FrameWidget(HWND hwnd, QWidget* parent)
    : QWidget(parent, parent ? Qt::Dialog : Qt::Window), hwnd(hwnd) {
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
}

bool FrameWidget::event(QEvent* event) {
    // Qt makes the store anew at the next paint after a resize or a move to another screen: the window's
    // pixels leave it first.
    if (event->type() == QEvent::Resize || event->type() == QEvent::ScreenChangeInternal) {
        if (Window* w = fromHandle(hwnd); w && w->inStore && (size() != w->storeSize || event->type() != QEvent::Resize))
            leaveStore(w);
    }
    // The desktop's frame becomes known a while after the window is shown, with no event of its own.
    if (!settingGeometry && hasDesktopFrames() && isVisible() && !isMinimized() && !isMaximized() && frameGeometry() != seenFrame) {
        seenFrame = frameGeometry();
        QTimer::singleShot(0, this, [this] { frameGeometryChanged(hwnd); });
    }
    switch (event->type()) {
    case QEvent::Show:
        if (hasDesktopFrames()) {
            if (Window* w = fromHandle(hwnd)) {
                w->frameAwaited = !expectedDesktopFrame(w).isNull();
                w->requestedPlaces.clear();
                announceFixedSize(w);
            }
            watchFrame(40);
        }
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Tab and Backtab are keys of the program, not Qt's focus chain.
        auto* key = static_cast<QKeyEvent*>(event);
        keyFromQt(key, event->type() == QEvent::KeyPress);
        return true;
    }
    case QEvent::WindowActivate:
        // Headless runs follow the layer's own activation; on a desktop the user's choice counts.
        if (!automation::active()) desktopActivated(hwnd);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// The desktop's frame comes some time after the window is shown, and a window behind a modal box gets no
// event then: it is looked for a while.
void FrameWidget::watchFrame(int triesLeft) {
    QTimer::singleShot(50, this, [this, triesLeft] {
        frameGeometryChanged(hwnd, triesLeft <= 1);
        Window* w = fromHandle(hwnd);
        if (w && (w->desktopFrame.isNull() || w->frameAwaited) && triesLeft > 1 && isVisible())
            watchFrame(triesLeft - 1);
    });
}

void FrameWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE | wm::userCommand, 0);
}

void FrameWidget::keyPressEvent(QKeyEvent* event) { keyFromQt(event, true); }
void FrameWidget::keyReleaseEvent(QKeyEvent* event) { keyFromQt(event, false); }

// Headless there is no desktop to move or resize a window: the layer's rectangle stands.
void FrameWidget::moveEvent(QMoveEvent*) {
    if (settingGeometry || !hasDesktopFrames() || !isVisible() || isMinimized() || isMaximized()) return;
    frameGeometryChanged(hwnd);
}

void FrameWidget::resizeEvent(QResizeEvent*) {
    if (settingGeometry || !hasDesktopFrames() || !isVisible() || isMinimized()) return;
    frameGeometryChanged(hwnd);
}

void FrameWidget::changeEvent(QEvent* event) {
    // The desktop minimised, maximised or restored the window: the layer's state follows.
    if (event->type() == QEvent::WindowStateChange && isVisible()) {
        if (Window* w = fromHandle(hwnd)) {
            bool wasMinimized = w->minimized;
            w->minimized = isMinimized();
            w->maximized = isMaximized();
            if (wasMinimized && !w->minimized) invalidateTree(hwnd, true);
            if (!wasMinimized && w->minimized) releaseCaptureWithin(hwnd);
        }
    }
    QWidget::changeEvent(event);
}

}  // namespace wm
