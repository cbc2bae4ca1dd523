// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/network_presence.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QNetworkInterface>
#endif

bool NetworkPresent()
{
#ifdef Q_OS_WIN
    // The whole value counts, not only its lowest bit.
    return GetSystemMetrics(SM_NETWORK) != 0;
#else
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& nic : interfaces) {
        const auto flags = nic.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
#endif
}
