// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/layout_frame.h"

class MultiLineTextBox;
class NetChat;
class QLabel;

// FrameChat: the chat beside a network game, the player's own text above the peer's.
// The own box is sent whole on every change; Enter in it is a line break.
class ChatPanel : public LayoutFrame {
    Q_OBJECT
public:
    explicit ChatPanel(QWidget* parent);
    ~ChatPanel() override;

    // Shows what the chat says and gives it every change the player makes to the own box.
    void Follow(NetChat& chat);

    QLabel* ownLabel;                 // Label2_0
    MultiLineTextBox* ownMessages;    // TextMessageFromMe
    QLabel* peerLabel;                // Label2_1
    MultiLineTextBox* peerMessages;   // TextMessageFromAdver, read-only

signals:
    void OwnFocusGained();
    void OwnFocusLost();

private:
    bool settingOwn = false;   // the own box emptied by the chat, which knows of it already
};
