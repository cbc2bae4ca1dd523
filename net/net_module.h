// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class NetEngine;

// The network module, found only beside the running executable: the installed program may
// hold a capability, so neither the environment nor a search path decides what code it
// loads. The first call loads it; it stays loaded for the life of the process.
namespace NetModule {
// nullptr when the file is missing, cannot be loaded or is of another version.
const NetEngine* Engine();
// The file's name, "tsifrolov-net.so" or "tsifrolov-net.dll".
QString FileName();
// For the user, after Engine() gave nothing: what is unavailable and why.
QString UnavailableText();
// An engine linked into the program instead (tests); taken before any file.
void UseLinked(const NetEngine* engine);
}
