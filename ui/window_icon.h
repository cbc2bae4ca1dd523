// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The program's icon at 32 and 64 pixels, from pixels stored ready to use, so that no
// PNG is decoded at start-up (the two 16-bit PNGs took about 0.3 ms). The .rgba files
// are the PNGs beside them as premultiplied RGBA bytes, row by row; a test checks that
// they still match.
QIcon WindowIcon();
