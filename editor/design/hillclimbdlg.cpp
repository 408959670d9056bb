// HILLCLIMBDLG, dialog 22 "Hill-Climb": a modeless window of eight variants of the working patch. A click
// auditions a variant, Keep makes it the working patch and starts the next round from it, Back returns
// to the round before, New Variants makes eight others; closing sends the working patch again.
//
// A round belongs to the patch it was made from: once the working patch has changed outside the window
// (an edit, an undo, a load), the next button makes a first round of the working patch as it stands, so
// no variant of another patch ever replaces it.
#include <cstdlib>
#include <cstring>

#include "design/design.h"
#include "gadgets/gadgets.h"
#include "midi/midiout.h"
#include "patch/history.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/messages.h"
#include "shell/state.h"

HWND hillClimbHandle;

#define VARIANT_COUNT 8
#define ROUND_COUNT 32                          // rounds that Back can return through; the oldest goes first
#define ROUND_PATCHES (1 + VARIANT_COUNT)       // the patch the round was made from, then its variants
#define ROUND_SIZE ((size_t)ROUND_PATCHES * PATCH_SIZE)
#define AUDITION_TIMER 1
#define AUDITION_MS 1000                        // how long an audition's note sounds
#define VARIANT_TRIES 8                         // draws for a variant that repeats an earlier one

static unsigned char* rounds;                   // ROUND_COUNT rounds, the newest last
static int roundCount;                          // rounds kept; the current one is the last
static int roundNumber;                         // the current round's number as shown, from 1
static int chosenVariant;                       // the variant heard last, 1 to 8; 0 for none
static int changedCounts[ROUND_COUNT][ROUND_PATCHES]; // the parameters each variant changed
static short soundingNote = -1;                 // the audition's note while it sounds

static unsigned char* roundPatch(int round, int k) { return rounds + (size_t)round * ROUND_SIZE + (size_t)k * PATCH_SIZE; }
static unsigned char* currentPatch(int k) { return roundPatch(roundCount - 1, k); }
static int* changedCount() { return changedCounts[roundCount - 1]; }

// Eight mutations of the round's patch at the current degree and locks, none repeating an earlier one
// while another draw can avoid it.
static void makeVariants() {
    for (int k = 1; k <= VARIANT_COUNT; ++k) {
        for (int attempt = 0; attempt < VARIANT_TRIES; ++attempt) {
            memcpy(currentPatch(k), currentPatch(0), PATCH_SIZE);
            changedCount()[k] = mutatePatch(currentPatch(k), mutationDegree, lockedSections);
            int repeated = 0;
            for (int j = 1; j < k; ++j) repeated |= memcmp(currentPatch(j), currentPatch(k), PATCH_SIZE) == 0;
            if (!repeated) break;
        }
    }
    chosenVariant = 0;
}

// A new round from the patch, after the current one.
static void startRound(const unsigned char* patch) {
    if (roundCount == ROUND_COUNT) {
        memmove(rounds, rounds + ROUND_SIZE, (ROUND_COUNT - 1) * ROUND_SIZE);
        memmove(changedCounts[0], changedCounts[1], sizeof changedCounts - sizeof changedCounts[0]);
        --roundCount;
    }
    ++roundCount;
    ++roundNumber;
    memcpy(currentPatch(0), patch, PATCH_SIZE);
    makeVariants();
}

static void showRound(HWND dialog, const char* note) {
    char text[96];
    for (int k = 1; k <= VARIANT_COUNT; ++k) {
        wsprintf(text, "Variant &%d (%d)", k, changedCount()[k]);
        SetDlgItemText(dialog, IDC_VARIANT(k), text);
    }
    if (note)
        wsprintf(text, "Round %d: %s", roundNumber, note);
    else if (chosenVariant)
        wsprintf(text, "Round %d: variant %d sounds, %d parameters changed.", roundNumber, chosenVariant,
                 changedCount()[chosenVariant]);
    else
        wsprintf(text, "Round %d: click a variant to hear it.", roundNumber);
    SetDlgItemText(dialog, IDC_CLIMB_STATUS, text);
    EnableWindow(GetDlgItem(dialog, IDC_CLIMB_KEEP), chosenVariant != 0);
    EnableWindow(GetDlgItem(dialog, IDC_CLIMB_BACK), roundCount > 1);
}

// Whether the rounds still belong to the working patch; if not, they start again from it.
static int roundsBelongToPatch(HWND dialog) {
    if (memcmp(currentPatch(0), workingPatch, PATCH_SIZE) == 0) return 1;
    roundCount = 0;
    roundNumber = 0;
    startRound(workingPatch);
    showRound(dialog, "the patch has changed; new variants of it.");
    return 0;
}

static void endAudition(HWND dialog) {
    KillTimer(dialog, AUDITION_TIMER);
    if (soundingNote < 0) return;
    noteOff(soundingNote);
    soundingNote = -1;
}

// The variant goes to the synthesiser and the current note plays, as the Keyboard gadget plays it.
static void auditionVariant(HWND dialog, int k) {
    if (!roundsBelongToPatch(dialog)) return;
    endAudition(dialog);
    chosenVariant = k;
    sendRecord(currentPatch(k));
    soundingNote = currentNote;
    noteOn(soundingNote);
    SetTimer(dialog, AUDITION_TIMER, AUDITION_MS, NULL);
    showRound(dialog, 0);
}

// The audition's note stops before anything else is sent: the variant it played is no longer the one heard.
static void keepVariant(HWND dialog) {
    if (!chosenVariant || !roundsBelongToPatch(dialog)) return;
    endAudition(dialog);
    takeDesignedPatch(currentPatch(chosenVariant), STEP_KEEP_VARIANT);
    startRound(workingPatch);
    showRound(dialog, 0);
}

static void backToRoundBefore(HWND dialog) {
    if (roundCount < 2 || !roundsBelongToPatch(dialog)) return;
    endAudition(dialog);
    --roundCount;
    --roundNumber;
    chosenVariant = 0;
    takeDesignedPatch(currentPatch(0), STEP_BACK_ROUND);
    showRound(dialog, 0);
}

static void makeOtherVariants(HWND dialog) {
    if (!roundsBelongToPatch(dialog)) return;
    endAudition(dialog);
    makeVariants();
    showRound(dialog, 0);
}

void toggleHillClimb(HWND hwnd) {
    HMENU menu = GetMenu(hwnd);
    if (hillClimbHandle) {
        DestroyWindow(hillClimbHandle);
        hillClimbHandle = 0;
        CheckMenuItem(menu, CMD_HILL_CLIMB, MF_BYCOMMAND | MF_UNCHECKED);
        // The synthesiser holds the variant heard last.
        sendPatch();
        return;
    }
    if (!patchIsLoaded()) return;
    loadDesignSettings();
    rounds = (unsigned char*)malloc(ROUND_COUNT * ROUND_SIZE);
    if (!rounds) {
        errorBox(hwnd, "Not enough memory! Unable to climb.");
        return;
    }
    hillClimbHandle = CreateDialog(instanceHandle, MAKEINTRESOURCE(IDD_HILL_CLIMB), hwnd, HILLCLIMBDLG);
    if (!hillClimbHandle) {
        free(rounds);
        rounds = 0;
        return;
    }
    CheckMenuItem(menu, CMD_HILL_CLIMB, MF_BYCOMMAND | MF_CHECKED);
}

BOOL HILLCLIMBDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        roundCount = 0;
        roundNumber = 0;
        startRound(workingPatch);
        showRound(dialog, 0);
        return TRUE;
    case WM_TIMER:
        endAudition(dialog);
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        if (id >= IDC_VARIANT(1) && id <= IDC_VARIANT(VARIANT_COUNT)) {
            auditionVariant(dialog, id - IDC_VARIANT(0));
            return TRUE;
        }
        switch (id) {
        case IDC_CLIMB_KEEP:
            keepVariant(dialog);
            return TRUE;
        case IDC_CLIMB_BACK:
            backToRoundBefore(dialog);
            return TRUE;
        case IDC_CLIMB_NEW:
            makeOtherVariants(dialog);
            return TRUE;
        case IDCANCEL:
            toggleHillClimb(mainWindow);
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY:
        endAudition(dialog);
        free(rounds);
        rounds = 0;
        return TRUE;
    }
    return FALSE;
}
