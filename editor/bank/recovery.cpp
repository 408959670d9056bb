// The recovery copy: an unsaved working patch kept when the session ends without asking, and offered
// again when its bank is next opened. One file per bank in the user's state directory, named after the
// bank's real path; it holds that path, the patch's position in the bank and the patch.
#include <cstring>

#include "bank/bank.h"
#include "patch/patch.h"

#define RECOVERY_MAGIC "Korvan recovery copy 1\n"
#define RECOVERY_SIZE (PATH_SIZE + 16 + PATCH_SIZE + 32)

// The recovery file's name for a bank: the state directory and a hash of the bank's real path. The
// real path, for the file's own check, in realBank. -1 when either does not fit. Only a copy being kept
// makes the directory.
static int recoveryName(const char* bankPath, char* name, char* realBank, BOOL keeping) {
    if (ResolveLinks(bankPath, realBank, PATH_SIZE) != 0) return -1;
    char directory[PATH_SIZE];
    UINT length = GetStateDirectory(directory, sizeof directory, keeping);
    if (length == 0 || length >= sizeof directory) return -1;
    unsigned long long hash = 14695981039346656037ull;
    for (const char* c = realBank; *c; ++c) hash = (hash ^ (unsigned char)*c) * 1099511628211ull;
    if (length + 40 >= PATH_SIZE) return -1;
    wsprintf(name, "%s/korvan-%08lx%08lx.recovery", directory, (unsigned long)(hash >> 32),
             (unsigned long)(hash & 0xFFFFFFFFul));
    return 0;
}

void keepRecoveryCopy() {
    if (!patchIsLoaded() || !patchHasChanged()) return;
    char name[PATH_SIZE], realBank[PATH_SIZE], temporary[PATH_SIZE];
    if (recoveryName(openBankPath, name, realBank, TRUE) != 0) return;
    static char contents[RECOVERY_SIZE];
    int length = wsprintf(contents, "%s%s\n%d\n", RECOVERY_MAGIC, realBank, (int)loadedIndex);
    memcpy(contents + length, workingPatch, PATCH_SIZE);
    length += PATCH_SIZE;
    // Written beside its final name and put in place in one step, so that an end in between leaves the
    // earlier copy or none, never half of one.
    lstrcpy(temporary, name);
    lstrcat(temporary, ".new");
    HFILE file = CreateUniqueFile(temporary);
    if (file == HFILE_ERROR) return;
    int written = _lwrite(file, contents, (UINT)length) == (UINT)length;
    if (_lclose(file) == HFILE_ERROR) written = 0;
    if (!written || ReplaceFileAtomic(temporary, name) != 0) DeleteFileDos(temporary);
}

int findRecoveredPatch(const char* bankPath, unsigned char* patch, short* index) {
    char name[PATH_SIZE], realBank[PATH_SIZE];
    if (recoveryName(bankPath, name, realBank, FALSE) != 0) return -1;
    HFILE file = _lopen(name, OF_READ);
    if (file == HFILE_ERROR) return -1;
    static char contents[RECOVERY_SIZE + 1];
    UINT got = _lread(file, contents, RECOVERY_SIZE);
    _lclose(file);
    if (got == (UINT)-1) return -1;
    // The magic line, the bank's path (another bank of the same hash is not this one), the position.
    size_t magic = strlen(RECOVERY_MAGIC);
    size_t pathLength = strlen(realBank);
    if (got < magic + pathLength + 3 + PATCH_SIZE || memcmp(contents, RECOVERY_MAGIC, magic) != 0) return -1;
    if (memcmp(contents + magic, realBank, pathLength) != 0 || contents[magic + pathLength] != '\n') return -1;
    char* number = contents + magic + pathLength + 1;
    int position = 0, digits = 0;
    while (digits < 4 && number[digits] >= '0' && number[digits] <= '9') position = position * 10 + (number[digits++] - '0');
    if (digits == 0 || number[digits] != '\n' || position >= MAX_PATCHES) return -1;
    const unsigned char* record = (const unsigned char*)number + digits + 1;
    if ((UINT)((const char*)record - contents) + PATCH_SIZE != got || !isFramedPatch(record)) return -1;
    memcpy(patch, record, PATCH_SIZE);
    *index = (short)position;
    return 0;
}

void dropRecoveredPatch(const char* bankPath) {
    char name[PATH_SIZE], realBank[PATH_SIZE];
    if (recoveryName(bankPath, name, realBank, FALSE) == 0) DeleteFileDos(name);
}
