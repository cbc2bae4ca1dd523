// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window as network play sees it: the session's fake for the game, plain fields for
// what each phase, the set-up and the chat show, and the answer to the give-up question.
// Attached to a NetPlay, it shows the set-up and the chat as the window does.

#include "net/net_play.h"
#include "tests/rules/session_view.h"

#include <QMap>
#include <algorithm>
#include <functional>

// The frames of the window, as the fake keeps them.
enum class NetFrame { NetParam, GameNew, Me, Adver, Chat };   // FrameNetParam, FrameGameNew, ...

// The buttons that can be the window's default (Enter) button; None while the chat box has the
// focus, so that Enter there is a line break.
enum class DefaultCommand { None, CommandConnection, CommandGameNew, CommandSet };

class NetView : public SessionView {
public:
    explicit NetView(GameSession& session) : SessionView(session), s(session)
    {
        BoxOpenMs = 20;
        // As the window does, before network play is wired: a phase shows before the turns
        // of its game are settled.
        connect(&s, &GameSession::PhaseChanged, this, &NetView::ShowPhase);
    }

    void Attach(NetPlay& net)
    {
        NetChat& chat = net.Chat();
        connect(&chat, &NetChat::CaptionChanged, this,
                [this](const QString& caption) { FrameCaptions[NetFrame::Chat] = caption; });
        connect(&chat, &NetChat::OwnTextCleared, this, [this] { TextMessageFromMe.clear(); });
        connect(&chat, &NetChat::PeerTextChanged, this, [this](const QString& text) {
            TextMessageFromAdver = text;
            CaretMessageFromAdver = int(text.size());
        });
        connect(&chat, &NetChat::PeerTextCleared, this, [this] { TextMessageFromAdver.clear(); });

        NetSetUp& setUp = net.SetUp();
        connect(&setUp, &NetSetUp::OwnAddressShown, this, [this](const QString& ownAddress) { TextIPMe = ownAddress; });
        connect(&setUp, &NetSetUp::BoxRefused, this, &NetView::FocusBox);
    }

    // The phases as the window shows them.
    void ShowPhase(Phase phase)
    {
        const auto only = [this](std::initializer_list<NetFrame> shown) {
            for (auto it = Frames.begin(); it != Frames.end(); ++it)
                it.value() = std::find(shown.begin(), shown.end(), it.key()) != shown.end();
        };
        const GameData& g = s.Data();
        switch (phase) {
        case Phase::Idle: break;
        case Phase::ComputerNumber:
        case Phase::NetNumber: {
            const bool computer = phase == Phase::ComputerNumber;
            if (computer) {
                OuterWidthTwips = 6470;
                Caption = QStringLiteral("Цифролов");
            }
            TextGameNewMaxLength = computer ? 8 : g.LenOfNum;
            Label1[2] = QStringLiteral("Загадайте любое число");
            Label1[1] = computer ? QStringLiteral("(не более 8 знаков)")
                                 : QStringLiteral("(из ") + QString::number(g.LenOfNum) + QStringLiteral(" знаков)");
            FrameCaptions[NetFrame::GameNew] =
                computer ? QStringLiteral("Игра с компьютером ") : QStringLiteral("Игра по сети ");
            FrameCaptions[NetFrame::Adver] = QStringLiteral("Вы разгадываете ");
            FrameCaptions[NetFrame::Me] =
                computer ? QStringLiteral("Компьютер разгадывает ") : QStringLiteral("Соперник разгадывает ");
            only({NetFrame::GameNew});
            ++Centred[NetFrame::GameNew];
            Default = DefaultCommand::CommandGameNew;
            const bool emptied = !TextGameNew.isEmpty();
            TextGameNew.clear();
            if (emptied)
                ShowStatus(QStringLiteral("Загадайте число"));   // the box's own hint
            if (FrameVisible(NetFrame::GameNew))
                Focus << QStringLiteral("TextGameNew");
            break;
        }
        case Phase::NetSetUp:
            OuterWidthTwips = 9660;
            Caption = QStringLiteral("Цифролов");
            only({NetFrame::NetParam});
            ++Centred[NetFrame::NetParam];
            CaretLenOfNum = int(TextLenOfNum.size());
            CaretIPAdver = int(TextIPAdver.size());
            FocusBox(SetUpBox::Length);
            FocusBox(SetUpBox::PeerAddress);
            Default = DefaultCommand::CommandConnection;
            break;
        case Phase::Connecting: only({}); break;
        case Phase::Playing:
            if (s.Board() == Opponent::NetworkPeer)
                only({NetFrame::Me, NetFrame::Adver, NetFrame::Chat});
            else
                only({NetFrame::Me, NetFrame::Adver});
            Default = DefaultCommand::CommandSet;
            break;
        }
    }

    bool WindowShown = true;
    bool ConfirmAnswer = true;
    int ConfirmAsked = 0;

    int OuterWidthTwips = 6470;
    QString Caption;
    QMap<NetFrame, bool> Frames{{NetFrame::NetParam, false},
                                {NetFrame::GameNew, false},
                                {NetFrame::Me, false},
                                {NetFrame::Adver, false},
                                {NetFrame::Chat, false}};
    QMap<NetFrame, QString> FrameCaptions;
    QMap<NetFrame, int> Centred;
    DefaultCommand Default = DefaultCommand::None;

    QString TextIPMe;
    bool ServerFieldsShown = true;
    QString TextLenOfNum = QStringLiteral("4");
    int CaretLenOfNum = 0;
    QString TextIPAdver;
    int CaretIPAdver = 0;
    QStringList Focus;   // every focus move, by control name

    QMap<int, QString> Label1;
    int TextGameNewMaxLength = 8;
    QString TextGameNew;

    QString TextMessageFromMe;
    QString TextMessageFromAdver;
    int CaretMessageFromAdver = 0;

    // "Закончить текущую игру?" is a box too: open for a while, its nested event loop running.
    bool AskGiveUp()
    {
        ++ConfirmAsked;
        QEventLoop loop;
        QTimer::singleShot(BoxOpenMs, &loop, &QEventLoop::quit);
        loop.exec();
        return ConfirmAnswer;
    }
    bool FrameVisible(NetFrame frame) const { return WindowShown && Frames.value(frame); }

    bool TextLenOfNumVisible() const { return FrameVisible(NetFrame::NetParam) && ServerFieldsShown; }
    bool TextIPAdverVisible() const { return FrameVisible(NetFrame::NetParam) && !ServerFieldsShown; }
    // A focus move goes only to a visible control, and is none otherwise.
    void FocusBox(SetUpBox box)
    {
        if (box == SetUpBox::Length && TextLenOfNumVisible())
            Focus << QStringLiteral("TextLenOfNum");
        else if (box == SetUpBox::PeerAddress && TextIPAdverVisible())
            Focus << QStringLiteral("TextIPAdver");
    }

private:
    GameSession& s;
};
