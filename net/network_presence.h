#pragma once

// Whether this computer has a network: an interface other than the loopback that is
// up and running.
bool NetworkPresent();
