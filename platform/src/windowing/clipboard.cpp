// The clipboard: text put there by the program, kept by the layer and handed to the desktop's clipboard.
//
// Calls: OpenClipboard, EmptyClipboard, SetClipboardData (CF_TEXT), CloseClipboard. The script step
// `clipboard` writes the text into the transcript.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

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
    // The desktop gets the text as UTF-8 bytes, which Qt hands out as they are and decodes when asked
    // for a QString: half the memory of the UTF-16 copy that setText would keep.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        auto* mime = new QMimeData;
        mime->setData(QStringLiteral("text/plain"), wm::toDesktopUtf8(heldText));
        application->clipboard()->setMimeData(mime);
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
    std::string text(heldText);
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QString desktop = application->clipboard()->text();
        if (!desktop.isEmpty()) text = wm::fromDesktopText(desktop);
    }
    size_t lineEnd = text.find_first_of("\r\n");
    if (lineEnd != std::string::npos) text.resize(lineEnd);
    return text;
}
}  // namespace controls

namespace automation {
void registerClipboardStep() { registerStep("clipboard", clipboardStep); }
}  // namespace automation
