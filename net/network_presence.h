// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether this computer has a network: on Windows what the system reports for it, elsewhere
// an interface other than the loopback that is up and running.
bool NetworkPresent();
