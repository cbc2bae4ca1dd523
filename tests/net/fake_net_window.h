// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window as network play sees it: the rules' fake for the GameWindow half and plain
// fields for the NetWindow half. With a Winsock attached, the guarded send of the rules goes
// to that socket (through the network play's ordered send, as in the window), so two of these
// can play each other over loopback.

#include "net/net_play.h"
#include "net/net_window.h"
#include "net/winsock.h"
#include "tests/rules/fake_game_window.h"

#include <QEventLoop>
#include <QMap>
#include <QTimer>
#include <functional>

class FakeNetWindow : public FakeGameWindow, public NetWindow {
public:
    NetPlay* Net = nullptr;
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

    Winsock* Socket = nullptr;
    int BoxOpenMs = 20;  // how long each message box stays open

    bool ConfirmEndGame() override
    {
        ++ConfirmAsked;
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
    QString TextLenOfNumText() const override { return TextLenOfNum; }
    void SetTextLenOfNumCaret(int position) override { CaretLenOfNum = position; }
    bool TextLenOfNumVisible() const override { return FrameVisible(NetFrame::NetParam) && ServerFieldsShown; }
    void FocusTextLenOfNum() override { Focus << QStringLiteral("TextLenOfNum"); }
    QString TextIPAdverText() const override { return TextIPAdver; }
    void SetTextIPAdverCaret(int position) override { CaretIPAdver = position; }
    bool TextIPAdverVisible() const override { return FrameVisible(NetFrame::NetParam) && !ServerFieldsShown; }
    void FocusTextIPAdver() override { Focus << QStringLiteral("TextIPAdver"); }

    void SetLabel1Caption(int index, const QString& text) override { Label1[index] = text; }
    void SetTextGameNewMaxLength(int length) override { TextGameNewMaxLength = length; }
    void SetTextGameNewText(const QString& text) override
    {
        const bool emptied = !TextGameNew.isEmpty() && text.isEmpty();
        TextGameNew = text;
        if (emptied)
            SetStatus(QStringLiteral("Загадайте число"));  // the box's own hint
    }
    bool TextGameNewVisible() const override { return FrameVisible(NetFrame::GameNew); }
    void FocusTextGameNew() override { Focus << QStringLiteral("TextGameNew"); }
    void SetTextMeNumText(const QString& text) override { TextMeNum = text; }

    QString TextMessageFromMeText() const override { return TextMessageFromMe; }
    void SetTextMessageFromMeText(const QString& text) override { TextMessageFromMe = text; }
    void SetTextMessageFromAdverText(const QString& text) override { TextMessageFromAdver = text; }
    void SetTextMessageFromAdverCaret(int position) override { CaretMessageFromAdver = position; }

    // As a real box: recorded, then open for a while with a nested event loop running, so the
    // socket's events go on behind it.
    void ShowMessage(const QString& text) override
    {
        FakeGameWindow::ShowMessage(text);
        QEventLoop loop;
        QTimer::singleShot(BoxOpenMs, &loop, &QEventLoop::quit);
        loop.exec();
    }

    int SocketState() const override { return Socket ? Socket->State() : SocketStateValue; }
    void SocketSend(const QString& text) override
    {
        Sent << text;
        if (Net)
            Net->Send(text);
        else if (Socket)
            Socket->SendData(text);
    }
};
