// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// The help file's own full-text index ($FIftiMain) as help/help_index.cpp writes it,
// and the topic list that numbers its documents.
namespace HelpIndex {

inline constexpr int HeaderSize = 0x400;
inline constexpr int NodeSize = 4096;
inline constexpr int LeafHeader = 8;   // next leaf's offset, 0, free space
inline constexpr int MaxWord = 99;
inline constexpr int DocRoot = 1;
inline constexpr int CountRoot = 1;
inline constexpr int LocationRoot = 4;
inline constexpr int CodePageAt = 0x7A;
inline constexpr int LcidAt = 0x7E;

}   // namespace HelpIndex

// The pages of a compiled help file's topics, by topic number, from its #TOPICS, #URLTBL
// and #URLSTR objects; an entry that leads nowhere is an empty name.
QList<QString> HelpTopicPages(const QByteArray& topics, const QByteArray& urlTable, const QByteArray& urlStrings);

// Every word of an index with the topics it stands in (text and title alike); empty when
// the bytes are no such index.
QMap<QByteArray, QList<int>> ReadHelpIndex(const QByteArray& index);
