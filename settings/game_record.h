// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/game_record_format.h"
#include "settings/settings_file.h"

#include <QString>

#include <functional>

// The file <Proper-case name>-games.ini in the directory the settings file is written
// to: beside the executable, or the per-user directory of an installed copy. The
// settings file itself is left alone.
class GameRecordFile {
public:
    explicit GameRecordFile(const SettingsFile& settings);

    QString Path() const;
    // The record as the file holds it; the defaults without a readable file.
    GameRecord Read() const;
    // Reads the file again, changes it and writes it back whole, so another copy's games
    // are kept; a file that exists but cannot be read is left as it is. False when
    // nothing was written; then WriteError() says where and why, in the player's words.
    bool Update(const std::function<void(GameRecord&)>& change);
    QString WriteError() const { return writeError; }

private:
    enum class Readable { Yes, Missing, No };
    Readable Load(GameRecord& record) const;

    const SettingsFile& settings;
    QString writeError;
};
