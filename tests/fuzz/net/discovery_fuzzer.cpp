// SPDX-License-Identifier: GPL-3.0-or-later
// Announcements as they come off the network: datagrams split at 0xff bytes, each offered to
// one table from a sender chosen by its first byte, with time moving on between them.

#include "net/discovery_table.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray tag = QByteArrayLiteral("TSIFROLOV/1");
    const QHostAddress senders[] = {QHostAddress(QStringLiteral("127.0.0.1")), QHostAddress(QStringLiteral("::1")),
                                    QHostAddress(QStringLiteral("::ffff:127.0.0.2")),
                                    QHostAddress(QStringLiteral("fe80::1%1"))};
    DiscoveryTable table(500);
    table.SetOwnId("1");
    qint64 now = 0;
    const QList<QByteArray> datagrams =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)).split(char(0xff));
    for (const QByteArray& d : datagrams) {
        if (d.isEmpty())
            continue;
        const auto& sender = senders[uchar(d[0]) % 4];
        table.Offer(tag, d.mid(1), sender, now);
        now += uchar(d[0]) * 7;
        table.Expire(now);
        if (table.Size() > DiscoveryTable::MaxEntries)
            abort();
        for (const FoundServer& s : table.Servers()) {
            if (s.host.isEmpty() || s.host.size() > AnnouncementCodec::MaxHostLength || s.port == 0 || s.digits < 1
                || s.digits > 8)
                abort();
            for (QChar c : s.host)
                if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
                    abort();
            (void)s.Label();
        }
    }
    return 0;
}
