// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

struct chmFile;

// A compiled HTML help file read through CHMLib. Objects are named by their paths in the
// file ("/index.html", "/#SYSTEM"); the file stays open while the archive lives.
class ChmArchive {
public:
    ChmArchive() = default;
    ~ChmArchive();
    ChmArchive(const ChmArchive&) = delete;
    ChmArchive& operator=(const ChmArchive&) = delete;

    // False when the file cannot be opened or is not a compiled help file.
    bool Open(const QString& path);
    bool IsOpen() const { return file != nullptr; }

    // The whole object; nothing when it is absent, cannot be read in full, or is larger
    // than MaxObjectSize (its size is the file's word, not a measured one).
    std::optional<QByteArray> Read(const QString& path) const;
    static constexpr qint64 MaxObjectSize = 32 * 1024 * 1024;

    // The paths of the ordinary files in it (no directories, no internal /# and /$ objects).
    QStringList Files() const;

private:
    chmFile* file = nullptr;
};
