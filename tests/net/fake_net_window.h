// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window as network play sees it: the session's fake for the game and plain fields
// for the set-up's NetWindow and the chat. Attached to a NetPlay, it shows the chat as the
// window does.

#include "net/net_play.h"
#include "net/net_window.h"
#include "tests/rules/fake_game_window.h"

#include <QMap>
#include <functional>

class FakeNetWindow : public FakeGameWindow, public NetWindow {
public:
    explicit FakeNetWindow(GameSession& session) : FakeGameWindow(session) { BoxOpenMs = 20; }

    // The chat shown as the window shows it.
    void Attach(NetChat& chat)
    {
        connect(&chat, &NetChat::CaptionChanged, this, [this](const QString& caption) {
            FrameCaptions[NetFrame::Chat] = caption;
        });
        connect(&chat, &NetChat::OwnTextCleared, this, [this] { TextMessageFromMe.clear(); });
        connect(&chat, &NetChat::PeerTextChanged, this, [this](const QString& text) {
            TextMessageFromAdver = text;
            CaretMessageFromAdver = int(text.size());
        });
        connect(&chat, &NetChat::PeerTextCleared, this, [this] { TextMessageFromAdver.clear(); });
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
    void SetOuterWidthTwips(int twips) override { OuterWidthTwips = twips; }
    void SetCaption(const QString& text) override { Caption = text; }

    bool FrameVisible(NetFrame frame) const override { return WindowShown && Frames.value(frame); }
    void SetFrameVisible(NetFrame frame, bool visible) override { Frames[frame] = visible; }
    void CentreFrame(NetFrame frame) override { ++Centred[frame]; }
    void SetFrameCaption(NetFrame frame, const QString& text) override { FrameCaptions[frame] = text; }
    void SetDefaultCommand(DefaultCommand button) override { Default = button; }

    void SetTextIPMeText(const QString& text) override { TextIPMe = text; }
    void SetServerFieldsVisible(bool server) override { ServerFieldsShown = server; }
    void SetSetUpCaretsAtEnd() override
    {
        CaretLenOfNum = int(TextLenOfNum.size());
        CaretIPAdver = int(TextIPAdver.size());
    }
    bool TextLenOfNumVisible() const { return FrameVisible(NetFrame::NetParam) && ServerFieldsShown; }
    void FocusTextLenOfNum() override
    {
        if (TextLenOfNumVisible())
            Focus << QStringLiteral("TextLenOfNum");
    }
    bool TextIPAdverVisible() const { return FrameVisible(NetFrame::NetParam) && !ServerFieldsShown; }
    void FocusTextIPAdver() override
    {
        if (TextIPAdverVisible())
            Focus << QStringLiteral("TextIPAdver");
    }

    void SetLabel1Caption(int index, const QString& text) override { Label1[index] = text; }
    void SetTextGameNewMaxLength(int length) override { TextGameNewMaxLength = length; }
    void SetTextGameNewText(const QString& text) override
    {
        const bool emptied = !TextGameNew.isEmpty() && text.isEmpty();
        TextGameNew = text;
        if (emptied)
            ShowStatus(QStringLiteral("Загадайте число"));  // the box's own hint
    }
    void FocusTextGameNew() override
    {
        if (FrameVisible(NetFrame::GameNew))
            Focus << QStringLiteral("TextGameNew");
    }
};
