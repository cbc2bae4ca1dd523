// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/network_presence.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

bool NetworkPresent()
{
#ifdef Q_OS_WIN
    // The whole value counts, not only its lowest bit.
    return GetSystemMetrics(SM_NETWORK) != 0;
#else
    // The C library's list, not Qt Network's: the menu asks each time it opens, and a game
    // against the computer should not load the network module for it. Every interface shows
    // up in the list, with an address or without one.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool present = false;
    for (const ifaddrs* i = list; i && !present; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        present = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return present;
#endif
}
