// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include "settings/replace_file.h"
#include "settings/settings_format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QStandardPaths>

namespace {

// A settings file is well under a kilobyte; anything past this is not one.
constexpr qint64 MaxSettingsBytes = 1 << 20;

// The busy pointer while the file is written, when there is a GUI to show it.
class BusyCursor {
public:
    BusyCursor() : gui(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (gui)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyCursor()
    {
        if (gui)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    const bool gui;
};

// Ordinary, non-hidden files only: a directory or a hidden file of that name is no settings file.
bool IsSettingsFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

}   // namespace

SettingsFile::SettingsFile(const AppIdentity& identity, const QString& fallback)
    : id(identity),
      fallbackDir(fallback.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) : fallback)
{}

QString SettingsFile::ProperCaseName() const
{
    return ProperCase(id.BaseName);
}

QString SettingsFile::Path() const
{
    return id.Dir + QLatin1Char('/') + ProperCaseName() + QStringLiteral(".ini");
}

QString SettingsFile::FallbackPath() const
{
    if (fallbackDir.isEmpty())
        return QString();
    return fallbackDir + QLatin1Char('/') + ProperCaseName() + QStringLiteral(".ini");
}

bool SettingsFile::UsesFallback() const
{
    if (id.Installed)
        return true;
    const QFileInfo dir(id.Dir);
    if (!dir.isDir() || !dir.isWritable())
        return true;
    const QFileInfo file(Path());
    // A link is refused where it stands and said so, not routed around.
    if (file.isSymLink())
        return false;
    return file.exists() && !(file.isFile() && file.isWritable());
}

QString SettingsFile::PlaceNotice() const
{
    const QFileInfo beside(Path());
    if (id.Installed || !UsesFallback() || !(beside.exists() || beside.isSymLink()))
        return QString();
    const QString from = QDir::toNativeSeparators(Path());
    const QString why = WriteRefusal(Path());
    if (FallbackPath().isEmpty())
        return QStringLiteral("Настройки не могут быть записаны в %1 (%2), и другой папки для них нет").arg(from, why);
    const QString to = QDir::toNativeSeparators(FallbackPath());
    // Where they go first: the status line may show only the start.
    if (IsSettingsFile(FallbackPath()))
        return QStringLiteral("Настройки читаются из %1 и записываются туда: в %2 их записать нельзя (%3)")
            .arg(to, from, why);
    return QStringLiteral("Настройки будут записаны в %1: в %2 их записать нельзя (%3)").arg(to, from, why);
}

QString SettingsFile::ReadPath() const
{
    // An installed copy's directory belongs to the system: a file there is nobody's own.
    if (id.Installed)
        return FallbackPath();
    // A directory that refuses the file may still hold one from before (a read-only
    // medium); the per-user file, once written, is the newer one.
    if (UsesFallback() && IsSettingsFile(FallbackPath()))
        return FallbackPath();
    return Path();
}

QString SettingsFile::VersionLine() const
{
    return SettingsVersionLine(ProperCaseName(), id.Major, id.Minor);
}

bool SettingsFile::SettingsFileExists() const
{
    return IsSettingsFile(ReadPath());
}

void SettingsFile::ReadSettings(SettingsRecord& record)
{
    QFile file(ReadPath());
    QByteArray bytes;
    bool readable = file.open(QIODevice::ReadOnly);
    if (readable) {
        bytes = file.read(MaxSettingsBytes + 1);
        readable = file.error() == QFileDevice::NoError && bytes.size() <= MaxSettingsBytes;
    }
    if (!readable) {
        // Play with the defaults; the file stays for the user to look at until exit.
        DefaultSettings(record);
        return;
    }
    if (!ParseSettings(bytes, VersionLine(), record)) {
        DefaultSettings(record);
        WriteSettings(record);
    }
}

void SettingsFile::DefaultSettings(SettingsRecord& record) const
{
    // SortStep keeps its start value: no key line has been applied when defaults are set.
    record.AppHelpFile = ProperCaseName() + QStringLiteral(".chm");
    record.ValColorMe = 2;
    record.ValColorAdver = 1;
    record.LocalPortNum = 183;
    record.TextIPAdver.clear();
    record.TextLenOfNum = QStringLiteral("4");
    record.OptionServer = true;
}

bool SettingsFile::WriteSettings(const SettingsRecord& record)
{
    const BusyCursor busy;
    const QByteArray bytes = FormatSettings(record, VersionLine());
    const QString path = UsesFallback() ? FallbackPath() : Path();
    QString why;
    // Failing here, the program goes on with the settings it holds.
    if (path.isEmpty() || (UsesFallback() && !QDir().mkpath(fallbackDir)))
        why = QStringLiteral("нет папки для него");
    else
        ReplaceFile(path, bytes, &why);
    writeError = why.isEmpty() ? QString()
                               : QStringLiteral("Настройки не сохранены в %1 (%2): прежний файл оставлен как был")
                                     .arg(QDir::toNativeSeparators(path.isEmpty() ? Path() : path), why);
    return why.isEmpty();
}
