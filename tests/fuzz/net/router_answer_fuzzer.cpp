// SPDX-License-Identifier: GPL-3.0-or-later
// What a router says, as its fields come: the outside address, the internal client and port
// of a mapping entry, and a reason, split at 0xff bytes. Each is read without a crash, and
// nothing that is not a plain address is taken for one.

#include "net/router_answer.h"

#include <QList>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> fields =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)).split(char(0xff));
    const QByteArray outside = fields.value(0);
    quint32 address = 0;
    const bool plain = ReadIPv4(outside, &address);
    const OutsideAddressKind kind = ClassifyOutsideAddress(outside);
    if (plain != (kind != OutsideAddressKind::Invalid))
        abort();
    // A plain address reads back as the same text.
    if (plain) {
        const QByteArray again = QByteArray::number(address >> 24) + '.' + QByteArray::number((address >> 16) & 255)
                                 + '.' + QByteArray::number((address >> 8) & 255) + '.'
                                 + QByteArray::number(address & 255);
        if (again != outside)
            abort();
    }
    if (MappingIsOurs(fields.value(1), fields.value(2), QByteArrayLiteral("192.168.77.2"), 5183)
        && (fields.value(1) != "192.168.77.2" || fields.value(2) != "5183"))
        abort();
    const QString reason = PlainReason(fields.value(3));
    if (reason.size() > 80)
        abort();
    for (const QChar c : reason)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7F)
            abort();
    return 0;
}
