// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The help file's reader, once its file is open, gives up everything but reading that
// file and writing its standard output: no other file, no network, no signal to anyone
// else, no new process, no program run, no executable memory, no new privilege. The
// seccomp filter is required; Landlock and a user and network namespace of its own are
// added where the kernel offers them. False when the filter could not be set: the reader
// then reads nothing.
bool EnterReaderSandbox();

// The name under which CHMLib gets the file opened before the sandbox went up: its open()
// of that name returns the descriptor, once; any other name is refused.
inline constexpr const char* HandedOverFile = "help-file";
void HandOverFile(int fd);
