// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into tests instead of loading the module from beside the executable.
#include "net/net_engine.h"
#include "net/net_module.h"

extern "C" const NetEngine* TsifrolovNetEngine(int interfaceVersion, const char* programVersion);

namespace {
const bool linked = [] {
    NetModule::UseLinked(TsifrolovNetEngine(NetEngineInterface, TSIF_NET_PROGRAM_VERSION));
    return true;
}();
}
