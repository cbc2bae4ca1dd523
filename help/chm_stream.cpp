// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/chm_stream.h"

#include "help/chm_stream_format.h"

#include <QSet>

namespace {

// Takes the value off the front of rest, lowest byte first: 05 01 00 00 gives 261. With fewer than
// four bytes left, both arguments stay as they were.
bool TakeU32(QByteArrayView& rest, quint32& value)
{
    if (rest.size() < 4)
        return false;
    const auto* b = reinterpret_cast<const unsigned char*>(rest.data());
    value = quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
    rest = rest.sliced(4);
    return true;
}

}   // namespace

ChmObjects ParseChmStream(QByteArrayView stream)
{
    ChmObjects objects;
    const QByteArrayView magic(ChmStream::Magic, sizeof ChmStream::Magic);
    if (!stream.startsWith(magic))
        return objects;
    QByteArrayView rest = stream.sliced(magic.size());
    QSet<QString> seen;
    quint64 total = 0;
    while (objects.paths.size() < qsizetype(ChmStream::MaxObjects)) {
        quint32 pathLength = 0;
        quint32 dataLength = 0;
        if (!TakeU32(rest, pathLength))
            break;
        // Bytes after the end record leave complete false, but the objects already read are still
        // returned.
        if (pathLength == 0) {
            objects.complete = rest.isEmpty();
            break;
        }
        // The length is checked against what is left before first() and sliced(), which need a
        // length within the view.
        if (pathLength > ChmStream::MaxPath || qsizetype(pathLength) > rest.size())
            break;
        const QString path = QString::fromUtf8(rest.first(pathLength));
        rest = rest.sliced(pathLength);
        if (!TakeU32(rest, dataLength) || dataLength > ChmStream::MaxObject || qsizetype(dataLength) > rest.size())
            break;
        // The sum is taken before seen is asked, so the data of a repeated path counts towards the
        // limit too.
        total += dataLength;
        if (total > ChmStream::MaxTotal || !path.startsWith(QLatin1Char('/')))
            break;
        // Both lists grow together: data[i] belongs to paths[i].
        if (!seen.contains(path)) {
            seen.insert(path);
            objects.paths.append(path);
            objects.data.append(rest.first(dataLength).toByteArray());
        }
        rest = rest.sliced(dataLength);
    }
    return objects;
}
