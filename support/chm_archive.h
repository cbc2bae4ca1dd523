// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// A compiled HTML help file, read whole by the reader program beside the executable
// (tsifrolov-help) and held in memory. CHMLib never runs in this process: a file that
// crashes or hangs it costs only the reader, which is stopped after TimeLimitMs, and what it
// sent before then is kept. Objects are named by their paths in the file ("/index.html",
// "/#SYSTEM").
class ChmArchive {
public:
    // False when the reader cannot start, or the file is no compiled help file.
    bool Open(const QString& path);
    bool IsOpen() const { return open; }

    // The whole object; nothing when it is absent, was unreadable, or is larger than
    // MaxObjectSize.
    std::optional<QByteArray> Read(const QString& path) const;
    static constexpr qint64 MaxObjectSize = 32 * 1024 * 1024;

    // The paths of the ordinary files in it (no directories, no internal /# and /$ objects),
    // in the file's order.
    QStringList Files() const { return files; }

    // The reader program: tsifrolov-help beside the executable, never one found through a
    // search path or the environment.
    static QString Reader();
    static constexpr int TimeLimitMs = 1500;

private:
    bool open = false;
    QHash<QString, QByteArray> objects;
    QStringList files;
};
