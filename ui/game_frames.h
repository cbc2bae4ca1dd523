// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>

class DigitLineEdit;
class MultiLineTextBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The five frames of the main window and their controls. The idle window shows none of
// them, so the window builds them all at once when something first needs one; until then
// it holds no pointer to any of them.
struct GameFrames {
    QGroupBox* FrameGameNew = nullptr;
    std::array<QLabel*, 3> Label1{};
    DigitLineEdit* TextGameNew = nullptr;
    QPushButton* CommandGameNew = nullptr;

    QGroupBox* FrameMe = nullptr;
    QLineEdit* TextMeNum = nullptr;
    MultiLineTextBox* TextFromAdver = nullptr;

    QGroupBox* FrameAdver = nullptr;
    DigitLineEdit* TextSetNum = nullptr;
    QPushButton* CommandSet = nullptr;
    MultiLineTextBox* TextFromMe = nullptr;

    QGroupBox* FrameNetParam = nullptr;
    QLineEdit* TextIPMe = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* TextIPAdver = nullptr;
    QLabel* Label3 = nullptr;
    DigitLineEdit* TextLenOfNum = nullptr;
    QLabel* Label5 = nullptr;
    std::array<QRadioButton*, 2> OptionServer{};
    QPushButton* CommandConnection = nullptr;

    QGroupBox* FrameChat = nullptr;
    std::array<QLabel*, 2> Label2{};
    MultiLineTextBox* TextMessageFromMe = nullptr;
    MultiLineTextBox* TextMessageFromAdver = nullptr;
};

// The settings that live in frame controls, held while the frames are not built yet so
// that they reach the controls when they are and go back to the file unchanged otherwise.
struct FrameSettings {
    QString TextIPAdver;
    QString TextLenOfNum = QStringLiteral("4");
    bool OptionServer = true;
};
