// The clipboard: text put there by the program, kept by the layer and handed to the desktop's clipboard.
//
// Calls: OpenClipboard, EmptyClipboard, SetClipboardData (CF_TEXT), CloseClipboard. The script step
// `clipboard` writes the text into the transcript.
#include <QClipboard>
#include <QGuiApplication>

#include <cstring>
#include <string>

#include "automation.h"
#include "automation_steps.h"
#include "codepage.h"
#include "window_internal.h"
#include "controls/controls.h"

namespace {

bool clipboardOpen = false;
bool hasText = false;
std::string heldText;

bool clipboardStep(HWND, const std::vector<std::string>& words, std::string& error) {
    if (words.size() != 1) {
        error = "expected: clipboard";
        return false;
    }
    automation::transcribe({"clipboard", hasText ? heldText : std::string()});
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
    heldText.clear();
    hasText = false;
    return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL data) {
    if (!clipboardOpen || format != CF_TEXT || !data) return nullptr;
    const char* text = static_cast<const char*>(GlobalLock(data));
    if (!text) return nullptr;
    // The text ends at its zero, or at the end of the block when it has none.
    DWORD size = GlobalSize(data);
    heldText.assign(text, strnlen(text, size));
    hasText = true;
    GlobalUnlock(data);
    GlobalFree(data);
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        application->clipboard()->setText(wm::toDesktopText(heldText));
    return data;
}

BOOL CloseClipboard() {
    if (!clipboardOpen) return FALSE;
    clipboardOpen = false;
    return TRUE;
}

namespace controls {
std::string clipboardText() {
    std::string text = heldText;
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
