// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;
class QString;

// The interface is Russian whatever the system's language and whether or not Qt's own
// translations are installed: the few texts that Qt itself supplies and this program
// can show (the context menus of the text boxes and of the scroll bars, the actions and
// roles told to a screen reader) come from a table of our own. Qt's Russian texts from
// qtFolder (by default Qt's translations folder) answer whatever the table lacks.
void InstallRussianTranslation(QCoreApplication& app);
void InstallRussianTranslation(QCoreApplication& app, const QString& qtFolder);
// The same in two steps: the table at once, and Qt's texts when the program has time for
// them (after the first paint: their file costs about 90 KB of memory at start-up, and
// nothing shown before it needs them).
void InstallOwnRussianTexts(QCoreApplication& app);
void InstallQtRussianTexts(QCoreApplication& app, const QString& qtFolder);
