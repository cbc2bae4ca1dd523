// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

// Colours are 32-bit 0x00BBGGRR values; a value with the top bit set names a system
// colour, which follows the desktop's colour scheme through the palette.
inline QColor ColorFromValue(quint32 value, const QPalette& palette)
{
    if (value & 0x80000000u) {
        switch (value & 0xFFu) {
        case 0x0F: return palette.color(QPalette::Button);       // button face
        case 0x10: return palette.color(QPalette::Dark);         // button shadow
        case 0x12: return palette.color(QPalette::ButtonText);   // button text
        case 0x14: return palette.color(QPalette::Light);        // button highlight
        default: return palette.color(QPalette::WindowText);
        }
    }
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}
