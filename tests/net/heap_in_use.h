// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The bytes the process holds on its heap now, where the C library or the sanitizer can tell;
// nothing where neither can. Live allocations only: what has been freed does not count.

#include <QtGlobal>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#define TSIF_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TSIF_HEAP_FROM_SANITIZER 1
#endif
#endif

#if defined(TSIF_HEAP_FROM_SANITIZER)
#include <cstddef>
// The sanitizer's runtime has it; GCC does not ship the header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

inline std::optional<qint64> HeapInUse()
{
#if defined(TSIF_HEAP_FROM_SANITIZER)
    return qint64(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#else
    return std::nullopt;
#endif
}

// Whether the heap has grown by at most `bytes` since `base` (true where it cannot be told).
inline bool HeapGrewAtMost(const std::optional<qint64>& base, qint64 bytes)
{
    const auto now = HeapInUse();
    return !base || !now || *now - *base <= bytes;
}
