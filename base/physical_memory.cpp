// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/physical_memory.h"

#ifdef Q_OS_WIN
#include <windows.h>
#elif defined(Q_OS_LINUX)
#include <sys/sysinfo.h>
#else
#include <unistd.h>
#endif

// Asks whichever system call the platform offers and turns its answer into bytes, with a failed
// call giving 0.
quint64 TotalPhysicalMemory()
{
#ifdef Q_OS_WIN
    // The 64-bit form: the old 32-bit record stops counting at 4 GB.
    MEMORYSTATUSEX status{};
    // The call fails unless the size is set beforehand.
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? quint64(status.ullTotalPhys) : 0;
#elif defined(Q_OS_LINUX)
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return 0;
    // Widened before multiplying: 2097152 units of 4096 bytes are 8 GiB, past 32 bits.
    return quint64(info.totalram) * quint64(info.mem_unit ? info.mem_unit : 1);
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 on failure, which the cast would turn into a huge count.
    return pages > 0 && pageSize > 0 ? quint64(pages) * quint64(pageSize) : 0;
#endif
}
