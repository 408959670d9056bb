// The panels' speed, in process with the real main window on the offscreen platform:
// - a line step of the Sampled Sources panel's Volume bar, from the click at its arrow (queued input, hit
//   test, WM_HSCROLL, handleScrollRow, setParam, the Sampled Sources graph invalidated) until the patch's
//   last byte is in a virtual output's capture, against the 85 ms the 265 bytes take on a MIDI wire;
// - an undo by its key with all six panels open, until the patch's last byte is in the capture;
// - opening the Modulation Sources panel, the one with the most controls, from its command until its
//   first complete paint (no message left), beside a bare Qt dialog with one widget for each of that
//   template's controls, shown and painted, in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "automation.h"
#include "bank/bank.h"
#include "midi/midiout.h"
#include "patch/nametables.h"
#include "patch/catalogue.h"
#include "patch/patch.h"
#include "shell/editmenu.h"
#include "resources/resources.h"
#include "shell/startup.h"
#include "shell/state.h"
#include "windowing.h"
#include "../editor_setup.h"

namespace {

std::string capturePath;

long captureSize() { return bench::fileSize(capturePath); }

using bench::pumpUntilIdle;

void prepareEnvironment() {
    std::string dir = bench::scratchFolder("korvan-panels");
    capturePath = dir + "/capture.mid";
    bench::editorEnvironment(dir, bench::virtualOutput(capturePath));
    bench::underWaitingScript(dir);
}

// The main window with a patch loaded as a load leaves it, Volume of source 1 at 64.
bool startEditor() {
    if (!bench::startMainWindow()) return false;
    bench::blankPatch(workingPatch, 0);
    workingPatch[61] = 64;
    memcpy(referencePatch, workingPatch, PATCH_SIZE);
    bankIndex.lastIndex = 0;
    lstrcpy(bankIndex.names[0], " Bench");
    pumpUntilIdle();
    return true;
}

void BM_VolumeLineStepUntilLastByteCaptured(benchmark::State& state) {
    SendMessage(mainWindow, WM_COMMAND, CMD_SAMPLED_SOURCES, 0);
    pumpUntilIdle();
    HWND bar = GetDlgItem(panelHandle[SS_PANEL], IDC_SS_VOLUME);
    RECT client;
    GetClientRect(bar, &client);
    int arrowY = (int)client.bottom / 2;
    int arrowX[2] = {(int)client.right - arrowY, arrowY};  // right arrow, then left: 64, 65, 64, ...
    int side = 0;
    for (auto _ : state) {
        long expected = captureSize() + PATCH_SIZE;
        automation::injectMouse(bar, arrowX[side], arrowY, 0, automation::MouseAction::press, false, false);
        automation::injectMouse(bar, arrowX[side], arrowY, 0, automation::MouseAction::release, false, false);
        while (captureSize() < expected) pumpUntilIdle();
        side = 1 - side;
    }
    state.SetItemsProcessed(state.iterations());
    pumpUntilIdle();
    SendMessage(mainWindow, WM_COMMAND, CMD_SAMPLED_SOURCES, 0);
}
BENCHMARK(BM_VolumeLineStepUntilLastByteCaptured)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_OpenModulationSourcesPanelToFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        SendMessage(mainWindow, WM_COMMAND, CMD_MODULATION_SOURCES, 0);
        pumpUntilIdle();
        state.PauseTiming();
        SendMessage(mainWindow, WM_COMMAND, CMD_MODULATION_SOURCES, 0);
        pumpUntilIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenModulationSourcesPanelToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// One message at a time, as the editor's loop takes them, until the capture has grown to `size`.
void pumpUntilCaptured(long size) {
    MSG msg;
    while (captureSize() < size) {
        if (!PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) continue;
        if (TranslateAccelerator(mainWindow, bench::mainAccelerators(), &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// Ctrl+Z given as input with all six panels open: the accelerator, the history's copy into the working
// patch, every panel's refresh and both graphs invalidated, the patch handed to the output, until its
// last byte is captured (argument 0), or until no message is left, the repaints of all six panels and
// the graphs done (argument 1). The redo that puts the step back for the next round is not timed.
void BM_UndoWithSixPanelsUntilLastByteCaptured(benchmark::State& state) {
    for (int panel = 0; panel < PANEL_COUNT; ++panel) SendMessage(mainWindow, WM_COMMAND, panelCommand[panel], 0);
    // Each run of the benchmark starts from the loaded Volume 64 with one step to take back.
    workingPatch[SOURCE_VOLUME_OFFSET] = 64;
    startEditing();
    long sent = captureSize() + PATCH_SIZE;
    setParam(SOURCE_VOLUME_OFFSET, 65);
    // Keys go to the focus; the accelerators reach the main window from any of the editor's windows.
    SetFocus(panelHandle[SS_PANEL]);
    pumpUntilCaptured(sent);
    pumpUntilIdle();
    bool untilIdle = state.range(0) == 1;
    for (auto _ : state) {
        long expected = captureSize() + PATCH_SIZE;
        automation::injectKey('Z', 'Z' - 'A' + 1, true, false, false);
        pumpUntilCaptured(expected);
        if (untilIdle) pumpUntilIdle();
        state.PauseTiming();
        pumpUntilIdle();
        expected = captureSize() + PATCH_SIZE;
        automation::injectKey('Y', 'Y' - 'A' + 1, true, false, false);
        pumpUntilCaptured(expected);
        pumpUntilIdle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    for (int panel = 0; panel < PANEL_COUNT; ++panel) SendMessage(mainWindow, WM_COMMAND, panelCommand[panel], 0);
    pumpUntilIdle();
}
BENCHMARK(BM_UndoWithSixPanelsUntilLastByteCaptured)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The same controls as Qt widgets at the same pixels: labels, pictures, group boxes, bars and lists.
void BM_OpenBareQtDialogWithAsManyWidgets(benchmark::State& state) {
    const DialogResource& panel = modulationSourcesDialog;
    QPixmap picture(32, 32);
    picture.fill(Qt::white);
    for (auto _ : state) {
        auto dialog = std::make_unique<QDialog>();
        dialog->setWindowTitle(panel.caption);
        dialog->setFixedSize(panel.cx * 3 / 2, panel.cy * 3 / 2);
        dialog->setFont(QFont(panel.fontName, panel.pointSize));
        for (int i = 0; i < panel.count; ++i) {
            const DialogItemDef& item = panel.items[i];
            QWidget* widget = nullptr;
            if (!strcmp(item.className, "SCROLLBAR")) {
                auto* bar = new QScrollBar(Qt::Horizontal, dialog.get());
                bar->setRange(0, 127);
                bar->setValue(64);
                widget = bar;
            } else if (!strcmp(item.className, "COMBOBOX")) {
                auto* list = new QComboBox(dialog.get());
                for (const char* row : LfoWaveformTable) list->addItem(row);
                widget = list;
            } else if (!strcmp(item.className, "BUTTON")) {
                widget = new QGroupBox(item.text, dialog.get());
            } else if ((item.style & 0x0F) == SS_ICON) {
                auto* label = new QLabel(dialog.get());
                label->setPixmap(picture);
                widget = label;
            } else {
                widget = new QLabel(item.text, dialog.get());
            }
            widget->setGeometry(item.x * 3 / 2, item.y * 3 / 2, item.cx * 3 / 2, item.cy * 3 / 2);
        }
        dialog->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        dialog.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenBareQtDialogWithAsManyWidgets)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    prepareEnvironment();
    return bench::runOnMainWindow(argc, argv, startEditor);
}
