// Registration of the standard control classes and of the dialog manager's class.
#include "services.h"
#include "controls.h"

using namespace controls;

namespace {

// Registers the control classes and the dialog class through one helper, which zeroes the WNDCLASS
// first so that the fields it leaves unset stay null.
void registerOne(const char* name, WNDPROC proc, UINT style, int extraBytes, HBRUSH background, LPCSTR cursor) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extraBytes;
    wc.hCursor = LoadCursor(nullptr, cursor);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

}  // namespace

void registerControlClasses() {
    registerOne("BUTTON", buttonProc, CS_DBLCLKS, 0, nullptr, IDC_ARROW);
    registerOne("STATIC", staticProc, 0, 0, nullptr, IDC_ARROW);
    registerOne("SCROLLBAR", scrollBarProc, CS_DBLCLKS, 0, nullptr, IDC_ARROW);
    registerOne("COMBOBOX", comboBoxProc, CS_DBLCLKS, 0, nullptr, IDC_ARROW);
    registerOne("LISTBOX", listBoxProc, CS_DBLCLKS, 0, nullptr, IDC_ARROW);
    registerOne("EDIT", editProc, CS_DBLCLKS, 0, nullptr, IDC_IBEAM);
    // A class brush can be a system colour index plus one, cast to HBRUSH; the added one keeps
    // index 0 distinct from a null brush.
    registerOne(dialogClassName, dialogProc, CS_DBLCLKS, DLGWINDOWEXTRA, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), IDC_ARROW);
}
