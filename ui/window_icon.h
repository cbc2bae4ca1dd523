// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The program's icon at 32 and 64 pixels, from pixels stored ready to use: decoding the
// PNGs made Qt scan its image-format plugins first, about 1.5 ms of every start.
// The .rgba files are the PNGs beside them as premultiplied RGBA bytes, row by row; a
// test checks that they still match.
QIcon WindowIcon();
