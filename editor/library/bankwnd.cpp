// BANKWND: the bank window, a modeless window listing every record of the open bank, and of another
// bank beside it, with find, the marks, loading by Enter or a double click, and drops between rows.
#include <cstring>

#include "library/library.h"
#include "panels/panel.h"
#include "patch/catalogue.h"
#include "patch/paramoffsets.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/messages.h"
#include "shell/state.h"

static const int listOfBank[LIBRARY_BANKS] = {IDC_LIBRARY_OPEN_LIST, IDC_LIBRARY_OTHER_LIST};
static HACCEL libraryKeys;
static short windowWasOpened;  // the window's place is saved only once it has been used

#define ROW_SIZE 96

// Where the columns start, in dialog units: position, preset number, name, Source 1, Source 2.
#define COLUMN_COUNT 5
static const int columnStops[COLUMN_COUNT] = {14, 30, 48, 102, 168};

// A row: the marks (loaded, changed, duplicate), the position from 1, the preset number plus base,
// the name and the two sample names.
static void formatRow(int bank, int slot, char* text) {
    const unsigned char* record = libraryBank[bank].records[slot];
    unsigned char marks = libraryBank[bank].marks[slot];
    char name[NAME_LENGTH + 1];
    for (int i = 0; i < NAME_LENGTH; ++i) name[i] = (char)getNameChar(record, i);
    name[NAME_LENGTH] = 0;
    char sample1[SAMPLE_NAME_SIZE + 8], sample2[SAMPLE_NAME_SIZE + 8];
    sampleNameOf(record, SOURCE_1, sample1);
    sampleNameOf(record, SOURCE_2, sample2);
    wsprintf(text, "%c%c%c\t%d\t%d\t%s\t%s\t%s", bank == OPEN_BANK && slot == loadedSlot ? '>' : ' ',
             marks & MARK_CHANGED ? '*' : ' ', marks & MARK_DUPLICATE ? '=' : ' ', slot + 1,
             getParam(record, PRESET_OFFSET) + base, name, sample1, sample2);
}

int selectedSlot(int bank) {
    if (!bankWindow) return NO_SLOT;
    int row = (int)SendDlgItemMessage(bankWindow, listOfBank[bank], LB_GETCURSEL, 0, 0);
    if (row < 0 || row >= rowCount[bank]) return NO_SLOT;
    return rowSlot[bank][row];
}

void selectSlot(int bank, int slot) {
    for (int row = 0; row < rowCount[bank]; ++row)
        if (rowSlot[bank][row] == slot) {
            SendDlgItemMessage(bankWindow, listOfBank[bank], LB_SETCURSEL, (WPARAM)row, 0);
            return;
        }
}

// The rows that match the find text, then "after the last"; the selection stays on its slot.
static void fillList(int bank) {
    HWND list = GetDlgItem(bankWindow, listOfBank[bank]);
    int keep = selectedSlot(bank);
    int top = (int)SendMessage(list, LB_GETTOPINDEX, 0, 0);
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    rowCount[bank] = 0;
    char text[ROW_SIZE];
    const LibraryBank& b = libraryBank[bank];
    if (b.path[0]) {
        for (int slot = 0; slot < b.count; ++slot) {
            if (!matchesFind(bank, slot)) continue;
            rowSlot[bank][rowCount[bank]++] = (short)slot;
            formatRow(bank, slot, text);
            SendMessage(list, LB_ADDSTRING, 0, (LPARAM)text);
        }
        if (b.count < MAX_PATCHES) {
            rowSlot[bank][rowCount[bank]++] = b.count;
            SendMessage(list, LB_ADDSTRING, 0, (LPARAM)"\t(after the last)");
        }
    }
    if (top > 0 && top < rowCount[bank]) SendMessage(list, LB_SETTOPINDEX, (WPARAM)top, 0);
    if (keep != NO_SLOT) selectSlot(bank, keep);
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, NULL, TRUE);
}

// The bank's file name above its list, with a star while it holds unsaved changes.
static void showBankName(int bank) {
    const LibraryBank& b = libraryBank[bank];
    char text[PATH_SIZE + 4];
    if (!b.path[0]) {
        lstrcpy(text, bank == OPEN_BANK ? "No bank" : "No other bank");
    } else {
        const char* slash = strrchr(b.path, '/');
        wsprintf(text, "%s%s", slash ? slash + 1 : b.path, bankIsChanged(bank) ? " *" : "");
    }
    SetDlgItemText(bankWindow, bank == OPEN_BANK ? IDC_LIBRARY_OPEN_NAME : IDC_LIBRARY_OTHER_NAME, text);
}

void refreshBankLists() {
    if (!bankWindow) return;
    for (int bank = 0; bank < LIBRARY_BANKS; ++bank) {
        fillList(bank);
        showBankName(bank);
    }
}

// The Librarian menu's items other than the window's own are enabled while the window is open.
static void enableLibraryMenu(HWND mainWindow, int open) {
    HMENU menu = GetMenu(mainWindow);
    for (int command = CMD_LIBRARY_LOAD; command <= CMD_LIBRARY_LAST; ++command)
        EnableMenuItem(menu, (UINT)command, MF_BYCOMMAND | (open ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(menu, CMD_BANK_WINDOW, MF_BYCOMMAND | (open ? MF_CHECKED : MF_UNCHECKED));
}

// The open bank's slot that holds the loaded sound: the record equal to the patch as stored, else
// the first with its preset number, as Save Patch finds it.
static short slotOfLoadedPatch() {
    if (!patchIsLoaded()) return NO_SLOT;
    const LibraryBank& b = libraryBank[OPEN_BANK];
    for (int slot = 0; slot < b.count; ++slot)
        if (memcmp(b.records[slot], referencePatch, PATCH_SIZE) == 0) return (short)slot;
    for (int slot = 0; slot < b.count; ++slot)
        if (getPresetByte(b.records[slot]) == getPresetByte(workingPatch)) return (short)slot;
    return NO_SLOT;
}

void findLoadedSlot() {
    loadedSlot = slotOfLoadedPatch();
}

static void closeBankWindow(HWND mainWindow) {
    lstrcpy(otherBankPath, libraryBank[OTHER_BANK].path);
    RECT frame;
    GetWindowRect(bankWindow, &frame);
    bankWindowPosition.x = frame.left;
    bankWindowPosition.y = frame.top;
    DestroyWindow(bankWindow);
    bankWindow = 0;
    freeLibraryHistory();
    enableLibraryMenu(mainWindow, 0);
}

void toggleBankWindow(HWND mainWindow) {
    if (bankWindow) {
        // Asked over the window it is closed from, so that the question is the active window there.
        HWND asking = GetActiveWindow() == bankWindow ? bankWindow : mainWindow;
        if (libraryChangePrompt(asking) != 0) return;
        closeBankWindow(mainWindow);
        return;
    }
    if (!openBankPath[0] || readLibraryBank(OPEN_BANK, openBankPath, mainWindow) != 0) {
        if (!openBankPath[0]) errorBox(mainWindow, "No bank is open!");
        return;
    }
    if (allocateLibraryHistory() != 0) {
        errorBox(mainWindow, "Not enough memory!");
        return;
    }
    libraryBank[OTHER_BANK].path[0] = 0;
    libraryBank[OTHER_BANK].count = 0;
    libraryFile[OTHER_BANK].count = 0;
    // The other bank of the last time comes back; one that has gone since is left out without a word.
    OFSTRUCT info;
    if (otherBankPath[0] && OpenFile(otherBankPath, &info, OF_READ | OF_EXIST) != HFILE_ERROR)
        readLibraryBank(OTHER_BANK, otherBankPath, mainWindow);
    findLoadedSlot();
    activeList = OPEN_BANK;
    copiedSlot = NO_SLOT;
    findText[0] = 0;
    if (!libraryKeys) libraryKeys = LoadAccelerators(instanceHandle, MAKEINTRESOURCE(IDA_LIBRARY));
    bankWindow = CreateDialog(instanceHandle, MAKEINTRESOURCE(IDD_BANK_WINDOW), mainWindow, BANKWND);
    if (!bankWindow) {
        freeLibraryHistory();
        MessageBeep(MB_ICONHAND);
        return;
    }
    windowWasOpened = 1;
    enableLibraryMenu(mainWindow, 1);
}

// At the editor's end: whether the window was open, and its place, for the next start.
void closeLibraryAtExit(HWND mainWindow) {
    bankWindowOpenFlag = bankWindow != 0;
    if (bankWindow) closeBankWindow(mainWindow);
}

int libraryWasUsed() {
    return windowWasOpened || bankWindowOpenFlag;
}

int translateLibraryKey(LPMSG msg) {
    if (!bankWindow || !libraryKeys) return 0;
    if (msg->hwnd != bankWindow && !IsChild(bankWindow, msg->hwnd)) return 0;
    return TranslateAccelerator(bankWindow, libraryKeys, msg);
}

// A remembered place from which no part of the caption is on a screen gives way to the default.
static void placeBankWindow(HWND dialog) {
    RECT frame;
    GetWindowRect(dialog, &frame);
    OffsetRect(&frame, bankWindowPosition.x - frame.left, bankWindowPosition.y - frame.top);
    if (!IsCaptionOnScreen(&frame)) bankWindowPosition = defaultBankWindowPosition;
    SetWindowPos(dialog, HWND_TOP, bankWindowPosition.x, bankWindowPosition.y, 0, 0, SWP_NOSIZE);
}

// A row dropped on a row: within a list the sound moves there (after the last: to the last slot);
// from the other list it is copied onto that slot, or after the last with the next free number.
static void dropRow(const DROPROW* drop) {
    int from = GetDlgCtrlID(drop->source) == IDC_LIBRARY_OTHER_LIST ? OTHER_BANK : OPEN_BANK;
    int to = GetDlgCtrlID(drop->target) == IDC_LIBRARY_OTHER_LIST ? OTHER_BANK : OPEN_BANK;
    if (drop->sourceRow < 0 || drop->sourceRow >= rowCount[from]) return;
    int slot = rowSlot[from][drop->sourceRow];
    int target = drop->targetRow < rowCount[to] ? rowSlot[to][drop->targetRow] : libraryBank[to].count;
    activeList = (short)to;
    dropSound(from, slot, to, target);
}

BOOL BANKWND(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        bankWindow = dialog;
        // The find text is never cut short: the field takes no more than it holds.
        SendDlgItemMessage(dialog, IDC_LIBRARY_FIND, EM_LIMITTEXT, FIND_SIZE - 1, 0);
        for (int bank = 0; bank < LIBRARY_BANKS; ++bank)
            SendDlgItemMessage(dialog, listOfBank[bank], LB_SETTABSTOPS, COLUMN_COUNT, (LPARAM)columnStops);
        placeBankWindow(dialog);
        refreshBankLists();
        selectSlot(OPEN_BANK, loadedSlot);
        return TRUE;
    case WM_DROPROW:
        dropRow((const DROPROW*)lParam);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_LIBRARY_FIND:
            if (HIWORD(wParam) == EN_CHANGE) {
                GetDlgItemText(dialog, IDC_LIBRARY_FIND, findText, FIND_SIZE);
                for (int bank = 0; bank < LIBRARY_BANKS; ++bank) fillList(bank);
            }
            return TRUE;
        case IDC_LIBRARY_OPEN_LIST:
        case IDC_LIBRARY_OTHER_LIST:
            activeList = LOWORD(wParam) == IDC_LIBRARY_OTHER_LIST ? OTHER_BANK : OPEN_BANK;
            if (HIWORD(wParam) == LBN_DBLCLK && activeList == OPEN_BANK) runLibraryCommand(mainWindow, CMD_LIBRARY_LOAD);
            return TRUE;
        case IDCANCEL:
            toggleBankWindow(mainWindow);
            return TRUE;
        default:
            if (LOWORD(wParam) >= CMD_LIBRARY_FIRST && LOWORD(wParam) <= CMD_LIBRARY_LAST)
                runLibraryCommand(mainWindow, LOWORD(wParam));
            return TRUE;
        }
    }
    return FALSE;
}
