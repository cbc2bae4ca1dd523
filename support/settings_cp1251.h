// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1251, the code page of the systems these settings files come from. Built in
// rather than taken from ICU, so that every platform reads and writes the same bytes and a
// character the code page cannot hold becomes "?" (ICU would write 0x1A).
QString DecodeCp1251(QByteArrayView bytes);
QByteArray EncodeCp1251(QStringView text);
