// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The family the windows' places are measured in, MS Sans Serif, or the first installed one of
// its look-alikes of similar width, else the application's default family. Resolved
// once against the installed families: a font asked for by a single existing family
// needs no fallback search when it is first used.
QString LayoutFamily();

// On Windows: the system fonts Qt gives menus, message boxes and tooltips, where their
// family is not installed, become the layout's family. Call once the application exists.
void MendUnresolvedSystemFonts();
