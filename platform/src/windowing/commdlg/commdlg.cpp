// The open-file and save-file dialogs: a Qt file dialog for people; under a script, the script's
// `file PATH` or `file cancel` answer, transcribed as `open <title> <initial directory> <chosen|cancel>`.
// A filter of the pattern "*.exe", the platform's programs, offers the executable files (and the
// folders); "*.*" is every file, as on the original platform, names without a dot too.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "automation.h"
#include "codepage.h"
#include "window_internal.h"
#include "controls/controls.h"
#include "platform.h"

namespace {

DWORD lastError = 0;

struct Filter {
    std::string description;
    std::string patterns;  // "*.cbk", or several joined by ';'
};

std::vector<Filter> filtersOf(LPCSTR list) {
    std::vector<Filter> filters;
    if (!list) return filters;
    for (const char* p = list; *p;) {
        Filter filter;
        filter.description = p;
        p += filter.description.size() + 1;
        if (!*p) break;
        filter.patterns = p;
        p += filter.patterns.size() + 1;
        filters.push_back(filter);
    }
    return filters;
}

std::string currentDirectory() {
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string("/") : current.string();
}

std::string initialDirectoryOf(const OPENFILENAME& ofn) {
    if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir) return ofn.lpstrInitialDir;
    return currentDirectory();
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A path as the dialog hands it back: absolute, relative names taken in the initial directory.
std::string absolutePath(const std::string& path, const std::string& initialDirectory) {
    std::filesystem::path chosen(path);
    if (chosen.is_relative()) chosen = std::filesystem::path(initialDirectory) / chosen;
    if (chosen.is_relative()) chosen = std::filesystem::path(currentDirectory()) / chosen;
    return chosen.lexically_normal().string();
}

// Why a chosen path is refused under the request's flags; empty when it is accepted.
std::string refusal(const OPENFILENAME& ofn, const std::string& path, bool saving) {
    if (isDirectory(path)) return "is a directory, not a file";
    if ((ofn.Flags & OFN_PATHMUSTEXIST) && !isDirectory(directoryOf(path))) return "its directory does not exist";
    if (!saving && (ofn.Flags & OFN_FILEMUSTEXIST) && !exists(path)) return "does not exist";
    return {};
}

// Hands the chosen path to the program: the full path, its file title, the offsets; a path that does not
// fit the program's buffer fails whole rather than arriving cut short.
BOOL deliver(OPENFILENAME& ofn, const std::string& path) {
    size_t offset = path.rfind('/') + 1;
    std::string title = path.substr(offset);
    if (!ofn.lpstrFile || path.size() + 1 > ofn.nMaxFile || offset > 0xFFFF ||
        (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0 && title.size() + 1 > ofn.nMaxFileTitle)) {
        lastError = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    path.copy(ofn.lpstrFile, path.size());
    ofn.lpstrFile[path.size()] = '\0';
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
        title.copy(ofn.lpstrFileTitle, title.size());
        ofn.lpstrFileTitle[title.size()] = '\0';
    }
    ofn.nFileOffset = static_cast<WORD>(offset);
    size_t dot = title.rfind('.');
    ofn.nFileExtension = static_cast<WORD>(dot == std::string::npos ? path.size() : offset + dot + 1);
    ofn.Flags &= ~static_cast<DWORD>(OFN_READONLY);
    if (!(ofn.Flags & OFN_NOCHANGEDIR)) {
        if (chdir(directoryOf(path).c_str()) != 0) {
            // The choice stands even where the directory cannot be entered.
        }
    }
    return TRUE;
}

// "*.exe" names the platform's programs: on Linux, the files one may execute, whatever their names.
bool offersPrograms(const Filter& filter) { return QString::fromLatin1(filter.patterns.c_str()).trimmed().toLower() == "*.exe"; }

class ProgramFilter : public QSortFilterProxyModel {
public:
    explicit ProgramFilter(QObject* parent) : QSortFilterProxyModel(parent) {}
    void setProgramsOnly(bool only) {
        programsOnly = only;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (!programsOnly) return true;
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (files == nullptr) return true;
        QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        return info.isDir() || info.isExecutable();
    }

private:
    bool programsOnly = false;
};

QString qtFilterOf(const Filter& filter) {
    if (offersPrograms(filter)) return QString::fromLatin1(filter.description.c_str()) + " (*)";
    // Both cases of each pattern: bank files come as "bank.cbk" and "BANK.CBK".
    QStringList patterns;
    for (const QString& pattern : wm::toDesktopText(filter.patterns).split(';', Qt::SkipEmptyParts)) {
        QString trimmed = pattern.trimmed();
        // "*.*" is every file on the original platform, names without a dot too.
        if (trimmed == "*.*") trimmed = "*";
        patterns << trimmed;
        if (trimmed.toUpper() != trimmed) patterns << trimmed.toUpper();
    }
    return wm::toDesktopText(filter.description) + " (" + patterns.join(' ') + ")";
}

// A person's choice in a Qt file dialog; posted messages keep being dispatched while it is open.
bool askPerson(const OPENFILENAME& ofn, const std::string& title, const std::string& initialDirectory, bool saving,
               std::string& chosen) {
    QFileDialog dialog(nullptr, QString::fromLocal8Bit(title.c_str()), QString::fromLocal8Bit(initialDirectory.c_str()));
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!saving && (ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (saving && !(ofn.Flags & OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList names;
    QStringList programNames;  // the filters that offer the executable files
    for (const Filter& filter : filtersOf(ofn.lpstrFilter)) {
        names << qtFilterOf(filter);
        if (offersPrograms(filter)) programNames << names.back();
    }
    // Qt's own dialog, whose list goes through a filter that keeps folders and, while a program filter
    // is chosen, only the files one may execute.
    ProgramFilter* programFilter = nullptr;  // the dialog's child: it goes with the dialog
    if (!programNames.isEmpty()) {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        programFilter = new ProgramFilter(&dialog);
        dialog.setProxyModel(programFilter);
        QObject::connect(&dialog, &QFileDialog::filterSelected, [programFilter, programNames](const QString& name) {
            programFilter->setProgramsOnly(programNames.contains(name));
        });
    }
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        int index = ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= static_cast<DWORD>(names.size()) ? static_cast<int>(ofn.nFilterIndex) - 1 : 0;
        dialog.selectNameFilter(names[index]);
        if (programFilter) programFilter->setProgramsOnly(programNames.contains(names[index]));
    }
    if (ofn.lpstrFile && ofn.nMaxFile > 0 && ofn.lpstrFile[0]) {
        std::string offered(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile));
        dialog.selectFile(QString::fromLocal8Bit(offered.c_str()));
    }
    dialog.setWindowModality(Qt::ApplicationModal);

    HWND owner = controls::topLevelOf(ofn.hwndOwner);
    bool disabledOwner = owner && IsWindowEnabled(owner);
    if (disabledOwner) EnableWindow(owner, FALSE);
    bool done = false;
    int answer = QDialog::Rejected;
    QObject::connect(&dialog, &QDialog::finished, [&](int result) {
        done = true;
        answer = result;
    });
    dialog.open();
    while (!done) {
        MSG msg{};
        bool dispatched = false;
        while (!done && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                dialog.reject();
                break;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            dispatched = true;
        }
        if (done) break;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!dispatched) QThread::msleep(5);
    }
    if (disabledOwner) EnableWindow(owner, TRUE);
    if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    chosen = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
    return true;
}

BOOL runFileDialog(LPOPENFILENAME ofn, bool saving) {
    lastError = 0;
    if (!ofn) {
        lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    std::string title = ofn->lpstrTitle ? ofn->lpstrTitle : saving ? "Save As" : "Open";
    std::string initialDirectory = initialDirectoryOf(*ofn);
    const char* kind = saving ? "save" : "open";
    wm::releaseCaptureWithin(nullptr);
    automation::enterModal();
    std::string chosen;
    bool picked = false;
    if (automation::active()) {
        std::string answer;
        if (automation::takeFileAnswer(answer) && answer != "cancel") {
            chosen = absolutePath(answer, initialDirectory);
            std::string why = refusal(*ofn, chosen, saving);
            if (why.empty())
                picked = true;
            else
                automation::scriptProblem("file " + answer, chosen + " " + why + ": Cancel");
        }
        automation::transcribe({kind, title, initialDirectory, picked ? chosen : std::string("cancel")});
    } else {
        picked = askPerson(*ofn, title, initialDirectory, saving, chosen);
        if (picked) picked = refusal(*ofn, chosen, saving).empty();
    }
    automation::leaveModal();
    return picked ? deliver(*ofn, chosen) : FALSE;
}

}  // namespace

BOOL GetOpenFileName(LPOPENFILENAME ofn) {
    return runFileDialog(ofn, false);
}

BOOL GetSaveFileName(LPOPENFILENAME ofn) {
    return runFileDialog(ofn, true);
}

DWORD CommDlgExtendedError() {
    return lastError;
}
