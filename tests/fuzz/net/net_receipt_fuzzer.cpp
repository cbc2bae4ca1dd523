// SPDX-License-Identifier: GPL-3.0-or-later
// The receipt of the peer's bytes, from arbitrary chunks through the boundary finder to the
// dispatch into the game, with a fake window and no connection.
//
// Input: one byte of set-up (bit 0 client, bits 1-4 N), then chunks, each a length byte and
// that many bytes; a length of 0 stands for the user pressing "Начать игру".

#include "net/net_play.h"
#include "net/wire_codec.h"
#include "tests/net/net_view.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

// What the connection does with each message it finds: hands it to whoever listens.
static void Dispatch(PeerLink& link, const WireMessage& m)
{
    switch (m.kind) {
    case WireMessage::Ccc: emit link.LengthArrived(m.payload); break;
    case WireMessage::Num: emit link.NumberArrived(m.payload); break;
    case WireMessage::Nnn: emit link.GuessArrived(m.payload); break;
    case WireMessage::Ttt: emit link.ChatArrived(m.payload, m.cut); break;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    GameSession session;
    GameData& g = session.Data();
    NetView w(session);
    PeerLink link;
    NetPlay net(session, link, [&w] { return w.AskGiveUp(); });
    w.Attach(net);
    WireReceiver receiver;
    session.SetClient(data[0] & 1);
    g.LenOfNum = qint16((data[0] >> 1) & 0x0f);
    session.NewBoard(Opponent::NetworkPeer);
    session.SetPhase(Phase::NetNumber);

    size_t pos = 1;
    while (pos < size) {
        const size_t len = data[pos++];
        if (len == 0) {
            session.HideOwnNumber(QString(qMax<int>(g.LenOfNum, 1), u'5'));
            session.SetPhase(Phase::Playing);
            continue;
        }
        const size_t take = qMin(len, size - pos);
        receiver.Feed(WireCodec::Decode(QByteArray(reinterpret_cast<const char*>(data + pos), qsizetype(take))));
        while (auto m = receiver.Next(net.Turns().Expect()))
            Dispatch(link, *m);
        pos += take;
        if (w.TextMessageFromAdver.size() > WireReceiver::MaxChatLength)
            std::abort();
    }
    if (session.NetworkGameUnderWay() && (g.LenOfNum < 0 || g.LenOfNum > 15))
        std::abort();   // only a length of 1 to 8 is ever taken from the peer
    return 0;
}
