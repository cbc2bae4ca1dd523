// SPDX-License-Identifier: GPL-3.0-or-later
// CHMLib opens its file by name, and by then the sandbox refuses every open. Its calls of
// open() come here instead of the C library (the executable's definition comes first), and
// get the descriptor opened before the sandbox went up. No <fcntl.h> here: with
// _FORTIFY_SOURCE it defines open() itself.
#include "help/reader_sandbox.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

int handedOver = -1;

}   // namespace

void HandOverFile(int fd)
{
    handedOver = fd;
}

extern "C" int open(const char* path, int flags, ...)
{
    constexpr int AccessModes = 3;   // O_RDONLY, O_WRONLY, O_RDWR
    if (handedOver >= 0 && path && std::strcmp(path, HandedOverFile) == 0 && (flags & AccessModes) == 0)
        return std::exchange(handedOver, -1);
    errno = EACCES;
    return -1;
}
