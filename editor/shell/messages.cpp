// The editor's error and question boxes.
#include "shell/messages.h"

#include "shell/state.h"

void errorBox(HWND owner, LPCSTR text) {
    MessageBeep(MB_ICONHAND);
    MessageBox(owner, text, PROGRAM_TITLE, MB_ICONHAND);
}

int questionBox(HWND owner, LPCSTR text) {
    MessageBeep(MB_ICONQUESTION);
    return MessageBox(owner, text, PROGRAM_TITLE, MB_ICONQUESTION | MB_YESNO) == IDYES;
}
