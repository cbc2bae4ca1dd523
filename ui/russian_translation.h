// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// Loads Qt's own Russian texts (context menus of the text boxes and the like) from
// Qt's translations folder, whatever the system's language. False when not found.
bool InstallRussianTranslation(QCoreApplication& app);
