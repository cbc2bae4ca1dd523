// SPDX-License-Identifier: GPL-3.0-or-later
// A module of another release: its entry answers no caller.
#include "net/net_engine.h"

extern "C" TSIF_NET_EXPORT const NetEngine* TsifrolovNetEngine(int, const char*)
{
    return nullptr;
}
