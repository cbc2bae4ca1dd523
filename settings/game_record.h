// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/game_record_format.h"
#include "settings/settings_file.h"

#include <QString>

#include <functional>
#include <vector>

// The file <Proper-case name>-games.ini in the directory the settings file is written
// to: beside the executable, or the per-user directory of an installed copy. The
// settings file itself is left alone.
//
// Copies started from one folder share it: every change reads the file again and writes
// it back under a lock file beside it (<record>.lock), so no copy's game is lost.
class GameRecordFile {
public:
    using Change = std::function<void(GameRecord&)>;

    explicit GameRecordFile(const SettingsFile& settings);

    // Where the record is written.
    QString Path() const;
    // The record as the file holds it, with the changes not yet written; the defaults
    // without a readable file.
    GameRecord Read() const;
    // Reads the file again, changes it and writes it back whole. A change that could not
    // be written (the lock held too long by another copy, a full disk) is kept and written
    // with the next one, or by Flush: it may run later, so it must hold its own values.
    // A file that exists but cannot be read is left as it is. False when nothing was
    // written; then WriteError() says where and why, in the player's words.
    bool Update(const Change& change);
    // As Update, but a change that cannot be written now is dropped: clearing the record,
    // which the player is told has failed, must not happen later unasked.
    bool UpdateNowOrNever(const Change& change);
    // Writes the changes still kept, if any.
    bool Flush();
    bool HasUnwritten() const { return !unwritten.empty(); }
    QString WriteError() const { return writeError; }
    // What the last write did that the player should hear of beside a failure: a damaged
    // file's text kept aside before the file was mended. Empty otherwise.
    QString Notice() const { return notice; }
    // For a portable copy whose folder refuses the record while a record stands beside the
    // executable: where its games go instead, to be said once. Empty otherwise.
    QString PlaceNotice() const;

private:
    enum class Readable { Yes, Damaged, Missing, No };
    Readable Load(const QString& path, GameRecord& record, QByteArray* bytes = nullptr) const;
    bool Write(const Change& once);
    QString BesidePath() const;
    QString ReadPath() const;

    const SettingsFile& settings;
    std::vector<Change> unwritten;
    QString writeError;
    QString notice;
};
