// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/chm_archive.h"

#include <QFile>

#include <chm_lib.h>

// Reads objects out of a compiled HTML help file through CHMLib. Open leaves a handle, null on
// failure, which Read and Files share and the destructor closes. Without a handle Read returns
// nothing and Files an empty list.
ChmArchive::~ChmArchive()
{
    if (file)
        chm_close(file);
}

bool ChmArchive::Open(const QString& path)
{
    // The old handle goes first, so a failed open leaves none, not the previous file.
    if (file)
        chm_close(file);
    file = chm_open(QFile::encodeName(path).constData());
    return file != nullptr;
}

std::optional<QByteArray> ChmArchive::Read(const QString& path) const
{
    if (!file)
        return std::nullopt;
    const QByteArray name = path.toUtf8();
    if (name.size() > CHM_MAX_PATHLEN)
        return std::nullopt;
    chmUnitInfo unit{};
    if (chm_resolve_object(file, name.constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    // Checked before memory is taken for the object; exactly 32 MiB still passes.
    if (unit.length > LONGUINT64(MaxObjectSize))
        return std::nullopt;
    QByteArray bytes(qsizetype(unit.length), Qt::Uninitialized);
    // An empty object was found, so it differs from nullopt.
    if (unit.length == 0)
        return bytes;
    const LONGINT64 got = chm_retrieve_object(file, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                                              LONGINT64(unit.length));
    // A short read fails whole, since the rest of the buffer is uninitialised.
    if (got != LONGINT64(unit.length))
        return std::nullopt;
    return bytes;
}

QStringList ChmArchive::Files() const
{
    QStringList paths;
    if (!file)
        return paths;
    chm_enumerate(file, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES,
                  [](chmFile*, chmUnitInfo* unit, void* context) {
                      auto* list = static_cast<QStringList*>(context);
                      // Names are UTF-8. A hostile directory is listed only this far.
                      if (list->size() >= 100000)
                          return CHM_ENUMERATOR_SUCCESS;
                      list->append(QString::fromUtf8(unit->path, qstrnlen(unit->path, CHM_MAX_PATHLEN)));
                      return CHM_ENUMERATOR_CONTINUE;
                  },
                  &paths);
    return paths;
}
