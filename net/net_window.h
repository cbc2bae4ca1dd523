// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The frames that the set-up shows, hides or asks about.
enum class NetFrame { NetParam, GameNew, Me, Adver, Chat };  // FrameNetParam, FrameGameNew, ...

// The set-up's boxes whose value can be refused.
enum class SetUpBox { Length, PeerAddress };  // TextLenOfNum, TextIPAdver

// The two answers the set-up needs at once, in the middle of its step: what the window shows
// decides whether a game is given up or a failed attempt reopens the set-up, and the user's
// answer to the question decides whether the step goes on at all. Everything else the set-up
// says through its signals.
//
// "Visible" means shown on screen: the frame and the window.
class NetWindow {
public:
    virtual ~NetWindow() = default;

    // The window's question before a running game is given up: closes the socket and gives
    // the game up on Yes.
    virtual bool ConfirmEndGame() = 0;
    virtual bool FrameVisible(NetFrame frame) const = 0;
};
