// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/net_set_up.h"
#include "ui/layout_frame.h"
#include <array>

class DigitLineEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// FrameNetParam: the set-up of a network game. The server's user gives the number's
// length, the client's user the server's address; the role shows one pair or the other.
class SetUpFrame : public LayoutFrame {
    Q_OBJECT
public:
    explicit SetUpFrame(QWidget* parent);

    // The server's length pair or the client's address pair; the other hides.
    void ShowRoleFields(bool server);
    // Both boxes: the caret after the text.
    void PutCaretsAtEnd();
    // A focus move goes only to a box on screen, and is none otherwise.
    void FocusBox(SetUpBox box);
    void FocusRoleBox();   // whichever of the two shows
    // The server's addresses for a player elsewhere; shown with the server's fields while
    // there are any.
    // A port other than the usual one is named beside them (0 for the usual one).
    void ShowOutsideAddresses(const QString& text, quint16 unusualPort);

    QLineEdit* ownAddressBox;                   // TextIPMe, read-only
    QLabel* ownAddressLabel;                    // Label4
    std::array<QRadioButton*, 2> roleButtons;   // OptionServer_0 the server, OptionServer_1 the client
    QLineEdit* peerAddressBox;                  // TextIPAdver, the client's
    QLabel* peerAddressLabel;                   // Label3
    DigitLineEdit* lengthBox;                   // TextLenOfNum, the server's
    QLabel* lengthLabel;                        // Label5
    QPushButton* connectButton;                 // CommandConnection
    QLineEdit* outsideAddressBox;               // TextIPOutside, read-only, the server's
    QLabel* outsideAddressLabel;                // Label6

private:
    bool server = true;

signals:
    // Also when code selects a role, as applying the settings does; 0 server, 1 client.
    void RoleChosen(int role);
    void ConnectPressed();
};
