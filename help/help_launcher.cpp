// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_launcher.h"

#ifdef Q_OS_WIN
#include "help/system_help_viewer.h"
#else
#include "help/help_window.h"
#endif

#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QUrl>
#include <QWidget>

HelpFileLocation LocateHelpFile(const QString& AppHelpFile, const QString& exeDir)
{
    if (AppHelpFile.isEmpty())
        return {QString(), HelpFileUnreadable(AppHelpFile)};
    // Relative names are the shell's: taken from the executable's folder, which a desktop
    // launcher does not make the current directory.
    const QFileInfo file(QFileInfo(AppHelpFile).isAbsolute() ? AppHelpFile : QDir(exeDir).filePath(AppHelpFile));
    // Our own checks stand in for the shell's error codes: the desktop's opener reports
    // only success or failure, and often only after the viewer has started.
    if (!file.dir().exists())
        return {QString(), HelpShellMessage(3, AppHelpFile)};
    if (!file.exists())
        return {QString(), HelpShellMessage(2, AppHelpFile)};
    if (!file.isFile())
        return {QString(), HelpFileUnreadable(AppHelpFile)};
    return {file.absoluteFilePath(), QString()};
}

QString HelpFileUnreadable(const QString& AppHelpFile)
{
    return QStringLiteral("Ошибка при открытии файла справки ") + AppHelpFile;
}

QString HelpShellMessage(long long result, const QString& AppHelpFile)
{
    if (result > 32)
        return QString();
    if (result == 2)
        return QStringLiteral("Файл справки ") + AppHelpFile + QStringLiteral(" не найден");
    if (result == 3)
        return QStringLiteral("Не верный путь к файлу справки ") + AppHelpFile;
    return HelpFileUnreadable(AppHelpFile);
}

QString OpenHelpFile(const QString& AppHelpFile, const QString& exeDir, Shell& shell)
{
    const HelpFileLocation help = LocateHelpFile(AppHelpFile, exeDir);
    if (!help.message.isEmpty())
        return help.message;
    if (!shell.Open(QUrl::fromLocalFile(help.path)))
        return HelpFileUnreadable(AppHelpFile);
    return QString();
}

HelpCommand::HelpCommand(QWidget* ownerWidget, std::function<Shell&()> shellOf,
                         std::function<void(const QString&)> reportTo)
    : owner(ownerWidget), shell(std::move(shellOf)), report(std::move(reportTo))
{}

// HelpWindow exists only where the program shows the help itself: on Windows it is not
// even declared in full, and the system's viewer has the help.
HelpCommand::~HelpCommand()
{
#ifndef Q_OS_WIN
    // The window calls back into this command for outside links.
    delete window.data();
#endif
}

HelpWindow* HelpCommand::Window() const
{
#ifdef Q_OS_WIN
    return nullptr;
#else
    return window.data();
#endif
}

QString HelpCommand::Show(const QString& AppHelpFile, const QString& exeDir)
{
#ifdef Q_OS_WIN
    // The system's viewer, not the desktop opener: its process tells whether it stayed.
    const HelpFileLocation help = LocateHelpFile(AppHelpFile, exeDir);
    if (!help.message.isEmpty())
        return help.message;
    const long long result = StartSystemHelpViewer(help.path, exeDir, owner, [report = report, AppHelpFile]() {
        if (report)
            report(HelpFileUnreadable(AppHelpFile));
    });
    return HelpShellMessage(result, AppHelpFile);
#else
    if (!window) {
        const HelpFileLocation help = LocateHelpFile(AppHelpFile, exeDir);
        if (!help.message.isEmpty())
            return help.message;
        // The reader works on the file while the window is built.
        ChmArchive reading;
        reading.Start(help.path);
        // A window of its own, not the game's child: the game can come in front of it.
        // Outside links go through whatever shell the owner holds at the time.
        auto* fresh = new HelpWindow([this](const QUrl& url) { return shell().Open(url); });
        if (!fresh->Load(std::move(reading))) {
            delete fresh;
            return HelpFileUnreadable(AppHelpFile);
        }
        fresh->setWindowIcon(owner->windowIcon());
        // On the game's screen, in its middle, and no larger than the screen.
        if (const QScreen* screen = owner->screen()) {
            const QRect free = screen->availableGeometry();
            fresh->resize(fresh->size().boundedTo(free.size() * 9 / 10));
            fresh->move(free.center() - fresh->rect().center());
        }
        window = fresh;
    }
    window->show();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    return QString();
#endif
}
