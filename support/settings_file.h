#pragma once

#include "support/app_identity.h"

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
class SettingsFile {
public:
    explicit SettingsFile(const AppIdentity& identity);

    bool SettingsFileExists() const;
    void ReadSettings(SettingsRecord& record);
    void DefaultSettings(SettingsRecord& record) const;
    void WriteSettings(const SettingsRecord& record);

    QString ProperCaseName() const;
    QString Path() const;

private:
    AppIdentity id;
};
