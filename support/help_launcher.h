// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/shell.h"

#include <QString>

// Opens the help file AppHelpFile (a bare name is looked up in exeDir) through the
// shell. Returns the text to show in a message box with the exclamation icon, or an
// empty string when the file was opened.
QString OpenHelpFile(const QString& AppHelpFile, const QString& exeDir, Shell& shell);
