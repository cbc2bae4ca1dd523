// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/help_launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString OpenHelpFile(const QString& AppHelpFile, const QString& exeDir, Shell& shell)
{
    QString notFound = QStringLiteral("Файл справки ") + AppHelpFile + QStringLiteral(" не найден");
    QString badPath = QStringLiteral("Не верный путь к файлу справки ") + AppHelpFile;
    QString failed = QStringLiteral("Ошибка при открытии файла справки ") + AppHelpFile;

    if (AppHelpFile.isEmpty())
        return failed;

    // A bare name lives beside the executable; anything with a directory part is the
    // user's own path and is taken as it stands.
    const bool bare = QFileInfo(AppHelpFile).fileName() == AppHelpFile;
    const QFileInfo file(bare ? QDir(exeDir).filePath(AppHelpFile) : AppHelpFile);

    // Our own checks stand in for the shell's error codes: the desktop's opener
    // reports only success or failure, and often only after the viewer has started.
    if (!file.dir().exists())
        return badPath;
    if (!file.exists())
        return notFound;
    if (!file.isFile())
        return failed;
    if (!shell.Open(QUrl::fromLocalFile(file.absoluteFilePath())))
        return failed;
    return QString();
}
