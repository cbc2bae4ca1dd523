// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The program's icon at 32 and 64 pixels, from pixels stored ready to use, so that no
// PNG is decoded at start-up (the two PNGs took about 0.3 ms). The build makes the .rgba
// files from the PNGs it renders (cmake/Icons.cmake) as premultiplied RGBA bytes, row by
// row; a test checks that they match.
QIcon WindowIcon();
