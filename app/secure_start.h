// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The installed executable may listen on ports below 1024 (a file capability). The loader
// then starts it in secure mode and ignores LD_PRELOAD and its kind, but Qt and the desktop
// libraries behind it still load code from paths named in the environment or on the
// command line. In secure mode those are dropped before Qt starts, so the user's own code
// cannot borrow the right; the program takes no options, so no argument is lost.

// True when the kernel started the process with more rights than its user has.
bool StartedPrivileged();

// Unsets the variables that name code to load and leaves argv with the program's name.
void DropCodePaths(int& argc, char** argv);
