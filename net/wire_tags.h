// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/wire_receiver.h"

#include <QStringView>
#include <optional>

// The four tags of the wire and the digits of a move, as the receiver and the chat-run reader
// look for them.
namespace wire_tags {

// No N to read moves with: the game has none yet, or holds one out of range.
constexpr int kNoLength = -1;

inline bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Compared character by character: junk is scanned at every position, a gigabyte of it too.
inline std::optional<WireMessage::Kind> TagAt(QStringView s, qsizetype pos)
{
    if (pos < 0 || pos + 3 > s.size())
        return std::nullopt;
    const char16_t a = s[pos].unicode(), b = s[pos + 1].unicode(), c = s[pos + 2].unicode();
    if (a == u'C' && b == u'C' && c == u'C')
        return WireMessage::Ccc;
    if (a == u'N' && b == u'U' && c == u'M')
        return WireMessage::Num;
    if (a == u'N' && b == u'N' && c == u'N')
        return WireMessage::Nnn;
    if (a == u'T' && b == u'T' && c == u'T')
        return WireMessage::Ttt;
    return std::nullopt;
}

// The digits of a NUM or NNN for this N.
inline int DigitsFor(qint16 lenOfNum)
{
    return lenOfNum >= 1 && lenOfNum <= 8 ? lenOfNum : kNoLength;
}

}   // namespace wire_tags
