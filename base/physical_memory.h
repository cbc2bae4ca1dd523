// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The total physical memory of the computer in bytes (all of it, not the free part),
// from the 64-bit query of the platform; 0 when the platform cannot tell.
quint64 TotalPhysicalMemory();
