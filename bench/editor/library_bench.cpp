// The bank window's speed, in process with the real main window on the offscreen platform, on a bank of
// 192 patches:
// - opening the window from its command until its first complete paint (no message left);
// - one keystroke in its find field (a letter, then a backspace by turns) until the lists are filled
//   and painted again;
// - saving the bank whole through the safe replace, beside a copy of the same bytes into a new file and
//   its fsync, as `cp` and `sync FILE` do.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "automation.h"
#include "bank/bank.h"
#include "library/library.h"
#include "midi/midiout.h"
#include "patch/patch.h"
#include "resources/resources.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "windowing.h"
#include "../editor_setup.h"

namespace {

std::string directory;
std::string bankPath;
using bench::pumpUntilIdle;

// 192 framed records with names and samples that differ, numbered 0 to 191.
void writeBank() {
    std::string data;
    for (int k = 0; k < MAX_PATCHES; ++k) {
        std::string record(PATCH_SIZE, '\0');
        const unsigned char head[5] = {0xF0, 0x18, 0x04, 0x00, 0x01};
        memcpy(&record[0], head, sizeof head);
        record[5] = (char)(k & 0x7F);
        record[6] = (char)(k >> 7);
        char name[16];
        std::snprintf(name, sizeof name, "Patch %03d   ", k);
        for (int i = 0; i < 12; ++i) record[7 + 2 * i] = name[i];
        record[53] = (char)(k % 100 + 1);
        record[54] = 10;
        record[89] = (char)((k * 7) % 100 + 1);
        record[90] = 10;
        record[PATCH_SIZE - 1] = (char)0xF7;
        data += record;
    }
    std::ofstream(bankPath, std::ios::binary) << data;
}

void prepareEnvironment() {
    directory = bench::scratchFolder("korvan-library");
    bankPath = directory + "/bank.cbk";
    writeBank();
    bench::editorEnvironment(directory, bench::virtualOutput(""));
    bench::underWaitingScript(directory);
}

// The main window with the bank's first patch loaded from it.
bool startEditor() {
    if (!bench::startMainWindow()) return false;
    lstrcpy(openBankPath, bankPath.c_str());
    std::ifstream bank(bankPath, std::ios::binary);
    bank.read(reinterpret_cast<char*>(workingPatch), PATCH_SIZE);
    memcpy(referencePatch, workingPatch, PATCH_SIZE);
    pumpUntilIdle();
    return true;
}

void BM_OpenBankWindowOn192PatchesToFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        SendMessage(mainWindow, WM_COMMAND, CMD_BANK_WINDOW, 0);
        pumpUntilIdle();
        state.PauseTiming();
        SendMessage(mainWindow, WM_COMMAND, CMD_BANK_WINDOW, 0);
        pumpUntilIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenBankWindowOn192PatchesToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// "1" narrows 192 rows to the 111 whose name or sample holds a 1; the backspace brings all back.
void BM_FindKeystrokeOn192PatchesToRepaint(benchmark::State& state) {
    SendMessage(mainWindow, WM_COMMAND, CMD_BANK_WINDOW, 0);
    pumpUntilIdle();
    SetFocus(GetDlgItem(bankWindow, IDC_LIBRARY_FIND));
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            automation::injectKey(VK_BACK, 8, false, false, false);
        else
            automation::injectKey('1', '1', false, false, false);
        pumpUntilIdle();
        typed = !typed;
    }
    state.SetItemsProcessed(state.iterations());
    SendMessage(mainWindow, WM_COMMAND, CMD_BANK_WINDOW, 0);
    pumpUntilIdle();
}
BENCHMARK(BM_FindKeystrokeOn192PatchesToRepaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_SaveBankOf192Patches(benchmark::State& state) {
    SendMessage(mainWindow, WM_COMMAND, CMD_BANK_WINDOW, 0);
    pumpUntilIdle();
    for (auto _ : state) {
        if (saveLibraryBank(mainWindow, OPEN_BANK) != 0) state.SkipWithError("the save failed");
    }
    SendMessage(mainWindow, WM_COMMAND, CMD_BANK_WINDOW, 0);
    pumpUntilIdle();
}
BENCHMARK(BM_SaveBankOf192Patches)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The bank read whole into buffer and written to a new file copy, which is then synced.
bool copyAndSync(const std::string& copy, std::vector<char>& buffer) {
    int in = open(bankPath.c_str(), O_RDONLY);
    ssize_t got = read(in, buffer.data(), buffer.size());
    close(in);
    int out = open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool written = got > 0 && write(out, buffer.data(), (size_t)got) == got;
    fsync(out);
    close(out);
    return written;
}

// What `cp bank copy && sync copy` does to the bytes: read the bank, write a new file, fsync it.
void BM_CopyAndSyncOfTheSameBank(benchmark::State& state) {
    std::string copy = directory + "/copy.cbk";
    std::vector<char> buffer(MAX_BANK_SIZE + 1);
    for (auto _ : state) {
        if (!copyAndSync(copy, buffer)) state.SkipWithError("the copy failed");
    }
}
BENCHMARK(BM_CopyAndSyncOfTheSameBank)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The two in turn, so that a change of the machine's load falls on both: the counter is the ratio of
// the save's total time to the copy's.
void BM_SaveAgainstCopyAndSyncPaired(benchmark::State& state) {
    SendMessage(mainWindow, WM_COMMAND, CMD_BANK_WINDOW, 0);
    pumpUntilIdle();
    std::string copy = directory + "/copy.cbk";
    std::vector<char> buffer(MAX_BANK_SIZE + 1);
    double saving = 0, copying = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (saveLibraryBank(mainWindow, OPEN_BANK) != 0) state.SkipWithError("the save failed");
        auto saved = std::chrono::steady_clock::now();
        if (!copyAndSync(copy, buffer)) state.SkipWithError("the copy failed");
        auto copied = std::chrono::steady_clock::now();
        saving += std::chrono::duration<double>(saved - start).count();
        copying += std::chrono::duration<double>(copied - saved).count();
    }
    if (copying > 0) state.counters["save_to_copy"] = saving / copying;
    SendMessage(mainWindow, WM_COMMAND, CMD_BANK_WINDOW, 0);
    pumpUntilIdle();
}
BENCHMARK(BM_SaveAgainstCopyAndSyncPaired)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    prepareEnvironment();
    return bench::runOnMainWindow(argc, argv, startEditor);
}
