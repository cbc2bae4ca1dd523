// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes in full to a new file beside the old one, then renames it over the old one,
// so a crash or a full disk mid-write leaves the old file whole. Every write, the sync to
// the disk and the close are checked before the rename: a file system that reports a full
// disk only at the flush or the close (network and quota-bound ones do) stops the rename too.
// The new file keeps what the old one was to the system: its mode and, where the process
// may change them (root), its owner and group. A symbolic link, a folder or any other
// non-regular file at the path is refused, not followed: the link may point at any of the
// user's files. False when the file could not be written, with the reason in *error when
// given; the old file is then as it was.
bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Why the path is no place for ReplaceFile, in the player's words; empty when it is a regular
// file or nothing.
QString PlaceRefusal(const QString& path);

// Why a file could not be replaced at the path, as far as can be told without writing: its
// folder or the file itself read-only, or PlaceRefusal. Empty when nothing stands in the way.
QString WriteRefusal(const QString& path);
