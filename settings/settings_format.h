// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settings_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The text of the settings file, apart from any file or window, so that it can be tested
// and fuzzed on its own.

// Every space-separated word with its first letter in upper case and the rest in lower case.
QString ProperCase(const QString& name);

// Line 2 of the file, which ties it to the executable's name and its major and minor version.
QString SettingsVersionLine(const QString& properName, int major, int minor);

// Applies the key lines of a settings file to record. Returns false, record untouched, when
// line 2 is not versionLine (a file of fewer than two lines included). A value that does not
// convert leaves its field as it was.
bool ParseSettings(QByteArrayView bytes, const QString& versionLine, SettingsRecord& record);

// The fourteen lines of the file, each ending in CR LF, in Windows-1251.
QByteArray FormatSettings(const SettingsRecord& record, const QString& versionLine);
