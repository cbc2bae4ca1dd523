// Placeholder until the settings file is built: defaults only, nothing on disk.
#include "support/settings_file.h"

// Fills a settings record with fixed defaults and derives the help file's name and the settings
// path from its own copy of the identity.
SettingsFile::SettingsFile(const AppIdentity& identity) : id(identity) {}

bool SettingsFile::SettingsFileExists() const { return false; }
void SettingsFile::ReadSettings(SettingsRecord& record) { DefaultSettings(record); }
void SettingsFile::DefaultSettings(SettingsRecord& record) const
{
    // SortStep is not assigned, so it keeps the caller's value. A BaseName of "Game" gives
    // "Game.chm" here and "Game.ini" in Path.
    record.AppHelpFile = ProperCaseName() + QStringLiteral(".chm");
    record.ValColorMe = 2;
    record.ValColorAdver = 1;
    record.LocalPortNum = 183;
    record.TextIPAdver.clear();
    record.TextLenOfNum = QStringLiteral("4");
    record.OptionServer = true;
}
void SettingsFile::WriteSettings(const SettingsRecord&) {}
QString SettingsFile::ProperCaseName() const { return id.BaseName; }
QString SettingsFile::Path() const { return id.Dir + QStringLiteral("/") + ProperCaseName() + QStringLiteral(".ini"); }
