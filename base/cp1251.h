// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1251, the code page of the settings file and of the wire. A table of our own
// rather than the system's converter: Qt has this code page only where it was built with
// ICU (a MinGW build is not), every platform must read and write the same bytes, and a
// character the code page cannot hold becomes "?" (ICU would write 0x1A). One byte is one
// character both ways, so a chunk decodes on its own wherever it was cut.
QString DecodeCp1251(QByteArrayView bytes);
QByteArray EncodeCp1251(QStringView text);
