// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes in full to a new file beside the old one, then renames it over the old one,
// so a crash or a full disk mid-write leaves the old file whole. Every write, the sync to
// the disk and the close are checked before the rename: a file system that reports a full
// disk only at the flush or the close (network and quota-bound ones do) stops the rename too.
// The new file keeps what the old one was to the system: its mode and, where the process
// may change them (root), its owner and group; a symbolic link stays a link and the file it
// points to is replaced. False when the file could not be written, with the reason in
// *error when given; the old file is then as it was.
bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
