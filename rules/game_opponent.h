// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// The other side of a game: the computer, or the peer over the network. The session tells
// it what the player does; it answers by its own signals, never holding the session.
class GameOpponent {
public:
    virtual ~GameOpponent() = default;

    // The player's number is hidden and N is fixed.
    virtual void OwnNumberHidden(const QString& number, qint16 length) = 0;
    // The player's guess, before it is scored: a peer gets it at once.
    virtual void GuessMade(const QString& guess) = 0;
    // The guess is logged: the computer answers, and whoever judges this exchange judges it.
    virtual void GuessLogged() = 0;
};
