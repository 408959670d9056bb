// The layer's in-process Qt tests: the one offscreen application of the test process, with the window
// manager's queue started on it.
#pragma once

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "window_internal.h"

// The application of the process: made by the first suite that asks, shared by the others.
inline QApplication* startLayerApplication(const char* program) {
    if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance())) return running;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[64];
    static char* argv[] = {name, nullptr};
    std::snprintf(name, sizeof name, "%s", program);
    auto* application = new QApplication(argc, argv);
    wm::startQueue();
    return application;
}
