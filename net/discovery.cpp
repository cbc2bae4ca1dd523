// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/discovery.h"

QString FoundServer::AddressText() const
{
    return address;
}

// The host name is isolated, so that a right-to-left name reorders itself alone and not the
// address and count after it.
QString FoundServer::Label() const
{
    const QString word = digits == 1                  ? QStringLiteral("цифра")
                         : digits >= 2 && digits <= 4 ? QStringLiteral("цифры")
                                                      : QStringLiteral("цифр");
    return QChar(0x2068) + host + QChar(0x2069) + QStringLiteral(" (") + AddressText() + QStringLiteral(") — ")
           + QString::number(digits) + u' ' + word;
}
