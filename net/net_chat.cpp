// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/net_chat.h"

#include "net/net_texts.h"
#include "net/net_turns.h"
#include "net/peer_link.h"
#include "net/wire_codec.h"
#include "rules/game_session.h"

#include <utility>

namespace {
// How often a held text is tried again.
constexpr int kRetryMs = 250;
}

// The timer fires once; Send starts it again as long as the text stays held.
NetChat::NetChat(GameSession& gameSession, PeerLink& peer, const NetTurns& gameTurns, QObject* parent)
    : QObject(parent), session(gameSession), link(peer), turns(gameTurns)
{
    retry.setSingleShot(true);
    connect(&retry, &QTimer::timeout, this, &NetChat::Send);
    connect(&link, &PeerLink::Restarted, this, &NetChat::Restart);
    connect(&link, &PeerLink::ChatArrived, this, &NetChat::TakePeerText);
}

void NetChat::OwnTextChanged(const QString& boxText)
{
    chatText = WireCodec::ChatToWire(boxText).left(WireReceiver::MaxChatLength);
    Send();
}

void NetChat::Clear()
{
    if (!chatText.isEmpty()) {
        // Emptying the box by code is not reported back as typing, so the empty text is sent by
        // the direct call.
        emit OwnTextCleared();
        OwnTextChanged(QString());
    }
    emit PeerTextCleared();
}

void NetChat::Retry()
{
    // Without this test every arriving game message would send the same text again.
    if (held)
        Send();
}

void NetChat::Send()
{
    // The answer depends on the last two texts sent and on what the peer expects now, so an
    // unchanged text may pass later.
    if (!WireReceiver::ReadsAsChatOnly(chatText, sentChat, sentChatBefore, turns.PeerExpect())) {
        if (!held)
            emit CaptionChanged(NetTexts::ChatWaitingCaption());
        held = true;
        retry.start(kRetryMs);
        return;
    }
    if (held)
        emit CaptionChanged(NetTexts::ChatCaption());
    held = false;
    retry.stop();
    // After "a" and "ab", sending "abc" leaves "abc" in sentChat and "ab" in sentChatBefore. A
    // failed send changes neither.
    if (link.SendChat(chatText))
        sentChatBefore = std::exchange(sentChat, chatText);
    else
        session.SetStatus(PeerLink::NotConnectedText());
}

// chatText stays, but with held cleared it waits for the next change of the box.
void NetChat::Restart()
{
    if (held)
        emit CaptionChanged(NetTexts::ChatCaption());
    held = false;
    retry.stop();
    sentChat.clear();
    sentChatBefore.clear();
}

void NetChat::TakePeerText(const QString& text, bool cut)
{
    emit PeerTextChanged(text);
    if (cut)
        session.SetStatus(NetTexts::ChatCut());
}
