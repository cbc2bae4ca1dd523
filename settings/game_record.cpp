// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/game_record.h"

#include "settings/replace_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <chrono>

namespace {

// A record file is a few hundred bytes; anything past this is not one.
constexpr qint64 MaxRecordBytes = qint64(64) * 1024;

// A copy holds the lock for one read and one synced write, milliseconds; the GUI waits no
// longer than this for it, keeping the change for the next write instead.
constexpr std::chrono::milliseconds LockWait{1000};
// A lock left by a copy that died is taken over at once on this machine (its process is
// gone); one from another machine sharing the folder, after this long.
constexpr std::chrono::milliseconds StaleLock{30000};

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The damaged file's bytes under a fresh name beside it; empty when they could not be kept.
QString KeepAside(const QString& path, const QByteArray& bytes)
{
    for (int n = 1; n <= 100; ++n) {
        const QString aside = path + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(n));
        const QFileInfo info(aside);
        if (info.exists() || info.isSymLink())
            continue;   // an earlier damaged text, or not ours
        return ReplaceFile(aside, bytes) ? aside : QString();
    }
    return QString();
}

}   // namespace

GameRecordFile::GameRecordFile(const SettingsFile& settingsFile) : settings(settingsFile)
{}

QString GameRecordFile::Path() const
{
    // Where the settings are written, so the two files always stand together.
    const QString settingsPath = settings.UsesFallback() ? settings.FallbackPath() : settings.Path();
    if (settingsPath.isEmpty())
        return QString();
    return QFileInfo(settingsPath).absolutePath() + QLatin1Char('/') + settings.ProperCaseName()
           + QStringLiteral("-games.ini");
}

QString GameRecordFile::BesidePath() const
{
    return QFileInfo(settings.Path()).absolutePath() + QLatin1Char('/') + settings.ProperCaseName()
           + QStringLiteral("-games.ini");
}

QString GameRecordFile::ReadPath() const
{
    // A portable copy whose folder refuses the record reads the one beside the executable
    // until its first write there, so that record's games carry over to the new place.
    const QString path = Path();
    const QString beside = BesidePath();
    if (settings.Installed() || path == beside)
        return path;
    const QFileInfo at(path);
    if ((path.isEmpty() || !(at.exists() || at.isSymLink())) && QFileInfo(beside).isFile())
        return beside;
    return path;
}

GameRecordFile::Readable GameRecordFile::Load(const QString& path, GameRecord& record, QByteArray* bytes) const
{
    record = GameRecord();
    if (path.isEmpty())
        return Readable::No;
    QFile file(path);
    if (!file.exists())
        return Readable::Missing;
    const QFileInfo info(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return Readable::No;
    const QByteArray read = file.read(MaxRecordBytes + 1);
    if (file.error() != QFileDevice::NoError || read.size() > MaxRecordBytes)
        return Readable::No;
    bool whole = false;
    record = ParseGameRecord(read, &whole);
    if (bytes)
        *bytes = read;
    return whole ? Readable::Yes : Readable::Damaged;
}

GameRecord GameRecordFile::Read() const
{
    GameRecord record;
    Load(ReadPath(), record);
    for (const Change& change : unwritten)
        change(record);
    return record;
}

bool GameRecordFile::Update(const Change& change)
{
    unwritten.push_back(change);
    return Write(nullptr);
}

bool GameRecordFile::UpdateNowOrNever(const Change& change)
{
    return Write(change);
}

bool GameRecordFile::Flush()
{
    return unwritten.empty() || Write(nullptr);
}

bool GameRecordFile::Write(const Change& once)
{
    notice.clear();
    const QString path = Path();
    QString why;
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) {
        why = QStringLiteral("нет папки для него");
    } else if (why = PlaceRefusal(path); why.isEmpty()) {
        const QString lockPath = path + QStringLiteral(".lock");
        QLockFile lock(lockPath);
        lock.setStaleLockTime(StaleLock);
        // The lock's holder is read from the file: a link there could point at a device.
        if (!PlaceRefusal(lockPath).isEmpty()) {
            why = QStringLiteral("на месте его файла блокировки не обычный файл");
        } else if (!lock.tryLock(LockWait)) {
            why = lock.error() == QLockFile::LockFailedError
                      ? QStringLiteral("его держит другая копия игры")
                      : QStringLiteral("рядом с ним нельзя создать файл блокировки");
        } else {
            // Where to read is decided under the lock: another copy may have just moved the
            // record to its new place.
            const QString from = ReadPath();
            GameRecord record;
            QByteArray bytes;
            Readable readable = Load(from, record, &bytes);
            // A record beside the executable that cannot be read stays there as it is.
            if (readable == Readable::No && from != path)
                readable = Readable::Missing;
            QString aside;
            if (readable == Readable::No) {
                // Not ours to overwrite: a directory, a file too large or unreadable.
                why = QStringLiteral("файл не читается");
            } else if (readable == Readable::Damaged && from == path && (aside = KeepAside(path, bytes)).isEmpty()) {
                // Mending it would drop the lines not understood.
                why = QStringLiteral("файл повреждён, и его текст не удалось сохранить отдельно");
            } else {
                for (const Change& change : unwritten)
                    change(record);
                if (once)
                    once(record);
                const bool written = ReplaceFile(path, FormatGameRecord(record), &why);
                if (written && !aside.isEmpty())
                    notice = QStringLiteral("Файл статистики %1 был повреждён: его прежний текст сохранён в %2")
                                 .arg(Native(path), Native(aside));
                // The damaged file is still there, whole: the next try keeps it aside anew.
                if (!written && !aside.isEmpty())
                    QFile::remove(aside);
            }
        }
    }
    if (why.isEmpty())
        unwritten.clear();
    writeError = why.isEmpty() ? QString()
                               : QStringLiteral("Статистика не сохранена в %1 (%2): прежний файл оставлен как был")
                                     .arg(Native(path.isEmpty() ? BesidePath() : path), why);
    return why.isEmpty();
}

QString GameRecordFile::PlaceNotice() const
{
    const QString path = Path();
    const QString beside = BesidePath();
    const QFileInfo info(beside);
    if (settings.Installed() || path == beside || !(info.exists() || info.isSymLink()))
        return QString();
    QString why = WriteRefusal(beside);
    if (why.isEmpty())
        why = QStringLiteral("она хранится рядом с настройками");
    if (path.isEmpty())
        return QStringLiteral("Статистика не может быть записана в %1 (%2), и другой папки для неё нет")
            .arg(Native(beside), why);
    // Where it goes first: the status line may show only the start.
    const QFileInfo at(path);
    if (at.exists() || at.isSymLink())
        return QStringLiteral("Статистика показывается из %1 и записывается туда: в %2 её записать нельзя (%3)")
            .arg(Native(path), Native(beside), why);
    return QStringLiteral("Статистика будет записываться в %1, с играми из %2: там её записать нельзя (%3)")
        .arg(Native(path), Native(beside), why);
}
