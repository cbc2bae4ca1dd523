// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class GameSession;
class NetTurns;
class PeerLink;

// The chat beside a network game. The own text is sent whole as you type, unless a peer of
// ours could read it as something else than this chat (the shape of a move in a paste, say):
// then it waits, the frame says so, and it goes out the moment the game makes that reading
// impossible or the text changes to one that reads right; meanwhile the peer keeps the text
// before it. The peer's text is shown whole as it arrives.
class NetChat : public QObject {
    Q_OBJECT
public:
    NetChat(GameSession& session, PeerLink& link, const NetTurns& turns, QObject* parent = nullptr);

    // The own box changed (not by code): its logical text, line breaks as the box gives them.
    void OwnTextChanged(const QString& boxText);
    // A new set-up: both boxes emptied, and the peer told if the own one held text.
    void Clear();
    // The game changed what the peer can take from us: a held text may be safe now.
    void Retry();

signals:
    void CaptionChanged(const QString& caption);   // FrameChat
    void OwnTextCleared();                         // TextMessageFromMe emptied by code
    void PeerTextChanged(const QString& text);     // TextMessageFromAdver, caret at the end
    void PeerTextCleared();                        // TextMessageFromAdver emptied by code

private:
    void Send();
    void Restart();
    void TakePeerText(const QString& text, bool cut);

    GameSession& session;
    PeerLink& link;
    const NetTurns& turns;
    QTimer retry;
    QString chatText;         // the own chat text as it goes on the wire
    bool held = false;        // not sent yet: a peer of ours could read it as a move
    QString sentChat;         // the last chat text sent, which the peer shows
    QString sentChatBefore;   // the one before it, which the peer showed
};
