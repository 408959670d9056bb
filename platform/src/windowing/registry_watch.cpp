// The window registry's raise socket watched by the Qt event loop: the registry itself is free of
// Qt, so that programs without windows can look for other processes' windows without loading it.
#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

#include "registry.h"

namespace {
// A child of the application, so it goes with it even when the program ends after Qt has; a plain
// pointer (cleared when the notifier goes), so that nothing of it is left to destroy at exit. A
// forked child's copy belongs to its parent and is left alone.
QSocketNotifier* notifier = nullptr;
pid_t notifierOwner = 0;
}  // namespace

namespace registry {

bool watchRaiseSocket(int fd) {
    if (notifier && notifierOwner == getpid()) return true;
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return false;
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, application);
    notifierOwner = getpid();
    QObject::connect(notifier, &QObject::destroyed, [] { notifier = nullptr; });
    QObject::connect(notifier, &QSocketNotifier::activated, [] { receiveRaiseRequests(); });
    return true;
}

void unwatchRaiseSocket() {
    if (notifier && notifierOwner == getpid()) delete notifier;
}

}  // namespace registry
