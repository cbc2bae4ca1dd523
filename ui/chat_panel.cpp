// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chat_panel.h"

#include "net/net_chat.h"
#include "net/wire_receiver.h"
#include "ui/accessibility.h"
#include "ui/twips.h"
#include "ui/layout_controls.h"
#include "ui/multi_line_text_box.h"

#include <QLabel>

// Children are created in the order Tab visits them.
ChatPanel::ChatPanel(QWidget* parent) : LayoutFrame(QStringLiteral("Чат "), parent)
{
    PlaceFrame(this, "FrameChat", TwipsRect(6420, 120, 3075, 4515));
    ownLabel = NewLabel(this, Indexed("Label2", 0), QStringLiteral("Ваши сообщения:"), TwipsRect(180, 360, 1575, 255));
    ownMessages =
        Place(new MultiLineTextBox(this), QStringLiteral("TextMessageFromMe"), TwipsRect(180, 660, 2715, 1635));
    // Either box holds at most what one chat message carries.
    ownMessages->SetMaxLength(int(WireReceiver::MaxChatLength));
    connect(ownMessages, &MultiLineTextBox::GotFocus, this, &ChatPanel::OwnFocusGained);
    connect(ownMessages, &MultiLineTextBox::LostFocus, this, &ChatPanel::OwnFocusLost);
    peerLabel =
        NewLabel(this, Indexed("Label2", 1), QStringLiteral("Сообщения соперника:"), TwipsRect(180, 2400, 1995, 255));
    peerMessages =
        Place(new MultiLineTextBox(this), QStringLiteral("TextMessageFromAdver"), TwipsRect(180, 2700, 2715, 1635));
    peerMessages->SetMaxLength(int(WireReceiver::MaxChatLength));
    peerMessages->setReadOnly(true);
}

void ChatPanel::Follow(NetChat& chat)
{
    connect(&chat, &NetChat::CaptionChanged, this, [this](const QString& caption) { SetFrameTitle(this, caption); });
    connect(&chat, &NetChat::OwnTextCleared, this, [this] {
        settingOwn = true;
        ownMessages->SetText(QString());
        settingOwn = false;
    });
    connect(&chat, &NetChat::PeerTextChanged, this, [this](const QString& text) {
        peerMessages->SetText(text);
        peerMessages->SetSelStart(int(text.size()));
    });
    connect(&chat, &NetChat::PeerTextCleared, this, [this] { peerMessages->SetText(QString()); });
    // Gone with the chat: nothing typed reaches it once it is taken apart.
    connect(ownMessages, &QPlainTextEdit::textChanged, &chat, [this, &chat] {
        if (!settingOwn)
            chat.OwnTextChanged(ownMessages->Text());
    });
}

ChatPanel::~ChatPanel()
{
    // The own box may lose the focus while the base class takes the children apart, when
    // this panel's signals no longer exist.
    disconnect(ownMessages, nullptr, this, nullptr);
}
