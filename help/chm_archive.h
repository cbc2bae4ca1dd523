// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// A compiled HTML help file, read whole by the reader program beside the executable
// (tsifrolov-help) and held in memory. CHMLib never runs in this process: a file that
// crashes or hangs it costs only the reader, stopped TimeLimitMs after its start, and what it
// sent before then is kept. Objects are named by their paths in the file ("/index.html",
// "/#SYSTEM").
class ChmArchive {
public:
    ChmArchive() = default;
    ~ChmArchive();
    ChmArchive(ChmArchive&& other) noexcept;
    ChmArchive& operator=(ChmArchive&& other) noexcept;

    // Starts the reader on the file, so that the caller can go on (build a window) while
    // it reads; Finish() then takes what it sends. The reader gets no environment but
    // readerEnvironment (for tests: a library loaded into it).
    void Start(const QString& path, const QByteArrayList& readerEnvironment = {});
    // False when the reader could not start, or the file is no compiled help file.
    bool Finish();
    bool Open(const QString& path)
    {
        Start(path);
        return Finish();
    }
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
    void Stop();

    int pid = -1;
    int out = -1;              // the reader's standard output
    QDeadlineTimer deadline;   // from the start: the time limit holds however long the caller took
    bool open = false;
    QHash<QString, QByteArray> objects;
    QStringList files;
};
