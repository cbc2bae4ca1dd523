// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/game_record.h"

#include "settings/replace_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A record file is a few hundred bytes; anything past this is not one.
constexpr qint64 MaxRecordBytes = qint64(64) * 1024;

} // namespace

GameRecordFile::GameRecordFile(const SettingsFile& settingsFile) : settings(settingsFile) {}

QString GameRecordFile::Path() const
{
    // Where the settings are written, so the two files always stand together.
    const QString settingsPath = settings.UsesFallback() ? settings.FallbackPath() : settings.Path();
    if (settingsPath.isEmpty())
        return QString();
    return QFileInfo(settingsPath).absolutePath() + QLatin1Char('/') + settings.ProperCaseName()
        + QStringLiteral("-games.ini");
}

GameRecordFile::Readable GameRecordFile::Load(GameRecord& record) const
{
    record = GameRecord();
    const QString path = Path();
    if (path.isEmpty())
        return Readable::No;
    QFile file(path);
    if (!file.exists())
        return Readable::Missing;
    const QFileInfo info(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return Readable::No;
    const QByteArray bytes = file.read(MaxRecordBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxRecordBytes)
        return Readable::No;
    record = ParseGameRecord(bytes);
    return Readable::Yes;
}

GameRecord GameRecordFile::Read() const
{
    GameRecord record;
    Load(record);
    return record;
}

bool GameRecordFile::Update(const std::function<void(GameRecord&)>& change)
{
    GameRecord record;
    const QString path = Path();
    QString why;
    if (Load(record) == Readable::No) {
        // Not ours to overwrite: a directory, a file too large or unreadable.
        why = QStringLiteral("файл не читается");
    } else {
        change(record);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            why = QStringLiteral("нет папки для него");
        else
            ReplaceFile(path, FormatGameRecord(record), &why);
    }
    writeError = why.isEmpty() ? QString()
                               : QStringLiteral("Статистика не сохранена в %1 (%2): прежний файл оставлен как был")
                                     .arg(QDir::toNativeSeparators(path), why);
    return why.isEmpty();
}
