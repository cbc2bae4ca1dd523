// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// What the help file reader (a process of its own) sends through its standard output:
// the magic, then one record per object, each a 32-bit little-endian path length, the
// path (UTF-8, starting with "/"), a 32-bit little-endian data length and the data; a
// record of path length 0 ends a complete stream. A stream cut off anywhere (the reader
// crashed, hung or ran past its limits) still gives the objects sent whole before the cut.
namespace ChmStream {

inline constexpr char Magic[8] = {'T', 'S', 'I', 'F', 'C', 'H', 'M', '1'};
inline constexpr std::uint32_t MaxPath = 512;                  // CHMLib's own limit
inline constexpr std::uint32_t MaxObject = 32 * 1024 * 1024;   // larger objects are left out
inline constexpr std::uint64_t MaxTotal = 64 * 1024 * 1024;    // the reader stops past this
inline constexpr std::uint32_t MaxObjects = 100000;

}   // namespace ChmStream
