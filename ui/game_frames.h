// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>

class ChatPanel;
class DigitLineEdit;
class GuessFrame;
class MultiLineTextBox;
class NumberEntryFrame;
class OwnNumberFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class SetUpFrame;

// The five frames of the main window. The idle window shows none of them, so the window
// builds them all at once when something first needs one; until then it holds no pointer
// to any of them. Each control is reached through its frame or by the layout's name.
struct GameFrames {
    // Builds the frames, hidden, in the client area.
    explicit GameFrames(QWidget* client);

    // Built in this order, which is the order of Tab.
    NumberEntryFrame* numberEntry;
    OwnNumberFrame* ownNumber;
    GuessFrame* guess;
    SetUpFrame* setUp;
    ChatPanel* chat;

    QGroupBox* FrameGameNew;
    std::array<QLabel*, 3> Label1{};   // 0 in FrameMe, 1 and 2 in FrameGameNew
    DigitLineEdit* TextGameNew;
    QPushButton* CommandGameNew;

    QGroupBox* FrameMe;
    QLineEdit* TextMeNum;
    MultiLineTextBox* TextFromAdver;

    QGroupBox* FrameAdver;
    DigitLineEdit* TextSetNum;
    QPushButton* CommandSet;
    MultiLineTextBox* TextFromMe;

    QGroupBox* FrameNetParam;
    QLineEdit* TextIPMe;
    QLabel* Label4;
    QLineEdit* TextIPAdver;
    QLabel* Label3;
    DigitLineEdit* TextLenOfNum;
    QLabel* Label5;
    std::array<QRadioButton*, 2> OptionServer{};
    QPushButton* CommandConnection;

    QGroupBox* FrameChat;
    std::array<QLabel*, 2> Label2{};
    MultiLineTextBox* TextMessageFromMe;
    MultiLineTextBox* TextMessageFromAdver;
};

// The settings that live in frame controls, held while the frames are not built yet so
// that they reach the controls when they are and go back to the file unchanged otherwise.
struct FrameSettings {
    QString TextIPAdver;
    QString TextLenOfNum = QStringLiteral("4");
    bool OptionServer = true;
};
