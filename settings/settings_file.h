// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/app_identity.h"

#include <QString>
#include <QtGlobal>

// The eight settings, each named after its key in the settings file. The member
// initialisers are the start values (what holds before the file is read).
struct SettingsRecord {
    QString AppHelpFile;
    bool SortStep = true;
    qint16 ValColorMe = 0;
    qint16 ValColorAdver = 0;
    qint32 LocalPortNum = 0;
    QString TextIPAdver;
    QString TextLenOfNum = QStringLiteral("4");
    bool OptionServer = true;
};

// The settings file beside the executable: <dir>/<Proper-case name>.ini.
//
// An installed copy keeps the file under the same name in fallbackDir instead, and only
// there, whoever runs it; so does a copy whose directory cannot hold the file (a read-only
// medium). An empty fallbackDir means the per-user configuration directory.
class SettingsFile {
public:
    explicit SettingsFile(const AppIdentity& identity, const QString& fallbackDir = QString());

    bool SettingsFileExists() const;
    void ReadSettings(SettingsRecord& record);
    void DefaultSettings(SettingsRecord& record) const;
    // False when the file could not be written; the old file is then left whole and
    // WriteError() says what failed.
    bool WriteSettings(const SettingsRecord& record);
    QString WriteError() const { return writeError; }

    QString ProperCaseName() const;
    QString Path() const;

    // The file in fallbackDir; empty when there is no such directory.
    QString FallbackPath() const;
    // Whether the file lives in fallbackDir: an installed copy, or a directory that refuses it.
    bool UsesFallback() const;
    bool Installed() const { return id.Installed; }
    // For a portable copy with something beside it in the file's place that will not be
    // written (a read-only folder or file, a folder of that name): where the settings go
    // instead, in the player's words, to be said once. Empty otherwise.
    QString PlaceNotice() const;

private:
    QString ReadPath() const;
    QString VersionLine() const;

    AppIdentity id;
    QString fallbackDir;
    QString writeError;
};
