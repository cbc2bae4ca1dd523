// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/system_help_viewer.h"

#include <QDir>
#include <QObject>
#include <QTimer>
#include <QWinEventNotifier>

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

std::wstring Native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// The 8.3 form of an existing path, or the path itself where the volume keeps no short
// names (the system's setting) or the call fails.
std::wstring ShortForm(const QString& path)
{
    const std::wstring longPath = Native(path);
    const DWORD size = GetShortPathNameW(longPath.c_str(), nullptr, 0);
    if (size == 0)
        return longPath;
    std::wstring shortPath(size, L'\0');
    const DWORD length = GetShortPathNameW(longPath.c_str(), shortPath.data(), size);
    if (length == 0 || length >= size)
        return longPath;
    shortPath.resize(length);
    return shortPath;
}

// Closed after the notifier that waits on it is gone.
struct ProcessHandle {
    HANDLE handle;
    ~ProcessHandle() { CloseHandle(handle); }
};

// Watches the viewer's process for HelpViewerWatchMs, then goes.
class ViewerWatch : public QObject {
public:
    ViewerWatch(HANDLE viewer, QObject* context, std::function<void()> ended)
        : QObject(context), process{viewer}, notifier(viewer)
    {
        connect(&notifier, &QWinEventNotifier::activated, this, [this, ended = std::move(ended)]() {
            notifier.setEnabled(false);
            // The box opens after this handler has returned, not inside it.
            QTimer::singleShot(0, parent(), ended);
            deleteLater();
        });
        QTimer::singleShot(HelpViewerWatchMs, this, [this]() {
            notifier.setEnabled(false);
            deleteLater();
        });
    }

private:
    ProcessHandle process;
    QWinEventNotifier notifier;
};

}   // namespace

long long StartSystemHelpViewer(const QString& path, const QString& dir, QObject* context, std::function<void()> ended)
{
    const std::wstring file = ShortForm(path);
    const std::wstring directory = ShortForm(dir);
    SHELLEXECUTEINFOW run{};
    run.cbSize = sizeof run;
    // The process handle for the watch; the shell's own error dialogs left out, the
    // program says what went wrong.
    run.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    run.lpFile = file.c_str();
    run.lpDirectory = directory.c_str();
    run.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&run)) {
        const auto result = reinterpret_cast<INT_PTR>(run.hInstApp);
        if (result > 0 && result <= 32)
            return result;
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? error : SE_ERR_NOASSOC;
    }
    // No handle when the shell handed the file to a program already running.
    if (run.hProcess)
        new ViewerWatch(run.hProcess, context, std::move(ended));
    return 33;
}
