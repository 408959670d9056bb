// The open-file dialog as a person sees it, in process: a filter of the platform's program pattern
// "*.exe" lists the files one may execute (and the folders), "All files" everything.
#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform.h"
#include "../qt_application.h"

const ResourceTable programResources = {};

namespace {

namespace fs = std::filesystem;

QFileDialog* openDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) return dialog;
    return nullptr;
}

// The names the dialog lists once its folder has been read (its model reads in the background).
std::set<std::string> shownNames(QFileDialog* dialog) {
    auto* model = dialog->findChild<QFileSystemModel*>();
    std::set<std::string> names;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        std::set<std::string> now;
        QModelIndex folder = model->index(dialog->directory().path());
        if (model->canFetchMore(folder)) model->fetchMore(folder);
        // What the list shows: the dialog's proxy's rows where it has one.
        QAbstractItemModel* shown = dialog->proxyModel() ? static_cast<QAbstractItemModel*>(dialog->proxyModel()) : model;
        QModelIndex parent = dialog->proxyModel() ? dialog->proxyModel()->mapFromSource(folder) : folder;
        for (int row = 0; row < shown->rowCount(parent); ++row) now.insert(shown->index(row, 0, parent).data().toString().toStdString());
        if (!now.empty() && now == names && waited.elapsed() > 500) break;
        names = now;
    }
    return names;
}

TEST(QtFileDialog, the_program_filter_lists_the_executable_files_and_all_files_everything) {
    startLayerApplication("qt_file_dialog_test");
    fs::path dir = fs::temp_directory_path() / ("qt_file_dialog_" + std::to_string(getpid()));
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "tool") << "#!/bin/sh\n";
    std::ofstream(dir / "notes.txt") << "text\n";
    chmod((dir / "tool").c_str(), 0755);
    chmod((dir / "notes.txt").c_str(), 0644);

    std::set<std::string> programs, everything;
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        programs = shownNames(dialog);
        // The person's choice of the second filter, as the dialog's filter box reports it.
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        types->setCurrentIndex(1);
        emit types->activated(1);
        emit types->textActivated(types->itemText(1));
        everything = shownNames(dialog);
        dialog->reject();
    });
    char file[256] = "";
    std::string initial = dir.string();
    OPENFILENAME request = {};
    request.lStructSize = sizeof request;
    request.lpstrFilter = "Executable files\0*.exe\0All files (*.*)\0*.*\0";
    request.nFilterIndex = 1;
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    request.lpstrInitialDir = initial.c_str();
    request.lpstrTitle = "Select Mixer Application";
    request.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    EXPECT_FALSE(GetOpenFileName(&request));
    EXPECT_EQ(programs, (std::set<std::string>{"sub", "tool"}));
    EXPECT_EQ(everything, (std::set<std::string>{"notes.txt", "sub", "tool"}));
    fs::remove_all(dir);
}

}  // namespace
