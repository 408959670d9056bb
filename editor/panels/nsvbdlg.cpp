// NSVBDLG, dialog 4 "Links and Ranges": the patch's key range and its three links to patches of the open bank.
#include "panels/panel.h"

#include "bank/bank.h"
#include "patch/catalogue.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/state.h"

// The three links: patch list, parameter offset and the message when the bank lacks the patch.
struct LinkRow {
    int list;
    int offset;
    const char* notFound;         // at opening
    const char* notFoundRefresh;  // at a refresh
};
static const LinkRow linkRows[LINK_COUNT] = {
    {IDC_LINK_1_PATCH, LINK_OFFSET(1), "Link 1 not found!", "Link 1 not found!!"},
    {IDC_LINK_2_PATCH, LINK_OFFSET(2), "Link 2 not found!", "Link 2 not found!"},
    {IDC_LINK_3_PATCH, LINK_OFFSET(3), "Link 3 not found!", "Link 3 not found!"},
};

// The eight key-range note lists.
struct NoteRow {
    int list;
    int offset;
};
static const NoteRow noteRows[] = {
    {IDC_GENERAL_FIRST_NOTE, KEY_RANGE_FIRST_NOTE_OFFSET}, {IDC_LINK_1_FIRST_NOTE, LINK_FIRST_NOTE_OFFSET(1)},
    {IDC_LINK_2_FIRST_NOTE, LINK_FIRST_NOTE_OFFSET(2)},    {IDC_LINK_3_FIRST_NOTE, LINK_FIRST_NOTE_OFFSET(3)},
    {IDC_GENERAL_LAST_NOTE, KEY_RANGE_LAST_NOTE_OFFSET},   {IDC_LINK_1_LAST_NOTE, LINK_LAST_NOTE_OFFSET(1)},
    {IDC_LINK_2_LAST_NOTE, LINK_LAST_NOTE_OFFSET(2)},      {IDC_LINK_3_LAST_NOTE, LINK_LAST_NOTE_OFFSET(3)},
};
#define NOTE_ROW_COUNT (int)(sizeof noteRows / sizeof noteRows[0])

#define NONE_ROW_TEXT " [ none ]"
#define NO_LINK (-1)

// What opening and refresh read before they select: the links' rows and the key-range values.
static int linkRow[LINK_COUNT];
static short noteValue[NOTE_ROW_COUNT];

// The first BankIndex entry with that preset number, compared as a whole number; -1 when none.
static int findPreset(int preset) {
    for (int k = 0; k <= bankIndex.lastIndex && k < MAX_PATCHES; ++k)
        if (bankIndex.presetNumbers[k] == preset) return k;
    return -1;
}

// The name shows with its ampersands as typed, not as the underline mark of the next character.
static void showGeneralRow(HWND dialog) {
    int entry = findPreset(getPresetByte(workingPatch));
    if (entry < 0) {
        SetDlgItemText(dialog, IDC_GENERAL_NAME, "");
        SetDlgItemText(dialog, IDC_GENERAL_NUMBER, "");
        return;
    }
    char number[8];
    wsprintf(number, "%d", bankIndex.presetNumbers[entry] + base);
    SetDlgItemText(dialog, IDC_GENERAL_NUMBER, number);
    char name[2 * DISPLAY_ENTRY_SIZE];
    int length = 0;
    const char* entryText = bankIndex.names[entry];
    for (int i = 1; i < DISPLAY_ENTRY_SIZE && entryText[i]; ++i) {
        if (entryText[i] == '&') name[length++] = '&';
        name[length++] = entryText[i];
    }
    name[length] = 0;
    SetDlgItemText(dialog, IDC_GENERAL_NAME, name);
}

// A link the bank lacks is reported and shown as no link; its stored value stays.
static void findLinkRows(HWND dialog, int refreshing) {
    for (int k = 0; k < LINK_COUNT; ++k) {
        short value = getParam(workingPatch, linkRows[k].offset);
        linkRow[k] = 0;
        if (value == NO_LINK) continue;
        int entry = findPreset(value);
        if (entry >= 0) {
            linkRow[k] = entry + 1;
            continue;
        }
        MessageBeep(MB_ICONHAND);
        MessageBox(dialog, refreshing ? linkRows[k].notFoundRefresh : linkRows[k].notFound, PROGRAM_TITLE,
                   MB_ICONHAND | MB_OK);
    }
}

static void readKeyRanges() {
    for (int i = 0; i < NOTE_ROW_COUNT; ++i) noteValue[i] = getParam(workingPatch, noteRows[i].offset);
}

static void fillPatchLists(HWND dialog) {
    for (const LinkRow& link : linkRows) {
        SendDlgItemMessage(dialog, link.list, CB_ADDSTRING, 0, (LPARAM)NONE_ROW_TEXT);
        for (int k = 0; k <= bankIndex.lastIndex && k < MAX_PATCHES; ++k)
            SendDlgItemMessage(dialog, link.list, CB_ADDSTRING, 0, (LPARAM)bankIndex.names[k]);
    }
}

static void fillNoteLists(HWND dialog) {
    for (int note = 0; note < NOTE_LIST_COUNT; ++note) {
        char name[NOTE_NAME_SIZE];
        formatNoteName(name, note);
        for (const NoteRow& row : noteRows) SendDlgItemMessage(dialog, row.list, CB_ADDSTRING, 0, (LPARAM)name);
    }
}

static void selectRows(HWND dialog) {
    for (int k = 0; k < LINK_COUNT; ++k) selectRow(dialog, linkRows[k].list, linkRow[k]);
    for (int i = 0; i < NOTE_ROW_COUNT; ++i) selectRow(dialog, noteRows[i].list, noteValue[i]);
}

static BOOL openPanel(HWND dialog) {
    placePanel(dialog, LINKS_PANEL);
    showGeneralRow(dialog);
    findLinkRows(dialog, 0);
    readKeyRanges();
    fillPatchLists(dialog);
    fillNoteLists(dialog);
    selectRows(dialog);
    return TRUE;
}

// The bank may have changed since opening: the patch lists are made again.
static void refreshPanel(HWND dialog) {
    showGeneralRow(dialog);
    findLinkRows(dialog, 1);
    readKeyRanges();
    for (const LinkRow& link : linkRows) SendDlgItemMessage(dialog, link.list, CB_RESETCONTENT, 0, 0);
    fillPatchLists(dialog);
    selectRows(dialog);
}

static void chooseLink(HWND dialog, const LinkRow& link) {
    int row = chosenRow(dialog, link.list);
    if (row < 0 || row > bankIndex.lastIndex + 1) return;
    setParam(link.offset, row == 0 ? (short)NO_LINK : (short)bankIndex.presetNumbers[row - 1]);
}

static BOOL runPanelCommand(HWND dialog, WPARAM wParam) {
    int id = LOWORD(wParam);
    switch (id) {
    case IDCANCEL:
        return closePanel(dialog, LINKS_PANEL);
    case REFRESH_COMMAND:
        refreshPanel(dialog);
        return TRUE;
    }
    for (const LinkRow& link : linkRows)
        if (link.list == id) {
            if (HIWORD(wParam) == CBN_SELCHANGE) chooseLink(dialog, link);
            return TRUE;
        }
    for (const NoteRow& row : noteRows)
        if (row.list == id) {
            int note = chosenRow(dialog, id);
            if (HIWORD(wParam) == CBN_SELCHANGE && note >= 0) setParam(row.offset, (short)note);
            return TRUE;
        }
    return FALSE;
}

BOOL NSVBDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        return openPanel(dialog);
    case WM_MOVE:
        rememberPosition(dialog, LINKS_PANEL);
        return FALSE;
    case WM_COMMAND:
        return runPanelCommand(dialog, wParam);
    }
    return FALSE;
}
