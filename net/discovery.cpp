// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/discovery.h"

QString FoundServer::AddressText() const
{
    return address;
}

QString FoundServer::Label() const
{
    return host + QStringLiteral(" (") + AddressText() + QStringLiteral(") — ") + QString::number(digits)
           + QStringLiteral(" цифр");
}
