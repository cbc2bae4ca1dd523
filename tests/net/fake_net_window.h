// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window as network play sees it: the session's fake for the game, plain fields for
// what the set-up and the chat show, and the set-up's two answers. Attached to a NetPlay, it
// shows the set-up and the chat as the window does.

#include "net/net_play.h"
#include "net/net_window.h"
#include "tests/rules/fake_game_window.h"

#include <QMap>
#include <functional>

// The buttons that can be the window's default (Enter) button; None while the chat box has the
// focus, so that Enter there is a line break.
enum class DefaultCommand { None, CommandConnection, CommandGameNew, CommandSet };

class FakeNetWindow : public FakeGameWindow, public NetWindow {
public:
    explicit FakeNetWindow(GameSession& session) : FakeGameWindow(session) { BoxOpenMs = 20; }

    void Attach(NetPlay& net)
    {
        NetChat& chat = net.Chat();
        connect(&chat, &NetChat::CaptionChanged, this, [this](const QString& caption) {
            FrameCaptions[NetFrame::Chat] = caption;
        });
        connect(&chat, &NetChat::OwnTextCleared, this, [this] { TextMessageFromMe.clear(); });
        connect(&chat, &NetChat::PeerTextChanged, this, [this](const QString& text) {
            TextMessageFromAdver = text;
            CaretMessageFromAdver = int(text.size());
        });
        connect(&chat, &NetChat::PeerTextCleared, this, [this] { TextMessageFromAdver.clear(); });

        NetSetUp& setUp = net.SetUp();
        connect(&setUp, &NetSetUp::WindowFitted, this, [this](int twips, const QString& caption) {
            OuterWidthTwips = twips;
            Caption = caption;
        });
        connect(&setUp, &NetSetUp::FrameHidden, this, [this](NetFrame frame) { Frames[frame] = false; });
        connect(&setUp, &NetSetUp::SetUpOpened, this, [this](const QString& ownAddress) {
            TextIPMe = ownAddress;
            ++Centred[NetFrame::NetParam];
            Frames[NetFrame::NetParam] = true;
            CaretLenOfNum = int(TextLenOfNum.size());
            CaretIPAdver = int(TextIPAdver.size());
            FocusBox(SetUpBox::Length);
            FocusBox(SetUpBox::PeerAddress);
            Default = DefaultCommand::CommandConnection;
        });
        connect(&setUp, &NetSetUp::RoleFieldsShown, this, [this](bool server) {
            ServerFieldsShown = server;
            FocusBox(server ? SetUpBox::Length : SetUpBox::PeerAddress);
        });
        connect(&setUp, &NetSetUp::BoxRefused, this, &FakeNetWindow::FocusBox);
        connect(&setUp, &NetSetUp::NumberEntryOpened, this,
                [this](int length, const QString& caption, const QString& prompt, const QString& limit) {
            TextGameNewMaxLength = length;
            Label1[2] = prompt;
            Label1[1] = limit;
            for (NetFrame frame : {NetFrame::NetParam, NetFrame::Me, NetFrame::Adver, NetFrame::Chat})
                Frames[frame] = false;
            FrameCaptions[NetFrame::GameNew] = caption;
            ++Centred[NetFrame::GameNew];
            Frames[NetFrame::GameNew] = true;
            Default = DefaultCommand::CommandGameNew;
            const bool emptied = !TextGameNew.isEmpty();
            TextGameNew.clear();
            if (emptied)
                ShowStatus(QStringLiteral("Загадайте число"));  // the box's own hint
        });
        connect(&setUp, &NetSetUp::NumberAwaited, this, [this](const QString& guessCaption, const QString& ownCaption) {
            FrameCaptions[NetFrame::Adver] = guessCaption;
            FrameCaptions[NetFrame::Me] = ownCaption;
            if (FrameVisible(NetFrame::GameNew))
                Focus << QStringLiteral("TextGameNew");
        });
    }
    bool WindowShown = true;
    bool ConfirmAnswer = true;
    int ConfirmAsked = 0;
    std::function<void()> OnConfirmYes;  // what the window does on Yes (closes the socket)

    int OuterWidthTwips = 6470;
    QString Caption;
    QMap<NetFrame, bool> Frames{{NetFrame::NetParam, false}, {NetFrame::GameNew, false},
                                {NetFrame::Me, false}, {NetFrame::Adver, false}, {NetFrame::Chat, false}};
    QMap<NetFrame, QString> FrameCaptions;
    QMap<NetFrame, int> Centred;
    DefaultCommand Default = DefaultCommand::None;

    QString TextIPMe;
    bool ServerFieldsShown = true;
    QString TextLenOfNum = QStringLiteral("4");
    int CaretLenOfNum = 0;
    QString TextIPAdver;
    int CaretIPAdver = 0;
    QStringList Focus;  // every focus move, by control name

    QMap<int, QString> Label1;
    int TextGameNewMaxLength = 8;
    QString TextGameNew;

    QString TextMessageFromMe;
    QString TextMessageFromAdver;
    int CaretMessageFromAdver = 0;


    // The question is a box too: open for a while, its nested event loop running.
    bool ConfirmEndGame() override
    {
        ++ConfirmAsked;
        QEventLoop loop;
        QTimer::singleShot(BoxOpenMs, &loop, &QEventLoop::quit);
        loop.exec();
        if (ConfirmAnswer && OnConfirmYes)
            OnConfirmYes();
        return ConfirmAnswer;
    }
    bool FrameVisible(NetFrame frame) const override { return WindowShown && Frames.value(frame); }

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
};
