// Cursors on the screen: Qt's shapes for the stock cursors, bitmap cursors for the resources, and
// the program's cursor as Qt's override cursor.
#include <QBitmap>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>

#include <map>
#include <memory>

#include "automation.h"
#include "cursors.h"
#include "window_internal.h"

namespace {

// Turns a cursor handle into a Qt cursor and puts it up as the application's override cursor.
// show() asks qtCursor() for the shape, which is built at a handle's first use, from the
// resource's rows or the stock number, and then kept in this map. An unknown handle or a negative
// show count shows a blank cursor instead.
std::map<HCURSOR, std::unique_ptr<QCursor>> qtCursors;
bool overriding = false;

Qt::CursorShape stockShape(int id) {
    switch (id) {
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    default: return Qt::ArrowCursor;
    }
}

// '#' black, '.' white, ' ' transparent, '~' the screen inverted: Qt's bitmap/mask pairs say the same.
std::unique_ptr<QCursor> fromResource(const CursorResource& resource) {
    QImage bits(32, 32, QImage::Format_Mono);
    QImage mask(32, 32, QImage::Format_Mono);
    bits.fill(0);
    mask.fill(0);
    // A missing row array, a null row or a row's end stops the reading early; pixels not reached
    // stay 0 in both images, which is transparent.
    for (int y = 0; y < 32 && resource.rows && resource.rows[y]; ++y) {
        const char* row = resource.rows[y];
        for (int x = 0; x < 32 && row[x]; ++x) {
            switch (row[x]) {
            case '#': bits.setPixel(x, y, 1); mask.setPixel(x, y, 1); break;
            case '.': mask.setPixel(x, y, 1); break;
            case '~': bits.setPixel(x, y, 1); break;
            default: break;
            }
        }
    }
    return std::make_unique<QCursor>(QBitmap::fromImage(bits), QBitmap::fromImage(mask), resource.hotX,
                                     resource.hotY);
}

}  // namespace

namespace wm {

QCursor* qtCursor(HCURSOR handle) {
    int stockId = 0;
    const CursorResource* resource = nullptr;
    if (!cursors::describe(handle, stockId, resource)) return nullptr;
    // Reached only for a handle that describe() knows, so unknown ones leave no empty slot. The
    // map keeps ownership of the cursor returned.
    auto& slot = qtCursors[handle];
    if (!slot) slot = resource ? fromResource(*resource) : std::make_unique<QCursor>(stockShape(stockId));
    return slot.get();
}

}  // namespace wm

namespace cursors {

void show(HCURSOR handle) {
    if (automation::active() || !QGuiApplication::instance()) return;
    QCursor* cursor = wm::qtCursor(handle);
    QCursor blank(Qt::BlankCursor);
    const QCursor& shown = cursor && showCount() >= 0 ? *cursor : blank;
    // Qt stacks override cursors: the first call pushes one and later calls replace it, so the
    // stack does not grow with each change.
    if (overriding) QGuiApplication::changeOverrideCursor(shown);
    else QGuiApplication::setOverrideCursor(shown);
    overriding = true;
}

}  // namespace cursors
