// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes in full to a new file beside the old one, then renames it over the old one,
// so a crash or a full disk mid-write leaves the old file whole. The new file keeps what the
// old one was to the system: its mode and, where the process may change them (root), its
// owner and group; a symbolic link stays a link and the file it points to is replaced.
// False when the file could not be written.
bool ReplaceFile(const QString& path, const QByteArray& bytes);
