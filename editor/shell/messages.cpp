// The editor's error and question boxes, and the change prompt.
#include "shell/messages.h"

#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/state.h"

void errorBox(HWND owner, LPCSTR text) {
    MessageBeep(MB_ICONHAND);
    MessageBox(owner, text, PROGRAM_TITLE, MB_ICONHAND);
}

int questionBox(HWND owner, LPCSTR text) {
    MessageBeep(MB_ICONQUESTION);
    return MessageBox(owner, text, PROGRAM_TITLE, MB_ICONQUESTION | MB_YESNO) == IDYES;
}

// -1 when the user wanted the changes saved and the save failed; the editor's end waits on that, the
// other operations that ask go on whatever the outcome.
int changePrompt(HWND hwnd) {
    if (!warnings || !patchIsLoaded()) return 0;
    if (!patchHasChanged()) return 0;
    if (!questionBox(hwnd, "Patch has changed. Do you want to save the changes?")) return 0;
    SendMessage(hwnd, WM_COMMAND, CMD_SAVE_PATCH, 0);
    return patchHasChanged() ? -1 : 0;
}
