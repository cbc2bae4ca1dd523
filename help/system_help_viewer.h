// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QObject;

// Windows only: the system's viewer for the help file, started through the shell.

// How long a started viewer is watched. A viewer that could not take the file ends
// within this time and says nothing; one that shows it stays until the player closes it.
inline constexpr int HelpViewerWatchMs = 3000;

// Starts the shell's default action for the help file at path (an existing file), with
// the folder dir as working directory. Both are handed over in their short form where the
// file system has one: the viewer reads its command line in the system's ANSI code page,
// and a long name outside it (or with blanks) makes it end at once. Returns the shell's
// result, greater than 32 when the viewer started. ended is then called, from the event
// loop and while context lives, if the viewer ends within HelpViewerWatchMs.
long long StartSystemHelpViewer(const QString& path, const QString& dir, QObject* context, std::function<void()> ended);
