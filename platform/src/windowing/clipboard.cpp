// The clipboard: text put there by the program, kept by the layer and handed to the desktop's clipboard.
//
// Calls: OpenClipboard, EmptyClipboard, SetClipboardData (CF_TEXT), CloseClipboard. The script step
// `clipboard` writes the text into the transcript.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

#include <cstring>
#include <string>
#include <string_view>

#include "automation.h"
#include "automation_steps.h"
#include "codepage.h"
#include "window_internal.h"
#include "controls/controls.h"

namespace {

bool clipboardOpen = false;
// The block last set, kept locked: the text is held once, in the program's block, not copied.
HGLOBAL heldBlock = nullptr;
std::string_view heldText;  // the block's text, up to its zero or its end

// What the desktop's clipboard offers while the text is the program's: the held text, made into UTF-8
// bytes only when someone asks for it (another program pasting), so that it is not held twice.
class HeldText : public QMimeData {
public:
    QStringList formats() const override {
        return heldBlock ? QStringList{QStringLiteral("text/plain")} : QStringList{};
    }
    bool hasFormat(const QString& type) const override { return heldBlock && type == QLatin1String("text/plain"); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        if (!heldBlock || type != QLatin1String("text/plain")) return {};
        return wm::toDesktopUtf8(heldText);
    }
};

QPointer<QMimeData> offered;  // the desktop's clipboard holds it until something else is copied

void releaseHeld() {
    if (heldBlock) {
        GlobalUnlock(heldBlock);
        GlobalFree(heldBlock);
    }
    heldBlock = nullptr;
    heldText = {};
}

bool clipboardStep(HWND, const std::vector<std::string>& words, std::string& error) {
    if (words.size() != 1) {
        error = "expected: clipboard";
        return false;
    }
    automation::transcribe({"clipboard", heldText});
    return true;
}

}  // namespace

BOOL OpenClipboard(HWND) {
    if (clipboardOpen) return FALSE;
    clipboardOpen = true;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!clipboardOpen) return FALSE;
    releaseHeld();
    return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL data) {
    if (!clipboardOpen || format != CF_TEXT || !data) return nullptr;
    if (data == heldBlock) return data;
    const char* text = static_cast<const char*>(GlobalLock(data));
    if (!text) return nullptr;
    releaseHeld();
    heldBlock = data;
    heldText = std::string_view(text, strnlen(text, GlobalSize(data)));
    // The desktop is told that there is new text (a clipboard manager sees the change); the bytes are
    // made from the block when asked for.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        offered = new HeldText;
        application->clipboard()->setMimeData(offered);
    }
    return data;
}

BOOL CloseClipboard() {
    if (!clipboardOpen) return FALSE;
    clipboardOpen = false;
    return TRUE;
}

namespace controls {
std::string clipboardText() {
    std::string_view text = heldText;
    std::string desktopText;
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The program's own text is read from its block; another program's comes from the desktop.
        if (!offered || application->clipboard()->mimeData() != offered) {
            QString desktop = application->clipboard()->text();
            if (!desktop.isEmpty()) text = desktopText = wm::fromDesktopText(desktop);
        }
    }
    return std::string(text.substr(0, text.find_first_of("\r\n")));
}
}  // namespace controls

namespace automation {
void registerClipboardStep() { registerStep("clipboard", clipboardStep); }
}  // namespace automation
